#pragma once
// The stage the shell's own screens play on when vekcheck draws them: the test
// terminal and clock, DOS services that read the catalogue folder and answer
// everything else as told, ports and a command interpreter that take nothing, and
// the shell's calls as the host makes them, with a record of which one is on screen.
// Nothing is started, printed, written or changed on the host.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/tables.h"
#include "platform/base/own_lines.h"
#include "platform/dos/dos.h"
#include "platform/kit/grid.h"
#include "platform/kit/keys.h"
#include "platform/ports/ports.h"
#include "shell/host_services.h"

namespace vek {

// What the stage answers, so a screen that only a failure shows can be reached.
struct StageAnswers {
  std::set<Text> missing_sections;   // LoadSection finds nothing for these
  int target_search = kDosOk;        // search of the target directory
  std::int64_t free_space = std::int64_t{1} << 40;
  int file_search = kDosOk;          // search of a start file or document
  bool documents_open = true;        // a document can be opened for reading
  int change_directory = kDosOk;
  int command_result = 0;            // 0: the interpreter started
  std::vector<int> run_lines;        // the shell's own lines the run writes (own_lines.h)
  bool printer_ready = true;
  bool serial_ready = true;
};

// One of the shell's calls under way when the keys ran out.
struct StageCall {
  enum class Kind { kTitle, kLoadSection, kTextPages, kMessageBox, kTarget, kStart, kPort, kPrint };
  Kind kind;
  Text title;           // text pages: the title; message box: the first line
  Text section;         // text pages: the section last loaded
  int line_count = 0;   // text pages
  int page_size = 0;    // text pages: lines per page
};

// Where the shell stood when the keys ran out.
struct StageStop {
  bool waiting = false;  // false: the shell ended before using every key
  Grid grid;             // the screen as presented at that moment
  std::vector<StageCall> calls;  // outermost first
  bool messages_loaded = false;
  ProgramList programs;  // as the shell loaded them
  OwnWords own_words;    // the set's words for the shell's own lines, once loaded

  const StageCall* Top() const { return calls.empty() ? nullptr : &calls.back(); }
  bool TopIs(StageCall::Kind kind) const { return Top() != nullptr && Top()->kind == kind; }
};

// The message and program tables the shell loaded on the stage, by the set chosen,
// kept for the runs after: each run starts the shell afresh, and a large file would
// otherwise be read again for every screen.
struct StageTables {
  std::map<int, std::pair<bool, MessageTable>> messages;
  std::map<int, std::pair<bool, ProgramList>> programs;
};

// Runs the shell from its start in the catalogue folder, feeds it the keys and
// stops it at the first key it waits for beyond them. With `tables`, the tables
// loaded by an earlier run with them are taken from there.
StageStop RunShellOnStage(FileSource& catalogue_folder, const std::vector<Key>& keys,
                          const StageAnswers& answers = {}, StageTables* tables = nullptr);

}  // namespace vek
