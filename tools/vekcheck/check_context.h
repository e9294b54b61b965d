#pragma once
// What the checks of one catalogue set share.

#include <set>
#include <string>

#include "catalogue/tables.h"
#include "platform/dos/dos.h"
#include "tools/vekcheck/key_lines.h"
#include "tools/vekcheck/report.h"

namespace vek {

struct CheckContext {
  Dos& dos;
  CheckReport& report;
  GlobalCatalogue catalogue;
  KeyLines global_lines;
  // Upper-cased names of the files whose lines were checked already: two sets may
  // share a file, and its line findings are made once.
  std::set<Text> files_read;

  // True the first time a file is named.
  bool FirstRead(const Text& file_name);
};

// One set's files as the shell loads them when the set is chosen.
struct SetUnderCheck {
  int set = 0;
  const CatalogueSet* names = nullptr;
  bool messages_loaded = false;
  MessageTable messages;
  KeyLines message_lines;
  bool programs_loaded = false;
  ProgramList programs;
  KeyLines program_lines;
  bool sections_open = false;

  std::string MessageFile() const;  // as shown
  std::string ProgramFile() const;
  std::string SectionFile() const;
  // The refusal of a reader of this set.
  std::string Refusal() const;
};

inline constexpr char kGlobalShown[] = "GLOBAL.VEK";

// Length of the longest page-key hint of the text page viewer.
std::size_t PageHintLength(const MessageTable& messages);

void CheckMessages(CheckContext& context, SetUnderCheck& set);
void CheckPrograms(CheckContext& context, SetUnderCheck& set);
void CheckScreenFits(CheckContext& context, SetUnderCheck& set);
// The headers and texts the shell's windows cut, by the screens' own geometry.
void CheckWindowFits(CheckContext& context, SetUnderCheck& set);
void CheckSections(CheckContext& context, SetUnderCheck& set);

}  // namespace vek
