#include "platform/dosbox/dosbox_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/diagnostic.h"
#include "platform/base/own_lines.h"
#include "platform/dos/host_paths.h"
#include "platform/dosbox/dosbox_files.h"
#include "platform/dosbox/dosbox_startup.h"
#include "platform/dosbox/private_folders.h"
#include "platform/host/spawn.h"

namespace vek {
namespace {

constexpr int kDosboxOwnDrive = 'Z' - 'A' + 1;

// Made with mode 0700 and removed with all it holds, also when a signal ends the
// shell during the run; the links in it are removed, never followed.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = Root() + "/vekshell-dosbox-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      error_ = errno ? errno : EIO;
      return;
    }
    path_ = pattern;
    private_folders::Remember(path_);
  }
  ~PrivateFolder() {
    if (path_.empty()) return;
    RemoveTree(path_);
    private_folders::Forget();
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  int Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  // TMPDIR when DOSBox could mount the links made in it, else /tmp.
  static std::string Root() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && IsSafeMountFolder(std::string(tmpdir) + "/vekshell-dosbox-XXXXXX/A")) return tmpdir;
    return "/tmp";
  }

  std::string path_;
  int error_ = 0;
};

std::string DosboxProgram() {
  const char* program = std::getenv("VEKSHELL_DOSBOX");
  return program != nullptr && *program != '\0' ? program : "dosbox";
}

// Folder and command names in a warning may hold control characters.
void Warn(const std::string& warning) { std::fputs(DiagnosticLine(warning).c_str(), stderr); }

// A link per drive in the private folder, so DOSBox mounts a name of our own making
// whatever the drive's folder is called.
std::vector<DosboxDrive> LinkDrives(const Dos& dos, const std::string& folder) {
  std::vector<DosboxDrive> drives;
  for (const DriveState& state : dos.Drives()) {
    if (state.drive < 1 || state.drive >= kDosboxOwnDrive) continue;
    const std::string letter(1, static_cast<char>('A' + state.drive - 1));
    if (!IsHostDirectory(state.folder)) {
      Warn("DOSBox: " + letter + ": is left out: its folder is missing");
      continue;
    }
    const std::string link = folder + "/" + letter;
    if (symlink(state.folder.c_str(), link.c_str()) != 0) {
      Warn("DOSBox: " + letter + ": is left out: its folder cannot be linked");
      continue;
    }
    drives.push_back({state.drive, link, state.directory});
  }
  return drives;
}

// 0 or the errno value.
int WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return wrote < 0 && errno ? errno : EIO;
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

// Written whole or not at all; 0 or the errno value.
int WriteNewFile(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno ? errno : EIO;
  if (const int error = WriteAll(fd, text); error != 0) {
    close(fd);
    return error;
  }
  return close(fd) == 0 ? 0 : (errno ? errno : EIO);
}

// A line of the run screen, where the console lines stand, not a diagnostic: it
// tells the user what to do, also when standard error goes elsewhere. Without the
// kit's run screen it goes to standard output in English.
void WriteRunScreenLine(RunScreen* run_screen, int own_line) {
  if (run_screen != nullptr) {
    run_screen->WriteLine(own_line);
  } else {
    WriteAll(STDOUT_FILENO, std::string(OwnLineEnglish(own_line)) + "\n");
  }
}

}  // namespace

int RunInDosbox(Dos& dos, const DisplayProbe& display, const RunRequest& run_request, RunScreen* run_screen) {
  if (const int unseen = WhyDosboxCannotBeSeen(display); unseen != 0) {
    WriteRunScreenLine(run_screen, unseen);
    return ENXIO;
  }
  std::vector<std::string> file_warnings;
  const DosboxSettings settings =
      CatalogueDosboxSettings(dos, run_request.catalogue_folder, run_request.start_file, file_warnings);
  for (const std::string& warning : file_warnings) Warn(warning);

  PrivateFolder folder;
  if (folder.Path().empty()) {
    Warn("DOSBox: no temporary folder for its configuration");
    return folder.Error();
  }
  const DosboxStartup startup =
      MakeDosboxStartup(LinkDrives(dos, folder.Path()), dos.CurrentDrive(), run_request.start_file, settings);
  for (const std::string& warning : startup.warnings) Warn(warning);
  if (!startup.ready) return EINVAL;

  // Given with -conf, DOSBox reads neither the user's configuration file nor a
  // dosbox.conf of the target folder, and so creates no default one in the home.
  const std::string configuration = folder.Path() + "/dosbox.conf";
  if (const int error = WriteNewFile(configuration, startup.configuration); error != 0) {
    Warn("DOSBox: its configuration cannot be written");
    return error;
  }
  // A display that answers may still get no window from DOSBox: the user is never
  // left before an empty run screen without knowing how to end the wait.
  WriteRunScreenLine(run_screen, kDosboxEndsWithCtrlCLine);
  SpawnRequest request;
  request.argv = {DosboxProgram(), "-conf", configuration};
  request.search_path = true;
  request.discard_output = true;  // DOSBox's console log would spill over the run screen
  return SpawnAndWait(request);
}

}  // namespace vek
