// The demo's page of screens in a real browser: headless Chromium draws it, and its
// screenshot must show the first screen (the set choice) as a grid of 80 x 25 cells,
// each in the colours the shell gave it.

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/text/pc_colours.h"
#include "tools/vekcheck/catalogue_check.h"
#include "tools/vekcheck/screen_findings.h"
#include "tools/vekcheck/screen_page.h"
#include "tools/vekcheck/screen_walk.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

bool Executable(const fs::path& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// VEKSHELL_CHROMIUM in the environment, then the build's setting, then PATH.
std::optional<fs::path> FindChromium() {
  // A path that is set but cannot be executed does not end the search; the build's setting and
  // then PATH are still tried.
  if (const char* named = std::getenv("VEKSHELL_CHROMIUM"); named != nullptr && *named != '\0') {
    if (Executable(named)) return fs::path(named);
  }
  if (Executable(VEKSHELL_CHROMIUM)) return fs::path(VEKSHELL_CHROMIUM);
  const char* path = std::getenv("PATH");
  // Without a PATH the stream is empty, so the loop below runs no turn and the function returns
  // nullopt.
  std::stringstream folders(path == nullptr ? "" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    // Both names are tried in one folder before the next, so chromium-browser in an earlier folder
    // wins over chromium in a later one.
    for (const char* name : {"chromium", "chromium-browser"}) {
      if (!folder.empty() && Executable(fs::path(folder) / name)) return fs::path(folder) / name;
    }
  }
  return std::nullopt;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("vekcheck-browser-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~TemporaryFolder() {
    // The overload taking an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<png_byte> rgb;
  // Gives the pixel as 0xRRGGBB, the form FindFrame and Distance compare. There is no range check,
  // so callers keep x and y inside the image.
  unsigned At(int x, int y) const {
    // Rows lie top to bottom without padding, three bytes a pixel: at width 1400, pixel (2, 1)
    // starts at byte (1400 + 2) * 3 = 4206.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (unsigned{rgb[i]} << 16) | (unsigned{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

std::optional<Image> ReadPng(const fs::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer's size from it; a row
  // stride of 0 below then means tightly packed rows, as Image::At expects.
  png.format = PNG_FORMAT_RGB;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return std::nullopt;
  return image;
}

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white; 0x808080 against 0xFFFFFF gives 3 * 127 = 381.
int Distance(unsigned a, unsigned b) {
  int distance = 0;
  for (int shift : {16, 8, 0}) distance += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return distance;
}

// The grid's frame: the first long horizontal run of the frame colour, and the run
// below it that closes the box.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // the frame's own pixels
};

std::optional<Box> FindFrame(const Image& image, unsigned colour, int min_length) {
  // Stops as soon as a run reaches min_length, leaving its first pixel in start; the run's full
  // extent is still unknown then.
  auto run_at = [&](int y, int& start) {
    int length = 0;
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == colour) {
        if (length++ == 0) start = x;
        if (length >= min_length) return true;
      } else {
        length = 0;
      }
    }
    return false;
  };
  for (int y = 0; y < image.height; ++y) {
    int start = 0;
    if (!run_at(y, start)) continue;
    int right = start;
    while (right + 1 < image.width && image.At(right + 1, y) == colour) ++right;
    // The frame's sides match at start and right in every row, so it is the middle pixel that
    // tells the closing edge from the rows between. Starting at y + 2 leaves at least one row
    // inside the box.
    for (int below = y + 2; below < image.height; ++below) {
      if (image.At(start, below) == colour && image.At(right, below) == colour &&
          image.At((start + right) / 2, below) == colour) {
        return Box{start, y, right, below};
      }
    }
    // Only the topmost long run is considered: if nothing closes it, the search does not go on to
    // a later one.
    return std::nullopt;
  }
  return std::nullopt;
}

// The page and first_screen come from the same walk, so the screenshot is compared with the very
// grid that was drawn. With no screen before the sets, first_screen stays as the caller passed it.
std::string DemoPage(Grid& first_screen) {
  std::vector<std::string> warnings;
  std::unique_ptr<Dos> dos = MakeHostDos(nullptr, VEKCHECK_DEMO_FOLDER, warnings);
  CheckReport report;
  CheckCatalogue(*dos, report);
  const ScreenAtlas atlas = WalkScreens(*dos);
  if (!atlas.before_sets.empty()) first_screen = atlas.before_sets.front().grid;
  return ScreensPage("demo", atlas, report, PlaceFindings(report, atlas, *dos));
}

TEST(ScreensInBrowser, FirstScreenStandsAsAGridOf80By25InItsColours) {
  const std::optional<fs::path> chromium = FindChromium();
  if (!chromium) {
    GTEST_SKIP() << "chromium not found on PATH, in VEKSHELL_CHROMIUM or in the build setting "
                    "VEKSHELL_CHROMIUM; tools/ensure-deps installs it";
  }
  TemporaryFolder folder;
  Grid expected;
  {
    // The inner block closes the stream, so the whole page is on disk before the browser opens it.
    std::ofstream page(folder.path() / "screens.html", std::ios::binary);
    page << DemoPage(expected);
  }
  const fs::path shot = folder.path() / "shot.png";
  // HOME in the test's folder too, so the browser leaves nothing in the user's; a
  // container's small /dev/shm is not used.
  const std::string command =
      "HOME='" + folder.path().string() + "' timeout 120 '" + chromium->string() +
      "' --headless --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync --disable-dev-shm-usage" +
      std::string(::geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir='" +
      (folder.path() / "profile").string() +
      "' --hide-scrollbars --force-device-scale-factor=1 --window-size=1400,1000 --screenshot='" + shot.string() +
      "' 'file://" + (folder.path() / "screens.html").string() + "' >/dev/null 2>&1";
  // A browser that hangs also fails here, since timeout ends it after 120 seconds and returns a
  // nonzero status.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::optional<Image> image = ReadPng(shot);
  ASSERT_TRUE(image) << "no readable screenshot";

  // The grid's frame is #808080, one pixel wide, around the 80 x 25 cells.
  const std::optional<Box> frame = FindFrame(*image, 0x808080, 400);
  ASSERT_TRUE(frame) << "no grid on the page";
  // Both edges are frame pixels, hence the 1 taken off: left 10 and right 651 leave 640 pixels, 8
  // to a column.
  const double width = frame->right - frame->left - 1;
  const double height = frame->bottom - frame->top - 1;
  const double cell_width = width / kScreenColumns;
  const double cell_height = height / kScreenRows;
  EXPECT_GT(cell_width / cell_height, 0.35) << width << " x " << height;
  EXPECT_LT(cell_width / cell_height, 0.75) << width << " x " << height;

  int blank_cells = 0, blank_right = 0, glyph_cells = 0, glyph_right = 0;
  std::string wrong;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell cell = expected.At(row, column);
      const unsigned background = kPcColourRgb[static_cast<std::size_t>(PcBackground(cell.attr))];
      const unsigned foreground = kPcColourRgb[static_cast<std::size_t>(PcForeground(cell.attr))];
      // The cell's pixels, two in from its edges so a neighbour never counts.
      const int x0 = frame->left + 1 + static_cast<int>((column - 1) * cell_width) + 2;
      // The column is multiplied before truncation, so fractions of a pixel do not add up across
      // the row. With cells 8 wide, the half-open range x0 to x1 covers the middle 4 pixels.
      const int x1 = frame->left + 1 + static_cast<int>(column * cell_width) - 2;
      const int y0 = frame->top + 1 + static_cast<int>((row - 1) * cell_height) + 2;
      const int y1 = frame->top + 1 + static_cast<int>(row * cell_height) - 2;
      std::map<unsigned, int> counts;
      bool has_foreground = false;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          ++counts[image->At(x, y)];
          // The tolerance accepts glyph pixels that smoothing has blended slightly away from the
          // exact foreground colour.
          if (Distance(image->At(x, y), foreground) < 90) has_foreground = true;
        }
      }
      unsigned most = 0;
      int most_count = -1;
      for (auto [colour, count] : counts) {
        // On a tie the lower colour value stays, as the map runs in ascending order and only a
        // larger count replaces it.
        if (count > most_count) std::tie(most, most_count) = std::tie(colour, count);
      }
      const bool blank = cell.ch == ' ' || cell.ch == 0x00 || cell.ch == 0xFF;
      if (blank) {
        ++blank_cells;
        if (most == background) {
          ++blank_right;
        } else if (wrong.size() < 400) {
          char text[64];
          std::snprintf(text, sizeof text, " (%d,%d) %06X not %06X", row, column, most, background);
          wrong += text;
        }
      } else {
        ++glyph_cells;
        // A glyph cell needs both: the background as its commonest colour and at least one pixel
        // near the foreground.
        if (most == background && has_foreground) ++glyph_right;
      }
    }
  }
  // Keeps the next check from passing on few or no blank cells.
  EXPECT_GT(blank_cells, 1000);
  EXPECT_EQ(blank_right, blank_cells) << "blank cells in another colour:" << wrong;
  // Nine tenths suffice, because a glyph that fills most of its cell, such as a solid block,
  // leaves the background in the minority. Of 300 glyph cells, 270 must be right.
  EXPECT_GE(glyph_right * 10, glyph_cells * 9) << glyph_right << " of " << glyph_cells << " glyph cells";
}

}  // namespace
}  // namespace vek
