#pragma once
// One self-contained HTML page with every screen as an 80 x 25 grid in the PC's
// colours and glyphs, each with its findings beside it. No scripts, no resources
// from elsewhere; the fonts are the reader's own monospace ones.

#include <string>

#include "platform/kit/grid.h"
#include "tools/vekcheck/report.h"
#include "tools/vekcheck/screen_findings.h"
#include "tools/vekcheck/screen_walk.h"

namespace vek {

// `folder` names the catalogue in the page's title (UTF-8).
std::string ScreensPage(const std::string& folder, const ScreenAtlas& atlas, const CheckReport& report,
                        const PlacedFindings& placed);

// One screen as HTML: 25 rows of runs of cells that share an attribute.
std::string GridHtml(const Grid& grid);

// Text for HTML: &, <, >, " and ' as references.
std::string HtmlEscaped(const std::string& text);

}  // namespace vek
