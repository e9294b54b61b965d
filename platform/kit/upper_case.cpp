#include "platform/kit/upper_case.h"

namespace vek {

Byte UpperCaseCp437(Byte ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<Byte>(ch - 'a' + 'A');
  switch (ch) {
    case 0x81: return 0x9A;  // ü Ü
    case 0x82: return 0x90;  // é É
    case 0x84: return 0x8E;  // ä Ä
    case 0x86: return 0x8F;  // å Å
    case 0x87: return 0x80;  // ç Ç
    case 0x91: return 0x92;  // æ Æ
    case 0x94: return 0x99;  // ö Ö
    case 0xA4: return 0xA5;  // ñ Ñ
    case 0x83: case 0x85: case 0xA0: case 0xA6: return 'A';  // â à á ª
    case 0x88: case 0x89: case 0x8A: return 'E';             // ê ë è
    case 0x8B: case 0x8C: case 0x8D: case 0xA1: return 'I';  // ï î ì í
    case 0x93: case 0x95: case 0xA2: case 0xA7: return 'O';  // ô ò ó º
    case 0x96: case 0x97: case 0xA3: return 'U';             // û ù ú
    case 0x98: return 'Y';                                    // ÿ
    default: return ch;
  }
}

}  // namespace vek
