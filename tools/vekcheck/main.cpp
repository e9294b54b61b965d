// vekcheck: checks a catalogue folder the way the shell will read it.

#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file_replacement.h"
#include "platform/dos/host_folder.h"
#include "platform/dos/standard_output.h"
#include "platform/text/reader_text.h"
#include "tools/vekcheck/catalogue_check.h"
#include "tools/vekcheck/files_read.h"
#include "tools/vekcheck/report.h"
#include "tools/vekcheck/report_output.h"
#include "tools/vekcheck/screen_findings.h"
#include "tools/vekcheck/screen_page.h"
#include "tools/vekcheck/screen_walk.h"
#include "version.h"

namespace {

// Also returned when the report or the page cannot be written, so a caller can tell that from the
// findings' own statuses.
constexpr int kUsageStatus = 3;

// Fits an 80 x 25 terminal whole.
const char kHelp[] =
    "Usage: vekcheck [-C DIR] [--screens OUT.html] [FOLDER]\n"
    "       vekcheck --help | --version\n"
    "\n"
    "Checks the vekshell catalogue in FOLDER (the current directory when none is\n"
    "given): GLOBAL.VEK and every message, program and section file it names, read\n"
    "with the shell's own readers.\n"
    "\n"
    "Every problem is one line:\n"
    "  FILE:LINE: what is wrong \u2014 what the shell will do\n"
    "  FILE: what is wrong \u2014 what the shell will do   (the file as a whole)\n"
    "\n"
    "First, for each file, a UTF-8 byte-order mark, UTF-8 text and lines ending in\n"
    "LF or CR alone, with the vekconv command that converts it. Then the lines the\n"
    "shell rejects, ignores or cuts, counts that do not match what is given, files\n"
    "and sections the shell will not find, messages that are not given, and texts\n"
    "too wide for where they are shown, in UTF-8. A summary line ends the report.\n"
    "\n"
    "--screens OUT.html also writes one HTML page with every screen of every set,\n"
    "drawn by the shell itself (nothing is started or printed), each with its\n"
    "findings beside it. With -C DIR, FOLDER and OUT.html are taken from DIR.\n"
    "\n"
    "Exit status: 0 no problem, 1 warnings only, 2 the shell will refuse to start\n"
    "(with at least one set), 3 bad usage, or the report or page cannot be written.\n"
    "More in vekcheck(1).\n";

// An empty string means the option was not given; main then uses the current directory for the
// folders and writes no page.
struct Options {
  std::string directory;  // -C: where the other names start from
  std::string screens_page;
  std::string folder;
};

// Returns the exit status, so that main can complain and leave in one statement.
int Usage(const std::string& problem) {
  vek::Complain(problem);
  std::fputs("usage: vekcheck [-C DIR] [--screens OUT.html] [FOLDER]  (vekcheck --help explains)\n",
             stderr);
  return kUsageStatus;
}

// A report that was not written whole must not pass for one.
int OutputFailed(const vek::ReportOutput& out) {
  vek::Complain("cannot write the report on standard output: " + out.Failure());
  return kUsageStatus;
}

// Help and version, checked like the report.
int Say(const std::string& text) {
  // The clean status needs both Write and Finish to succeed; text that could not be delivered
  // gives 3 instead.
  vek::ReportOutput out(stdout);
  if (!out.Write(text) || !out.Finish()) return OutputFailed(out);
  return vek::kExitClean;
}

// Empty when the arguments make sense, otherwise the problem.
std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
  // Kept apart from options.folder, because an empty argument counts as the one folder allowed and
  // yet leaves that string empty.
  bool folder_given = false;
  bool only_folder = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool with_value = arg == "--screens" || arg == "-C" || arg == "--directory";
    // The test for an empty argument must come before arg[0] is looked at. A lone "-" is taken as
    // a folder name, and after "--" so is everything, even a name that starts with a dash.
    if (only_folder || arg.empty() || arg[0] != '-' || arg == "-") {
      if (folder_given) return "one folder is checked at a time: " + arg + " is one too many";
      options.folder = arg;
      folder_given = true;
    } else if (arg == "--") {
      // The "--" itself is dropped; it only changes how the arguments after it are read.
      only_folder = true;
    } else if (with_value && (i + 1 == args.size() || args[i + 1].empty())) {
      return arg == "--screens" ? "--screens needs the name of the page to write"
                                : arg + " needs the name of a folder";
    } else if (arg == "--screens") {
      // The step past the value keeps the loop from reading it as an argument of its own. The
      // branch above has already made sure that a value follows and is not empty.
      options.screens_page = args[++i];
    } else if (with_value) {
      options.directory = args[++i];
    } else {
      return "unknown option " + arg;
    }
  }
  return "";
}

// The page goes where it is named, not over a file of the catalogue.
bool WritePage(const std::string& shown, const std::string& path, vek::FileReplacement& page,
               const vek::FilesRead& files, const std::string& html) {
  // Compared by identity, not by name, so that a link or another spelling of the path is caught
  // too. A page that does not exist yet has no identity and passes. The list is complete only once
  // the check and the screen walk have run through `files`, so this cannot be asked earlier.
  const std::optional<vek::FileIdentity> identity = vek::HostFileIdentity(path);
  if (identity && files.Holds(*identity)) {
    vek::Complain(shown + ": a file of the catalogue; the page is not written");
    return false;
  }
  std::string error;
  // Commit is reached only after the whole page was written; whichever step fails leaves its
  // reason in `error`.
  if (page.Write(html, error) && page.Commit(error)) return true;
  vek::Complain(shown + ": cannot write the page: " + error);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Looked for before the other arguments are judged, so --help answers even beside an unknown
  // option. The search stops at "--", after which --help is the name of a folder.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return Say(vek::ForTheReader(kHelp));
    if (arg == "--version") return Say(std::string("vekcheck ") + vek::kVersion + "\n");
  }
  Options options;
  const std::string problem = ParseArguments(args, options);
  if (!problem.empty()) return Usage(problem);
  // Asked before any folder is opened, as a check whose report has nowhere to go would be wasted.
  if (!vek::StandardOutputIsOpen()) {
    vek::Complain("standard output is closed; the report cannot be written");
    return kUsageStatus;
  }

  namespace fs = std::filesystem;
  std::error_code error;
  // The other names start from -C's folder, as they would after a cd there.
  const fs::path base = fs::absolute(options.directory.empty() ? "." : options.directory, error);
  // Tested apart from FOLDER, so that the complaint names the -C folder when that is the wrong
  // one.
  if (error || !fs::is_directory(base, error)) {
    vek::Complain(options.directory + ": not a folder");
    return kUsageStatus;
  }
  // Kept as the user typed it for the messages; the joined path is used for the work.
  const std::string shown_folder = options.folder.empty() ? "." : options.folder;
  // With -C /a, the folder b/../c becomes /a/c; an absolute FOLDER replaces the base altogether.
  const fs::path folder = (base / shown_folder).lexically_normal();
  if (!fs::is_directory(folder, error)) {
    vek::Complain(shown_folder + ": not a folder");
    return kUsageStatus;
  }

  // Refused before the check, so a page that cannot be written costs no waiting.
  std::unique_ptr<vek::FileReplacement> page;
  // Taken from the -C folder, not from FOLDER: a bare OUT.html does not land in the catalogue
  // unless the two are the same. Without --screens the path stays empty, and that is what skips
  // the page.
  const std::string page_path =
      options.screens_page.empty() ? "" : (base / options.screens_page).lexically_normal().string();
  if (!page_path.empty()) {
    vek::ReplaceRefusal refusal;
    page = vek::FileReplacement::Begin(page_path, {"", true}, refusal);
    if (page == nullptr) {
      vek::Complain(options.screens_page + ": cannot write the page: " + refusal.reason);
      return kUsageStatus;
    }
  }

  // C: is the catalogue folder, as for a shell started there without VEKSHELL_DRIVES.
  std::vector<std::string> warnings;
  std::unique_ptr<vek::Dos> dos = vek::MakeHostDos(nullptr, folder.string(), warnings);
  // Everything below reads through this layer, not through `dos`, so that each file opened is
  // noted before the page is placed.
  vek::FilesRead files(*dos);

  // The page shows every finding; the report alone keeps in memory only those that
  // cannot be as many as the lines of a file.
  vek::CheckReport report(page != nullptr ? vek::CheckReport::Keeping::kAll
                                          : vek::CheckReport::Keeping::kSpooled);
  vek::CheckCatalogue(files, report);
  vek::ReportOutput out(stdout);
  // Lines, summary and Finish are tried in that order, and the first failure skips the rest and
  // gives status 3.
  if (!report.Write([&](const std::string& line) { return out.Line(vek::ForTheReader(line)); }) ||
      !out.Line(vek::ForTheReader(report.Summary())) || !out.Finish()) {
    return OutputFailed(out);
  }
  // Comes after the report is out, so a page that fails leaves the findings on standard output and
  // changes only the exit status.
  if (page != nullptr) {
    // The walk reads through `files` as well, so what only the screens open is also kept from
    // being overwritten.
    const vek::ScreenAtlas atlas = vek::WalkScreens(files);
    const vek::PlacedFindings placed = vek::PlaceFindings(report, atlas, files);
    const std::string html = vek::ScreensPage(folder.string(), atlas, report, placed);
    if (!WritePage(options.screens_page, page_path, *page, files, html)) {
      return kUsageStatus;
    }
  }
  // The status comes from the findings alone; each failure to write has already returned 3.
  return report.ExitStatus();
}
