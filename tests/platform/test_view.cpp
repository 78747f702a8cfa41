// The picture in a window of any size: scale, centring, the conversion of a
// changed region into window pixels, and the pointer mapped both ways.
#include <gtest/gtest.h>

#include <vector>

#include "platform/picture/view.h"

namespace {

using gfx::View;

TEST(View, LargestWholeScaleCentred) {
  struct Case {
    int w, h;
    View expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 1, 640, 480}},        {1280, 960, {0, 0, 2, 1280, 960}},
      {1920, 1440, {0, 0, 3, 1920, 1440}},    {1600, 1200, {160, 120, 2, 1600, 1200}},
      {1920, 1080, {320, 60, 2, 1920, 1080}},  // the height decides
      {1279, 959, {319, 239, 1, 1279, 959}},  {3000, 500, {1180, 10, 1, 3000, 500}},
      {600, 400, {0, 0, 1, 600, 400}},  // smaller than the screen: its top left
  };
  for (const Case& c : cases) EXPECT_EQ(gfx::fit_view(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(View, PointerMapsThroughOffsetAndScale) {
  const View full = gfx::fit_view(1600, 1200);  // scale 2 at (160, 120)
  struct Case {
    int wx, wy;
    gfx::Point screen;
  };
  const Case cases[] = {
      {160, 120, {0, 0}},    {161, 121, {0, 0}},       {162, 122, {1, 1}},
      {361, 221, {100, 50}}, {1439, 1079, {639, 479}}, {5, 5, {0, 0}},  // border: the edge
      {159, 500, {0, 190}},  {1599, 1199, {639, 479}}, {-7, -7, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfx::to_screen(full, c.wx, c.wy), c.screen) << c.wx << "," << c.wy;
  }
  // A warp lands in the middle of the pixel's block and reads back as it.
  for (const View& v : {gfx::fit_view(640, 480), gfx::fit_view(1920, 1440), full}) {
    for (const gfx::Point p : {gfx::Point{0, 0}, gfx::Point{100, 50}, gfx::Point{639, 479}}) {
      const gfx::Point w = gfx::to_window(v, p.x, p.y);
      EXPECT_EQ(gfx::to_screen(v, w.x, w.y), p) << "scale " << v.scale;
    }
  }
  EXPECT_EQ(gfx::to_window(gfx::fit_view(1920, 1440), 100, 50), (gfx::Point{301, 151}));
  EXPECT_EQ(gfx::to_window(full, 100, 50), (gfx::Point{361, 221}));
}

TEST(View, WindowRectangleOfARegion) {
  const gfx::Dirty r{10, 20, 19, 24};
  EXPECT_EQ(gfx::window_rect(gfx::fit_view(640, 480), r), (gfx::WindowRect{10, 20, 10, 5}));
  EXPECT_EQ(gfx::window_rect(gfx::fit_view(1920, 1440), r), (gfx::WindowRect{30, 60, 30, 15}));
  EXPECT_EQ(gfx::window_rect(gfx::fit_view(1600, 1200), r), (gfx::WindowRect{180, 160, 20, 10}));
  EXPECT_EQ(gfx::window_rect(gfx::fit_view(640, 480), gfx::Dirty{}), (gfx::WindowRect{}));
  // Clipped by a window smaller than the screen; nothing when all outside.
  EXPECT_EQ(gfx::window_rect(gfx::fit_view(600, 400), gfx::Dirty{590, 390, 639, 479}),
            (gfx::WindowRect{590, 390, 10, 10}));
  EXPECT_EQ(gfx::window_rect(gfx::fit_view(600, 400), gfx::Dirty{610, 0, 639, 10}),
            (gfx::WindowRect{}));
}

// Each screen pixel of the region becomes a block of the scale; nothing
// outside the region's blocks is written.
TEST(View, ConvertWritesOnlyTheRegionsBlocks) {
  gfx::Bitmap screen;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      screen.set(x, y, static_cast<std::uint8_t>((x + 2 * y) & 15));
  std::array<std::uint32_t, 16> lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = 0xFF000000u | gfx::kPalette[i];
  constexpr std::uint32_t kUntouched = 0x12345678;
  struct Case {
    int w, h;
    gfx::Dirty region;
    int pixels;  // window pixels written
  };
  const Case cases[] = {
      {640, 480, {5, 7, 12, 9}, 8 * 3},
      {1280, 960, {5, 7, 12, 9}, 8 * 3 * 4},
      {1920, 1440, {5, 7, 12, 9}, 8 * 3 * 9},
      {1600, 1200, {5, 7, 12, 9}, 8 * 3 * 4},
      {1600, 1200, {0, 0, 639, 479}, 1280 * 960},
      {600, 400, {590, 390, 639, 479}, 10 * 10},  // cut by the window's edge
      {600, 400, {610, 0, 639, 5}, 0},
  };
  for (const auto& [w, h, region, expected] : cases) {
    const View v = gfx::fit_view(w, h);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, kUntouched);
    gfx::convert(screen, region, v, lut, pixels.data(), static_cast<std::size_t>(w));
    const gfx::WindowRect r = gfx::window_rect(v, region);
    int written = 0;
    for (int wy = 0; wy < h; ++wy) {
      for (int wx = 0; wx < w; ++wx) {
        const std::uint32_t got = pixels[static_cast<std::size_t>(wy) * w + wx];
        const bool inside = wx >= r.x && wx < r.x + r.w && wy >= r.y && wy < r.y + r.h;
        if (!inside) {
          ASSERT_EQ(got, kUntouched) << w << "x" << h << " at " << wx << "," << wy;
          continue;
        }
        const gfx::Point p = gfx::to_screen(v, wx, wy);
        ASSERT_EQ(got, lut[screen.get(p.x, p.y)]) << w << "x" << h << " at " << wx << "," << wy;
        ++written;
      }
    }
    EXPECT_EQ(written, expected) << w << "x" << h;
  }
}

}  // namespace
