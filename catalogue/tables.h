#pragma once
// The catalogue tables, one instance each, filled by the readers and passed by
// reference to the code that reads them.

#include <array>
#include <cstdint>

#include "platform/base/types.h"

namespace vek {

inline constexpr int kMaxSets = 10;
inline constexpr int kMaxPrograms = 10;
inline constexpr int kMessageCount = 140;
inline constexpr int kSectionLines = 200;
inline constexpr int kSectionLineWidth = 80;

struct CatalogueSet {
  Text Label;        // 30
  Text ItemText;     // 30
  Text Remark;       // 80
  Text Description;  // 80
  Text SectionFile;  // 12
  Text MessageFile;  // 12
  Text ProgramFile;  // 12
};

struct GlobalCatalogue {
  Text CatalogueTitle;
  std::int16_t SetCount = 0;  // as written in the file
  std::int64_t SetCountLine = 0;  // the line that gave it (the last key 002); 0: none did
  std::array<CatalogueSet, kMaxSets> CatalogueSets{};  // index 0 is set 1
  std::int16_t ChosenSet = 0;                           // 1-based; 0 until chosen

  // SetCount limited to the records that exist (0..10).
  int UsableSetCount() const { return SetCount < 0 ? 0 : (SetCount > kMaxSets ? kMaxSets : SetCount); }
  // Set n (1-based); an empty set for any number outside 1..10.
  const CatalogueSet& Set(int n) const;
  const CatalogueSet& Chosen() const { return Set(ChosenSet); }
};

class MessageTable {
 public:
  // Message n; empty for a number outside 1..140.
  const Text& operator()(int n) const;
  void Set(int n, const Text& text);  // ignored outside 1..140; cut to 80
  void Clear();

 private:
  std::array<Text, kMessageCount> entries_{};
};

struct ProgramEntry {
  Text Name;          // 30
  Text Detail;        // 30
  Text Tag;           // 10
  Text StartFile;     // 12
  Text SectionName;   // 12
  Text DocumentFile;  // 12
  Text Spare;         // 12
  std::int32_t SpaceNeeded = 0;
  Text DefaultPath;   // 15
};

struct ProgramList {
  std::array<ProgramEntry, kMaxPrograms> ProgramEntries{};  // index 0 is program 1
  std::int16_t ProgramCount = 0;   // as written in the file
  std::uint8_t NameColumnWidth = 0;

  // ProgramCount limited to the records that exist (0..10).
  int UsableProgramCount() const {
    return ProgramCount < 0 ? 0 : (ProgramCount > kMaxPrograms ? kMaxPrograms : ProgramCount);
  }
  // Program n (1-based); an empty entry for any number outside 1..10.
  const ProgramEntry& Program(int n) const;
};

struct SectionText {
  std::array<Text, kSectionLines> SectionLines{};  // index 0 is line 1
  std::int16_t SectionLineCount = 0;
  // Line n (1-based); empty outside 1..200.
  const Text& Line(int n) const;
};

}  // namespace vek
