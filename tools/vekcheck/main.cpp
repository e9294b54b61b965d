// vekcheck: checks a catalogue folder the way the shell will read it.

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tools/vekcheck/catalogue_check.h"
#include "tools/vekcheck/report.h"
#include "tools/vekcheck/screen_findings.h"
#include "tools/vekcheck/screen_page.h"
#include "tools/vekcheck/screen_walk.h"
#include "version.h"

namespace {

constexpr int kUsageStatus = 3;

// Fits an 80 x 25 terminal whole.
const char kHelp[] =
    "Usage: vekcheck [--screens OUT.html] [FOLDER]\n"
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
    "findings beside it.\n"
    "\n"
    "Exit status: 0 no problem, 1 warnings only, 2 the shell will refuse to start\n"
    "(with at least one set), 3 bad usage or the page cannot be written.\n"
    "More in vekcheck(1).\n";

bool WritePage(const std::string& path, const std::string& page) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (out) return true;
  std::cerr << "vekcheck: " << path << ": cannot write the page: " << std::strerror(errno) << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kHelp;
    return vek::kExitClean;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "vekcheck " << vek::kVersion << '\n';
    return vek::kExitClean;
  }
  std::string screens_page;
  if (!args.empty() && args[0] == "--screens") {
    if (args.size() < 2 || args[1].empty()) {
      std::cerr << "vekcheck: --screens needs the name of the page to write\n";
      return kUsageStatus;
    }
    screens_page = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() > 1 || (!args.empty() && args[0].size() > 1 && args[0][0] == '-')) {
    std::cerr << "vekcheck: usage: vekcheck [--screens OUT.html] [FOLDER]  (vekcheck --help explains)\n";
    return kUsageStatus;
  }

  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::absolute(args.empty() ? "." : args[0], error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    std::cerr << "vekcheck: " << (args.empty() ? "." : args[0]) << ": not a folder\n";
    return kUsageStatus;
  }

  // Before the DOS services make the catalogue folder the working directory.
  const std::string page_path =
      screens_page.empty() ? "" : std::filesystem::absolute(screens_page, error).string();

  // C: is the catalogue folder, as for a shell started there without VEKSHELL_DRIVES.
  std::vector<std::string> warnings;
  std::unique_ptr<vek::Dos> dos = vek::MakeHostDos(nullptr, folder.string(), warnings);

  vek::CheckReport report;
  vek::CheckCatalogue(*dos, report);
  for (const std::string& line : report.Lines()) std::cout << line << '\n';
  std::cout << report.Summary() << '\n';
  if (!page_path.empty()) {
    const vek::ScreenAtlas atlas = vek::WalkScreens(*dos);
    const vek::PlacedFindings placed = vek::PlaceFindings(report, atlas, *dos);
    if (!WritePage(page_path, vek::ScreensPage(folder.string(), atlas, report, placed))) return kUsageStatus;
  }
  return report.ExitStatus();
}
