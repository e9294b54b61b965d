#pragma once
// The 18 attribute bytes of the shell's screens, chosen once by display kind.

#include "platform/base/types.h"
#include "platform/kit/kit.h"

namespace vek {

struct ColourScheme {
  Byte TitleText, TitleFrame, TitleHeader, TitleBar, TitlePrompt;
  Byte DialogText, DialogFrame, DialogHeader, DialogHighlight;
  Byte AlertText, AlertFrame, AlertHeader, AlertPrompt;
  Byte RunText;
  Byte PickNormal, PickFrame, PickHeader, PickSelected;

  // The pick colour set every pick list of the shell receives.
  PickColours Pick() const { return PickColours{PickNormal, PickFrame, PickHeader, PickSelected}; }

  // A framed window of each kind where the caller puts it, in the kind's colours.
  WindowDescription TitleWindow(int left, int top, int right, int bottom, const Text& header) const {
    return Framed(left, top, right, bottom, TitleText, TitleFrame, TitleHeader, header);
  }
  WindowDescription DialogWindow(int left, int top, int right, int bottom, const Text& header) const {
    return Framed(left, top, right, bottom, DialogText, DialogFrame, DialogHeader, header);
  }
  WindowDescription AlertWindow(int left, int top, int right, int bottom, const Text& header) const {
    return Framed(left, top, right, bottom, AlertText, AlertFrame, AlertHeader, header);
  }

  static WindowDescription Framed(int left, int top, int right, int bottom, Byte text, Byte frame, Byte header_attr,
                                  const Text& header) {
    return {.left = left,
            .top = top,
            .right = right,
            .bottom = bottom,
            .window_attr = text,
            .frame_attr = frame,
            .header_attr = header_attr,
            .header = header};
  }
};

inline constexpr ColourScheme kMonochromeScheme{0x0F, 0x0F, 0x0F, 0x70, 0x70, 0x0F, 0x0F, 0x0F, 0x70,
                                                0x0F, 0x0F, 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x0F, 0x70};
inline constexpr ColourScheme kColourScheme{0x1F, 0x1F, 0x4F, 0x5F, 0x2F, 0x3E, 0x3E, 0x5F, 0x1E,
                                            0x40, 0x40, 0x40, 0x40, 0x0F, 0x3E, 0x3E, 0x5F, 0x1E};

// A terminal is monochrome or VGA to the kit: the monochrome one gets the
// monochrome scheme.
inline constexpr const ColourScheme& SchemeForDisplayKind(int display_kind) {
  return display_kind == kDisplayMonochrome ? kMonochromeScheme : kColourScheme;
}

}  // namespace vek
