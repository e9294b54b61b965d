/*
 * Builds the page as one string, from the top down. ScreensPage first collects the attributes of
 * all grids, because the style rules stand in the head before the cells that use them, then writes
 * the findings that have no screen, the screens before the sets, and the screens set by set.
 * ScreenHtml joins a grid with its findings and the catalogue texts it shows. Text from the
 * catalogue or the report passes through HtmlEscaped on its way in, while class names, ids and
 * style rules are made here and go in as they are.
 */
#include "tools/vekcheck/screen_page.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/text/pc_colours.h"
#include "tools/vekcheck/shown_text.h"

namespace vek {

namespace {

// The mask keeps the index within 16 colours; the buffer holds the # sign, six digits and the
// closing zero.
std::string HexColour(int pc_colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", kPcColourRgb[static_cast<std::size_t>(pc_colour & 0x0F)]);
  return text;
}

// The mask drops the blink bit, so attributes 9F and 1F share the class a1F. AttributeStyles and
// GridHtml both take their class names from here, which keeps rules and cells in step.
std::string AttributeClass(Byte attr) {
  char text[4];
  std::snprintf(text, sizeof text, "a%02X", attr & 0x7F);
  return text;
}

// A class per attribute the page uses; blink is shown steady, as on the terminal.
std::string AttributeStyles(const std::set<Byte>& attributes) {
  std::string css;
  for (Byte attr : attributes) {
    // A rule with two six-digit colours takes 39 characters. snprintf would cut a longer one short
    // without notice, so the buffer has to grow if properties are added.
    char rule[64];
    std::snprintf(rule, sizeof rule, ".%s{color:%s;background:%s}\n", AttributeClass(attr).c_str(),
                  HexColour(PcForeground(attr)).c_str(), HexColour(PcBackground(attr)).c_str());
    css += rule;
  }
  return css;
}

// Rows and columns count from 1. Masking before the insert keeps a blinking and a steady cell of
// the same colours from producing the same rule twice.
void CollectAttributes(const Grid& grid, std::set<Byte>& attributes) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      attributes.insert(static_cast<Byte>(grid.At(row, column).attr & 0x7F));
    }
  }
}

// Each run is as wide as its cells, whatever the font does with a glyph, so the
// grid stays 80 columns wide; rows are as tall as their line, with no gap between.
const char kStyle[] =
    "body{font-family:sans-serif;background:#FFFFFF;color:#000000;margin:1em}\n"
    "h1{font-size:1.4em}h2{font-size:1.2em;margin-top:2em}\n"
    ".screen{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start;margin:1.5em 0}\n"
    ".screen h3{font-size:1em;margin:0 0 .4em 0}\n"
    ".grid{font-family:'DejaVu Sans Mono','Liberation Mono','Cascadia Mono',Consolas,Menlo,monospace;"
    "font-size:16px;line-height:20px;width:80ch;"
    "border:1px solid #808080;flex:none}\n"
    ".grid div{height:20px;width:80ch;overflow:hidden}\n"
    ".grid span{display:inline-block;vertical-align:top;height:20px;overflow:hidden;white-space:pre}\n"
    ".findings{max-width:40em;font-size:.95em}\n"
    ".findings ul{margin:0;padding-left:1.2em}\n"
    ".error{color:#A00000}.warning{color:#805000}.clean{color:#006000}.shows{color:#404040}\n";

std::string FindingsHtml(const std::vector<const Finding*>& findings) {
  if (findings.empty()) return "<p class=\"clean\">No findings for this screen.</p>";
  std::string html = "<ul>";
  std::set<std::string> seen;
  for (const Finding* finding : findings) {
    // Compared as printed, not by address: two findings can be separate objects and still read the
    // same.
    const std::string line = FormatFinding(*finding);
    if (!seen.insert(line).second) continue;
    const char* kind = finding->severity == Severity::kError ? "error" : "warning";
    html += "<li class=\"" + std::string(kind) + "\">" + HtmlEscaped(line) + "</li>";
  }
  return html + "</ul>";
}

// "12 to 14, 22, 80 to 85"
std::string NumberRanges(std::vector<int> numbers) {
  // Sorting and dropping duplicates lets a run be found by comparing neighbours. The numbers 93,
  // 18, 90, 91, 20, 92 and 18 again give "18, 20, 90 to 93".
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    text += (text.empty() ? "" : ", ") + std::to_string(numbers[i]);
    // Two neighbouring numbers are written as a pair, "12, 13"; "to" is used from three on.
    if (last > i) text += (last == i + 1 ? ", " : " to ") + std::to_string(numbers[last]);
    i = last + 1;
  }
  return text;
}

// What of the catalogue stands on the screen, for the author looking for a text.
std::string SourcesHtml(const ScreenSources& sources) {
  std::vector<std::string> parts;
  if (sources.global_catalogue) parts.push_back("the title and sets of GLOBAL.VEK");
  if (!sources.messages.empty()) parts.push_back("messages " + NumberRanges(sources.messages));
  if (sources.every_program) parts.push_back("Name, Detail and Tag of every program");
  if (!sources.section.empty()) {
    parts.push_back("section " + Shown(sources.section) + ", lines " + std::to_string(sources.first_line) + " to " +
                    std::to_string(sources.last_line));
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return "<p class=\"shows\">Shows " + HtmlEscaped(text) + ".</p>";
}

// The id is not escaped, so it has to be plain characters, as the "screen-" and number from
// ScreensPage are. The findings are looked up by the address of screen, so it must be the atlas's
// own object and not a copy.
std::string ScreenHtml(const ScreenShot& screen, const std::string& id, const PlacedFindings& placed) {
  return "<section class=\"screen\" id=\"" + id + "\">\n<div><h3>" + HtmlEscaped(screen.title) +
         "</h3>\n<div class=\"grid\" role=\"img\" aria-label=\"" + HtmlEscaped(screen.title) + "\">\n" +
         GridHtml(screen.grid) + "</div></div>\n<div class=\"findings\"><h3>Findings</h3>" +
         FindingsHtml(placed.For(screen)) + SourcesHtml(screen.sources) + "</div>\n</section>\n";
}

}  // namespace

std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte suits UTF-8, since the bytes of a longer character never equal one of these
  // five. Each input byte is looked at once, so the & of a reference just written is not escaped
  // again.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string GridHtml(const Grid& grid) {
  std::string html;
  for (int row = 1; row <= kScreenRows; ++row) {
    html += "<div>";
    int column = 1;
    // Each pass takes at least the cell at column, because attr is read from it, so the loop
    // always moves on. A row with attribute 07 in columns 1 to 10 and 1F in the rest becomes one
    // span of 10ch and one of 70ch.
    while (column <= kScreenColumns) {
      const Byte attr = static_cast<Byte>(grid.At(row, column).attr & 0x7F);
      int end = column;
      std::string glyphs;
      while (end <= kScreenColumns && (grid.At(row, end).attr & 0x7F) == attr) {
        glyphs += Cp437ToUtf8(Text(1, static_cast<char>(grid.At(row, end).ch)));
        ++end;
      }
      // The width comes from the number of cells, not the length of glyphs: one glyph can take
      // several bytes in UTF-8, and escaping makes the string longer still. Escaping waits until
      // the run is complete, after the conversion from code page 437.
      html += "<span class=\"" + AttributeClass(attr) + "\" style=\"width:" + std::to_string(end - column) +
              "ch\">" + HtmlEscaped(glyphs) + "</span>";
      column = end;
    }
    html += "</div>\n";
  }
  return html;
}

std::string ScreensPage(const std::string& folder, const ScreenAtlas& atlas, const CheckReport& report,
                        const PlacedFindings& placed) {
  // A set, so an attribute used on many screens gives one rule, and the rules come out in
  // ascending order.
  std::set<Byte> attributes;
  for (const ScreenShot& screen : atlas.before_sets) CollectAttributes(screen.grid, attributes);
  for (const SetScreens& set : atlas.sets) {
    for (const ScreenShot& screen : set.screens) CollectAttributes(screen.grid, attributes);
  }
  const std::string title = "Screens of the catalogue in " + folder;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + HtmlEscaped(title) +
      "</title>\n<style>\n" + kStyle + AttributeStyles(attributes) + "</style>\n</head>\n<body>\n<h1>" +
      HtmlEscaped(title) + "</h1>\n<p>" + HtmlEscaped(report.Summary()) + "</p>\n";
  if (!placed.not_on_a_screen.empty()) {
    html += "<section class=\"findings\" id=\"catalogue\"><h2>Findings not tied to one screen</h2>" +
            FindingsHtml(placed.not_on_a_screen) + "</section>\n";
  }
  if (atlas.before_sets.empty() && atlas.sets.empty()) {
    html += "<p>The shell shows no screen of this catalogue: it stops before the first.</p>\n";
  }
  // Runs on through the screens before the sets and those of all sets, so no id occurs twice on
  // the page.
  int number = 0;
  for (const ScreenShot& screen : atlas.before_sets) {
    html += ScreenHtml(screen, "screen-" + std::to_string(++number), placed);
  }
  for (const SetScreens& set : atlas.sets) {
    html += "<h2>" + HtmlEscaped(set.heading) + "</h2>\n";
    if (set.screens.empty()) html += "<p>The shell shows no screen of this set.</p>\n";
    for (const ScreenShot& screen : set.screens) {
      html += ScreenHtml(screen, "screen-" + std::to_string(++number), placed);
    }
  }
  return html + "</body>\n</html>\n";
}

}  // namespace vek
