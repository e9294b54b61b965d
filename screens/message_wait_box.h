#pragma once
// The wait box as the catalogue readers see it: opened with a fixed text while a
// file is read, closed afterwards.

#include "catalogue/wait_box.h"
#include "screens/ui.h"

namespace vek {

class MessageWaitBox : public WaitBox {
 public:
  MessageWaitBox(Ui& ui, Text text) : ui_(ui), text_(std::move(text)) {}
  bool Open() override;
  // Removes the box only when this object opened it, so a stray call never takes
  // down another screen's window.
  void Close() override;

 private:
  Ui& ui_;
  Text text_;
  bool open_ = false;
};

}  // namespace vek
