/*
 * Keeps at most one wait box open; after a failed open, the next call tries again.
 */
#include "screens/message_wait_box.h"

#include "screens/message_box.h"

namespace vek {

bool MessageWaitBox::Open() {
  if (open_) return true;
  open_ = OpenWaitBox(ui_, text_);
  return open_;
}

void MessageWaitBox::Close() {
  if (!open_) return;
  CloseWaitBox(ui_);
  open_ = false;
}

}  // namespace vek
