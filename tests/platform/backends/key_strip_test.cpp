// The desktop window's key strip: its cells, what a press on each gives,
// and its picture. The end-to-end test clicks it in the real window.
#include "platform/backends/key_strip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backends/sdl_backend.h"

namespace {

using namespace platform;
using Bytes = std::vector<std::uint8_t>;

TEST(KeyStrip, EachButtonGivesItsKeysBiosBytes) {
  const std::vector<Bytes> expected = {
      {0, 59}, {0, 60}, {0, 61}, {0, 62}, {0, 63},  // F1-F5
      {27},    {13},    {8},                        // Esc, Enter, Backspace
      {0, 72}, {0, 80}, {0, 75}, {0, 77},           // the arrows
      {32},    {'e'},   {'h'},                      // Space and the answers
  };
  ASSERT_EQ(strip_keys().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(strip_key_bytes(static_cast<int>(i)), expected[i]) << strip_keys()[i].label;
  }
}

TEST(KeyStrip, HeightIsAnEighthOfTheWidthAtMostAThirdOfTheWindow) {
  EXPECT_EQ(strip_height(640, 560), 80);
  EXPECT_EQ(strip_height(1280, 1120), 160);
  EXPECT_EQ(strip_height(1920, 300), 100);  // a low window keeps most for the picture
}

// Every pixel of the band belongs to exactly the cell strip_key_at names,
// for bands that divide evenly and that do not.
TEST(KeyStrip, CellsTileTheBandAndPressesFindThem) {
  const int sizes[][2] = {{640, 80}, {877, 109}, {1000, 125}, {321, 41}};
  for (const auto& [w, h] : sizes) {
    std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
    for (int i = 0; i < kStripColumns * kStripRows; ++i) {
      const StripCell c = strip_cell(i, w, h);
      for (int y = c.y; y < c.y + c.h; ++y) {
        for (int x = c.x; x < c.x + c.w; ++x) {
          ASSERT_EQ(owner[static_cast<std::size_t>(y) * w + x], -1) << w << "x" << h;
          owner[static_cast<std::size_t>(y) * w + x] = i;
        }
      }
    }
    const int keys = static_cast<int>(strip_keys().size());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int cell = owner[static_cast<std::size_t>(y) * w + x];
        ASSERT_NE(cell, -1) << "pixel " << x << "," << y << " of " << w << "x" << h;
        ASSERT_EQ(strip_key_at(x, y, w, h), cell < keys ? cell : -1) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(strip_key_at(-1, 0, 640, 80), -1);
  EXPECT_EQ(strip_key_at(0, 80, 640, 80), -1);
  EXPECT_EQ(strip_key_at(640, 0, 640, 80), -1);
}

// A font whose every glyph is a full block: a label then shows as one
// rectangle of its colour, as wide as its characters.
gfx::BitmapFont block_font(int height) {
  gfx::BitmapFont f;
  f.height = height;
  f.rows.assign(static_cast<std::size_t>(256) * height, 0xFF);
  return f;
}

int count_in(const std::vector<std::uint8_t>& pixels, int w, const StripCell& c, std::uint8_t v) {
  int n = 0;
  for (int y = c.y; y < c.y + c.h; ++y) {
    for (int x = c.x; x < c.x + c.w; ++x) n += pixels[static_cast<std::size_t>(y) * w + x] == v;
  }
  return n;
}

// Each button holds its label (white) and the line under it (yellow) whole,
// enlarged by the same whole step as the band: 1 under a 640 wide picture,
// 2 at twice the size; the empty cell stays black.
TEST(KeyStrip, EachButtonShowsItsLabelsWholeAndEnlarged) {
  const gfx::BitmapFont big = block_font(16), small = block_font(8);
  for (const int k : {1, 2}) {
    const int w = 640 * k, h = 80 * k;
    const std::vector<std::uint8_t> pixels = draw_strip(w, h, big, small);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h);
    for (int i = 0; i < static_cast<int>(strip_keys().size()); ++i) {
      const StripKey& key = strip_keys()[i];
      const StripCell cell = strip_cell(i, w, h);
      const int label = static_cast<int>(std::strlen(key.label)) * 8 * 16 * k * k;
      const int under = static_cast<int>(std::strlen(key.under)) * 8 * 8 * k * k;
      EXPECT_EQ(count_in(pixels, w, cell, 15), label) << key.label << " at " << k;
      EXPECT_EQ(count_in(pixels, w, cell, 14), under) << key.label << " at " << k;
    }
    const StripCell empty = strip_cell(kStripColumns * kStripRows - 1, w, h);
    EXPECT_EQ(count_in(pixels, w, empty, 0), empty.w * empty.h);
  }
  // Without the menus F1-F5 carry no names; e and h keep their answers.
  const std::vector<std::uint8_t> plain = draw_strip(640, 80, big, small, false);
  for (int i = 0; i < static_cast<int>(strip_keys().size()); ++i) {
    const bool menu = i < 5;
    const int under = menu ? 0 : static_cast<int>(std::strlen(strip_keys()[i].under)) * 64;
    EXPECT_EQ(count_in(plain, 640, strip_cell(i, 640, 80), 14), under) << strip_keys()[i].label;
  }
}

TEST(KeyStrip, TheWindowGrowsByTheStripAndThePictureKeepsItsScale) {
  struct Case {
    const char* what;
    int scale;
    bool integer;
    Size work, expected;
  };
  const Case cases[] = {
      {"--scale 1", 1, false, {1366, 768}, {640, 560}},
      {"--scale 2", 2, false, {1366, 768}, {1280, 1120}},
      {"laptop: both fit", 0, false, {1366, 768}, {877, 767}},
      {"full HD", 0, false, {1920, 1080}, {1233, 1079}},
      {"whole scale, full HD: scale 1", 0, true, {1920, 1080}, {640, 560}},
      {"whole scale, a large board", 0, true, {3840, 2160}, {1920, 1680}},
  };
  for (const Case& c : cases) {
    SdlConfig config;
    config.scale = c.scale;
    config.integer_scale = c.integer;
    config.key_strip = true;
    const Size got = first_window_size(config, c.work, {0, 0});
    EXPECT_EQ(got, c.expected) << c.what;
    // The picture above the strip is the one the window would have without it.
    const int room = got.h - strip_height(got.w, got.h);
    EXPECT_GE(room * 4, got.w * 3 - 4) << c.what;
  }
}

}  // namespace
