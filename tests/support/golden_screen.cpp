#include "tests/support/golden_screen.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/files/host_file.h"
#include "platform/frame/runtime.h"
#include "platform/picture/png.h"
#include "tests/support/screen_dump.h"

#ifndef VELKORA_SCREENS_DIR
#error "VELKORA_SCREENS_DIR names the folder of the reviewed screens"
#endif

namespace testsupport {
namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight;

// The rows as a PNG file, made with its folder; the smallest zlib can make,
// as the reviewed pictures are kept in the tree.
bool write_file(const std::filesystem::path& path, platform::PngLayout layout,
                const std::vector<std::uint8_t>& rows) {
  layout.compression = 9;
  std::string bytes;
  if (!platform::encode_png(rows, layout, bytes)) return false;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  return platform::replace_file(path, bytes, platform::new_file_mode()) == 0;
}

// The differences: bright magenta where the pixels differ, elsewhere the
// reviewed picture at a third of its brightness.
bool save_difference(const gfx::Bitmap& want, const gfx::Bitmap& got,
                     const std::filesystem::path& path) {
  std::vector<std::uint8_t> rgb(kPixels * 3);
  for (std::size_t i = 0; i < kPixels; ++i) {
    const bool differs = want.data()[i] != got.data()[i];
    const std::uint32_t c = differs ? 0xFF00FF : gfx::kPalette[want.data()[i] & 15];
    for (int k = 0; k < 3; ++k) {
      const auto channel = static_cast<std::uint8_t>(c >> (16 - 8 * k));
      rgb[i * 3 + k] = differs ? channel : static_cast<std::uint8_t>(channel / 3);
    }
  }
  return write_file(path, {8, PNG_COLOR_TYPE_RGB, gfx::kWidth * 3}, rgb);
}

// How two pictures differ: the count of differing pixels, the first of
// them in reading order, and the box around them all.
struct Difference {
  std::size_t pixels = 0, first = 0;
  gfx::Dirty box;
};

Difference compare(const gfx::Bitmap& want, const gfx::Bitmap& got) {
  Difference d;
  for (std::size_t i = 0; i < kPixels; ++i) {
    if (want.data()[i] == got.data()[i]) continue;
    if (d.pixels++ == 0) d.first = i;
    const int x = static_cast<int>(i % gfx::kWidth), y = static_cast<int>(i / gfx::kWidth);
    d.box.add(x, y, x, y);
  }
  return d;
}

bool updating() {
  const char* update = std::getenv("VELKORA_UPDATE_SCREENS");
  return update && *update && std::string(update) != "0";
}

// Where the output of a name goes: its folders as part of the file name.
std::filesystem::path output_for(const std::string& name, const char* suffix) {
  std::string flat = name;
  for (char& c : flat)
    if (c == '/') c = '.';
  return output_dir() / (flat + suffix);
}

bool same(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  return std::equal(a.data(), a.data() + kPixels, b.data());
}

// Writes the picture of a name when it differs. Two checks of one name in a
// run must see one picture: the second is failed rather than written over
// the first.
::testing::AssertionResult update(const std::filesystem::path& golden, const std::string& name,
                                  const gfx::Bitmap& screen,
                                  const std::optional<gfx::Bitmap>& old) {
  static std::map<std::string, gfx::Bitmap> written;
  const auto [kept, first] = written.try_emplace(name, screen);
  if (!first && !same(kept->second, screen)) {
    save_indexed_png(screen, output_for(name, ".actual.png"));
    return ::testing::AssertionFailure()
           << "two checks of " << name << " in this run see different screens; the second is "
           << output_for(name, ".actual.png");
  }
  std::ofstream(output_dir() / "screens-used.txt", std::ios::app) << name << "\n";
  if (old && same(*old, screen)) return ::testing::AssertionSuccess();
  if (!save_indexed_png(screen, golden))
    return ::testing::AssertionFailure() << "cannot write " << golden;
  return ::testing::AssertionSuccess();
}

}  // namespace

std::filesystem::path golden_path(const std::string& name) {
  return std::filesystem::path(VELKORA_SCREENS_DIR) / (name + ".png");
}

bool save_indexed_png(const gfx::Bitmap& screen, const std::filesystem::path& path) {
  constexpr std::size_t stride = gfx::kWidth / 2;  // two pixels a byte
  std::vector<std::uint8_t> rows(stride * gfx::kHeight);
  for (std::size_t i = 0; i < kPixels; i += 2) {
    rows[i / 2] =
        static_cast<std::uint8_t>(((screen.data()[i] & 15) << 4) | (screen.data()[i + 1] & 15));
  }
  return write_file(path, {4, PNG_COLOR_TYPE_PALETTE, stride, gfx::kPalette.data(), 16}, rows);
}

::testing::AssertionResult screen_is(const std::string& name, const gfx::Bitmap& screen) {
  return screen_matches(golden_path(name), name, screen);
}

::testing::AssertionResult screen_matches(const std::filesystem::path& golden,
                                          const std::string& name, const gfx::Bitmap& screen) {
  const std::optional<gfx::Bitmap> want = platform::load_png(golden);
  if (updating()) return update(golden, name, screen, want);
  const std::filesystem::path actual = output_for(name, ".actual.png");
  if (!want) {
    save_indexed_png(screen, actual);
    return ::testing::AssertionFailure()
           << "no reviewed screen " << golden
           << " (scripts/update-screens makes it; the screen is in " << actual << ")";
  }
  const Difference d = compare(*want, screen);
  if (d.pixels == 0) return ::testing::AssertionSuccess();
  const std::filesystem::path diff = output_for(name, ".diff.png");
  save_indexed_png(screen, actual);
  save_difference(*want, screen, diff);
  const int x = static_cast<int>(d.first % gfx::kWidth),
            y = static_cast<int>(d.first / gfx::kWidth);
  return ::testing::AssertionFailure()
         << "the screen is not " << golden << ": " << d.pixels << " pixels differ, the first at ("
         << x << "," << y << "), colour " << int{screen.get(x, y)} << " where "
         << int{want->get(x, y)} << " was reviewed; all within (" << d.box.x1 << "," << d.box.y1
         << ")-(" << d.box.x2 << "," << d.box.y2 << "). The screen: " << actual
         << ", the differences: " << diff;
}

::testing::AssertionResult screen_is(const std::string& name) {
  return screen_is(name, platform::screen());
}

}  // namespace testsupport
