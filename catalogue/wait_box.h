#pragma once
// The wait box shown while a section file is read. The screens implement it; the
// catalogue only opens and closes it.

namespace vek {

class WaitBox {
 public:
  virtual ~WaitBox() = default;
  virtual bool Open() = 0;  // false when the box cannot be shown
  virtual void Close() = 0;
};

}  // namespace vek
