// The section search's fast path against plain reading of every line: the same bytes
// must give the same lines, the same end of the file and the same section.
//
// Input: one layout byte, the section's name up to the first CR, then the file. A
// layout byte with its high bit set puts the file behind a filler, so that a block
// edge falls inside it: bits 2-6 say how many of its bytes come before the edge,
// bits 0-1 how the filler ends (another byte, CR, LF, CR LF).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/line_reader.h"
#include "catalogue/section_text.h"
#include "fuzz/memory_files.h"

using namespace vek;

namespace {

constexpr char kFileName[] = "F.SEC";

std::string Laid(std::uint8_t layout, std::string_view body) {
  if ((layout & 0x80) == 0) return std::string(body);
  const std::size_t before_edge = (layout >> 2) & 0x1F;
  std::string file(kReadBlockSize - before_edge, 'f');
  static constexpr std::string_view kEnds[] = {"", "\r", "\n", "\r\n"};
  const std::string_view end = kEnds[layout & 3];
  file.replace(file.size() - end.size(), end.size(), end);
  return file.append(body);
}

struct Reading {
  std::vector<Text> lines;
  bool read_error = false;
  bool text_after_end = false;
};

// Empty `prefix`: every line.
Reading Read(const std::string& file, std::string_view prefix) {
  MemoryBytes in(file);
  LineReader reader(in);
  Reading reading;
  for (;;) {
    if (!prefix.empty()) reader.SkipToLineStartingWith(prefix);
    if (!reader.ReadLine()) break;
    reading.lines.push_back(reader.Line());
  }
  reading.read_error = reader.ReadError();
  reading.text_after_end = reader.TextAfterEnd();
  return reading;
}

std::vector<Text> Beginning(const std::vector<Text>& lines, std::string_view prefix) {
  std::vector<Text> kept;
  for (const Text& line : lines) {
    if (line.starts_with(prefix)) kept.push_back(line);
  }
  return kept;
}

bool InOrderAmong(const std::vector<Text>& some, const std::vector<Text>& all) {
  std::size_t next = 0;
  for (const Text& line : some) {
    while (next < all.size() && all[next] != line) ++next;
    if (next == all.size()) return false;
    ++next;
  }
  return true;
}

// The section by its rules alone, every line read: a header line is the name whole
// (both as read, at most 255 characters), the end line ends the section, a repeated
// header inside it is text.
SectionText SectionOfEveryLine(FileSource& files, const Text& section_name) {
  const Text name = section_name.substr(0, kMaxLineLength);
  SectionText section;
  bool collecting = false;
  ReadCatalogueFile(files, kFileName, nullptr, [&](const CatalogueLine& line) {
    const Text& text = line.text();
    if (text == kSectionEndLine) {
      collecting = false;
    } else if (collecting && section.SectionLineCount < kSectionLines) {
      section.SectionLines[section.SectionLineCount++] = text.substr(0, kSectionLineWidth);
    }
    if (text == name) collecting = true;
  });
  return section;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t name_end = input.find('\r');
  const Text name(input.substr(0, name_end));
  const std::string file = Laid(data[0], name_end == std::string_view::npos ? "" : input.substr(name_end + 1));

  // Skipping passes over whole lines only, and over none that begins with the prefix.
  const Reading every = Read(file, {});
  const Reading skipping = Read(file, name);
  if (!InOrderAmong(skipping.lines, every.lines)) __builtin_trap();
  if (Beginning(skipping.lines, name) != Beginning(every.lines, name)) __builtin_trap();
  if (skipping.read_error != every.read_error || skipping.text_after_end != every.text_after_end) __builtin_trap();

  MemoryFiles files(kFileName, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  SectionText searched;
  const bool found = LoadSection(files, kFileName, name, searched, nullptr);
  const SectionText expected = SectionOfEveryLine(files, name);
  if (found != (expected.SectionLineCount > 0) || searched.SectionLineCount != expected.SectionLineCount ||
      searched.SectionLines != expected.SectionLines) {
    __builtin_trap();
  }
  return 0;
}
