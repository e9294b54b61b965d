#pragma once
// The function keys a terminal's description names, as the PC keyboard gives them:
// the one table both back ends read such keys with, matched before the common forms.

#include "platform/kit/keys.h"

namespace vek {

struct DescribedKey {
  const char* name;  // the description's name of the key string
  Key key;
};

// The keypad's corners (ka1 .. kc3) are the keys the PC has there with NumLock off.
inline constexpr DescribedKey kDescribedKeys[] = {
    {"kcuu1", keys::Extended(keys::kUp)},    {"kcud1", keys::Extended(keys::kDown)},
    {"kcub1", keys::Extended(keys::kLeft)},  {"kcuf1", keys::Extended(keys::kRight)},
    {"khome", keys::Extended(keys::kHome)},  {"kend", keys::Extended(keys::kEnd)},
    {"kpp", keys::Extended(keys::kPgUp)},    {"knp", keys::Extended(keys::kPgDn)},
    {"kich1", keys::Extended(keys::kIns)},   {"kdch1", keys::Extended(keys::kDel)},
    {"kent", keys::Char(keys::kEnter)},      {"ka1", keys::Extended(keys::kHome)},
    {"ka3", keys::Extended(keys::kPgUp)},    {"kc1", keys::Extended(keys::kEnd)},
    {"kc3", keys::Extended(keys::kPgDn)},    {"kf1", keys::Extended(keys::kF1)},
    {"kf2", keys::Extended(keys::kF1 + 1)},  {"kf3", keys::Extended(keys::kF1 + 2)},
    {"kf4", keys::Extended(keys::kF1 + 3)},  {"kf5", keys::Extended(keys::kF1 + 4)},
    {"kf6", keys::Extended(keys::kF1 + 5)},  {"kf7", keys::Extended(keys::kF1 + 6)},
    {"kf8", keys::Extended(keys::kF1 + 7)},  {"kf9", keys::Extended(keys::kF1 + 8)},
    {"kf10", keys::Extended(keys::kF10)},    {"kcbt", keys::Extended(keys::kBackTab)},
};

}  // namespace vek
