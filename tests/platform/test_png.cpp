/*
 * Checks saving a screen as a PNG and loading it back, the naming of screenshots, and the
 * conversion of palette indices to 32-bit pixels. The file tests work in a temporary folder, while
 * the conversion test runs in memory with a row pitch wider than the picture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/png.h"
#include "platform/sdl_backend.h"
#include "tests/support/temp_dir.h"

namespace {

class PngTest : public ::testing::Test {
 protected:
  testsupport::TempDir temp{"velkora-png"};
  // Initialised from temp, so it must stay declared after it.
  std::filesystem::path dir = temp.path();
};

// Every palette colour, exactly, in its place: reading the file back to
// palette indices fails on any other RGB value.
TEST_F(PngTest, SavesTheScreenInThePalettesColours) {
  gfx::Bitmap screen;
  // Each row starts three colours further on, so (0,1) holds 3, and a shifted or swapped row
  // cannot pass.
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      screen.set(x, y, static_cast<std::uint8_t>((x + 3 * y) % 16));
  const auto path = dir / "s.png";
  ASSERT_TRUE(platform::save_png(screen, path));
  const auto back = platform::load_png(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(std::equal(screen.data(), screen.data() + gfx::kWidth * gfx::kHeight, back->data()));
}

TEST_F(PngTest, FailuresAreReported) {
  std::string reason;
  // The folder "missing" is never made, so the write fails, and the reason has to name the path.
  EXPECT_FALSE(platform::save_png(gfx::Bitmap{}, dir / "missing" / "s.png", &reason));
  EXPECT_NE(reason.find("missing"), std::string::npos);
  std::ofstream(dir / "junk.png") << "not a picture";
  EXPECT_FALSE(platform::load_png(dir / "junk.png").has_value());
  EXPECT_FALSE(platform::load_png(dir / "none.png").has_value());
}

TEST_F(PngTest, ScreenshotNamesCountUpWithinASecond) {
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 3;
  // Lets mktime work out daylight saving itself, so the hour stays 9 in the local time zone.
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const auto first = platform::screenshot_path(dir, "gradebook", t);
  EXPECT_EQ(first, dir / "gradebook-20240305-090703.png");
  // The name moves on only because the file now exists; the time passed in stays the same.
  std::ofstream(first) << "x";
  const auto second = platform::screenshot_path(dir, "gradebook", t);
  EXPECT_EQ(second, dir / "gradebook-20240305-090703-1.png");
  std::ofstream(second) << "x";
  EXPECT_EQ(platform::screenshot_path(dir, "gradebook", t),
            dir / "gradebook-20240305-090703-2.png");
}

TEST(PresentConversion, IndicesBecomeOpaquePaletteColours) {
  gfx::Bitmap screen;
  // The last row is used because an error in the pitch adds up with every row before it.
  for (int c = 0; c < 16; ++c) screen.set(c, 479, static_cast<std::uint8_t>(c));
  const std::size_t pitch = gfx::kWidth + 16;  // a texture row may be longer
  std::vector<std::uint32_t> out(pitch * gfx::kHeight, 0x12345678);
  platform::indices_to_argb(screen, out.data(), pitch);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(out[479 * pitch + c], 0xFF000000u | gfx::kPalette[c]) << c;
  }
  EXPECT_EQ(out[0], 0xFF000000u);
  EXPECT_EQ(out[gfx::kWidth], 0x12345678u);  // the padding is left alone
}

}  // namespace
