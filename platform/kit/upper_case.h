#pragma once
// Upper case in code page 437: the accented letters that have a capital form get
// it, the others become their plain capital letter.

#include "platform/base/types.h"

namespace vek {

Byte UpperCaseCp437(Byte ch);

}  // namespace vek
