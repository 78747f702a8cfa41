// The whole-screen check itself: a match passes, a mismatch fails naming
// its pixels and leaves the screen and the differences, and the update mode
// writes pictures that read back as they were.
#include "tests/support/golden_screen.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/png.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set for one test, put back after it.
class ScopedEnv {
 public:
  // The name is kept as a bare pointer, so it must outlive the object, as a literal does. The old
  // value is copied before setenv, which may invalidate what getenv returned.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set at all, which differs from being set to an
    // empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Blocks of 8 by 16 pixels that step through the 16 colours: (100,50) is 12 + 3 = 15, and (20,300)
// is 2 + 18 = 20, which wraps to 4.
gfx::Bitmap pattern() {
  gfx::Bitmap screen;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      screen.set(x, y, static_cast<std::uint8_t>((x / 8 + y / 16) % 16));
  return screen;
}

bool same(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  return std::equal(a.data(), a.data() + gfx::kWidth * gfx::kHeight, b.data());
}

// A pixel of any PNG as 0xRRGGBB.
std::optional<std::uint32_t> rgb_at(const fs::path& path, int x, int y) {
  png_image image{};
  // libpng's simplified reader refuses an image whose version is not filled in first.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set between the two read calls: libpng then converts palette pictures to RGB, and
  // PNG_IMAGE_SIZE counts three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which the index below relies on.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

// Members are built in order, so the paths come after the temporary folder, and are destroyed in
// reverse, so the environment is put back before the folder goes. The update variable is forced to
// "0" so that these tests still compare when the whole run is in update mode.
class GoldenScreenTest : public ::testing::Test {
 protected:
  testsupport::TempDir temp{"velkora-golden"};
  fs::path golden = temp.path() / "reviewed" / "screen.png";
  fs::path out = temp.path() / "out";
  ScopedEnv output{"VELKORA_TEST_OUTPUT", out.string()};
  ScopedEnv compare{"VELKORA_UPDATE_SCREENS", "0"};
};

TEST_F(GoldenScreenTest, TheSamePicturePassesAndLeavesNothing) {
  ASSERT_TRUE(testsupport::save_indexed_png(pattern(), golden));
  EXPECT_TRUE(testsupport::screen_matches(golden, "same", pattern()));
  EXPECT_FALSE(fs::exists(out / "same.actual.png"));
  EXPECT_FALSE(fs::exists(out / "same.diff.png"));
}

TEST_F(GoldenScreenTest, AMismatchNamesItsPixelsAndLeavesTheScreenAndTheDifferences) {
  ASSERT_TRUE(testsupport::save_indexed_png(pattern(), golden));
  gfx::Bitmap screen = pattern();
  // Flipping the lowest bit always gives a different colour and stays within 0 to 15; here 15
  // becomes 14.
  screen.set(100, 50, static_cast<std::uint8_t>(screen.get(100, 50) ^ 1));
  screen.set(20, 300, static_cast<std::uint8_t>(screen.get(20, 300) ^ 1));
  const ::testing::AssertionResult result =
      testsupport::screen_matches(golden, "folder/changed", screen);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  // Reading order goes row by row, so (100,50) comes before (20,300) although its x is larger.
  EXPECT_NE(message.find("2 pixels differ, the first at (100,50)"), std::string::npos) << message;
  // The box takes its left edge from one pixel and its top from the other, so its corner (20,50)
  // is itself unchanged.
  EXPECT_NE(message.find("within (20,50)-(100,300)"), std::string::npos) << message;
  // The slash in the name becomes a dot, so the output needs no subfolder.
  const auto actual = platform::load_png(out / "folder.changed.actual.png");
  ASSERT_TRUE(actual.has_value());
  EXPECT_TRUE(same(*actual, screen));
  const fs::path diff = out / "folder.changed.diff.png";
  EXPECT_EQ(rgb_at(diff, 100, 50), 0xFF00FFu) << "a differing pixel";
  const std::uint32_t colour = gfx::kPalette[pattern().get(101, 50)];
  // Each channel is divided on its own and rounded down, as save_difference does it; dividing the
  // packed value would carry bits between channels.
  const std::uint32_t dimmed =
      (((colour >> 16) & 255) / 3 << 16) | (((colour >> 8) & 255) / 3 << 8) | ((colour & 255) / 3);
  EXPECT_EQ(rgb_at(diff, 101, 50), dimmed) << "a pixel that agrees, at a third";
}

TEST_F(GoldenScreenTest, AMissingPictureFailsAndLeavesTheScreen) {
  const ::testing::AssertionResult result = testsupport::screen_matches(golden, "new", pattern());
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("scripts/update-screens"), std::string::npos);
  const auto actual = platform::load_png(out / "new.actual.png");
  ASSERT_TRUE(actual.has_value());
  EXPECT_TRUE(same(*actual, pattern()));
}

// The update mode writes a missing or different picture, leaves an equal
// one as it is, and refuses a second, different screen under one name.
TEST_F(GoldenScreenTest, TheUpdateModeWritesWhatDiffers) {
  // Overrides the fixture's "0" for this test only, and is undone before the fixture's members go.
  ScopedEnv update{"VELKORA_UPDATE_SCREENS", "1"};
  // Update mode remembers the screen of each name for the life of the process, so these names must
  // not be reused by another test with a different picture.
  EXPECT_TRUE(testsupport::screen_matches(golden, "update-new", pattern()));
  ASSERT_TRUE(platform::load_png(golden).has_value());
  EXPECT_TRUE(same(*platform::load_png(golden), pattern()));

  // Moved back an hour so that a rewrite shows up even where file times are coarse.
  const auto old_time = fs::last_write_time(golden) - std::chrono::hours(1);
  fs::last_write_time(golden, old_time);
  EXPECT_TRUE(testsupport::screen_matches(golden, "update-new", pattern()));
  EXPECT_EQ(fs::last_write_time(golden), old_time) << "an equal picture is not written again";

  gfx::Bitmap other = pattern();
  // The pattern has colour 0 in this corner, so this one pixel makes the screens differ.
  other.set(0, 0, 15);
  EXPECT_FALSE(testsupport::screen_matches(golden, "update-new", other))
      << "two screens under one name in a run";
  EXPECT_TRUE(same(*platform::load_png(golden), pattern()));

  const fs::path changed = temp.path() / "reviewed" / "changed.png";
  ASSERT_TRUE(testsupport::save_indexed_png(pattern(), changed));
  // A name not yet seen in this run, so the differing picture on disk is replaced rather than
  // refused.
  EXPECT_TRUE(testsupport::screen_matches(changed, "update-changed", other));
  EXPECT_TRUE(same(*platform::load_png(changed), other));
  std::ifstream used(out / "screens-used.txt");
  const std::string names{std::istreambuf_iterator<char>(used), {}};
  // Matching an equal picture is still logged, hence update-new twice; the refused check returns
  // before the log is written.
  EXPECT_EQ(names, "update-new\nupdate-new\nupdate-changed\n");
}

// A 4-bit palette picture of every colour reads back exactly, and a screen
// of the programs' kind takes a few KB.
TEST_F(GoldenScreenTest, PicturesAreSmallIndexedPngs) {
  ASSERT_TRUE(testsupport::save_indexed_png(pattern(), golden));
  const auto back = platform::load_png(golden);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(same(*back, pattern()));
  std::ifstream in(golden, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // A PNG starts with an 8-byte signature, then the header chunk's length and type and the 4-byte
  // width and height, which puts the bit depth at byte 24 and the colour type at 25.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 4) << "bit depth";
  EXPECT_EQ(bytes[25], 3) << "colour type: palette";
  // Uncompressed, the 4-bit rows alone would take 320 * 480 = 153600 bytes.
  EXPECT_LT(bytes.size(), 8000u);
}

}  // namespace
