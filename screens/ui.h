#pragma once
// What every screen of the shell works with: the kit, the colours, the wording and
// the key-hint line used as dialog header.

#include "catalogue/tables.h"
#include "platform/kit/kit.h"
#include "screens/colour_scheme.h"
#include "screens/message_uses.h"

namespace vek {

struct Ui {
  Kit& kit;
  const ColourScheme& colours;
  const MessageTable& messages;
  Text dialog_hint;  // DialogHint: header of the actions menu, quit and port windows
};

}  // namespace vek
