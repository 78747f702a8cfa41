// The picture in a window of any size: scale, centring, the conversion of a
// changed region into window pixels, and the pointer mapped both ways.
#include "platform/picture/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using gfx::View;

TEST(View, LargestWholeScaleCentred) {
  struct Case {
    int w, h;
    View expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 1, 640, 480, 640, 480}},
      {1280, 960, {0, 0, 2, 1280, 960, 1280, 960}},
      {1920, 1440, {0, 0, 3, 1920, 1440, 1920, 1440}},
      {1600, 1200, {160, 120, 2, 1600, 1200, 1280, 960}},
      {1920, 1080, {320, 60, 2, 1920, 1080, 1280, 960}},  // the height decides
      {1279, 959, {319, 239, 1, 1279, 959, 640, 480}},
      {3000, 500, {1180, 10, 1, 3000, 500, 640, 480}},
      {600, 400, {0, 0, 1, 600, 400, 640, 480}},  // smaller than the screen: its top left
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

// ---- The 4:3 picture that fills a window of any size ----

std::vector<std::uint32_t> converted(const gfx::Bitmap& screen, const View& v) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(v.window_w) * v.window_h, 0);
  gfx::convert(screen, gfx::Dirty{0, 0, gfx::kWidth - 1, gfx::kHeight - 1}, v, gfx::kArgbPalette,
               pixels.data(), static_cast<std::size_t>(v.window_w));
  return pixels;
}

TEST(FillView, LargestFourByThreeCentred) {
  struct Case {
    int w, h;
    View expected;  // x, y, whole factor, window, picture
  };
  const Case cases[] = {
      {640, 480, {0, 0, 1, 640, 480, 640, 480}},
      {1280, 960, {0, 0, 2, 1280, 960, 1280, 960}},  // whole: no linear pass
      {1366, 768, {171, 0, 1, 1366, 768, 1024, 768}},
      {1920, 1080, {240, 0, 2, 1920, 1080, 1440, 1080}},
      {1024, 768, {0, 0, 1, 1024, 768, 1024, 768}},
      {1000, 1000, {0, 125, 1, 1000, 1000, 1000, 750}},  // the width decides
      {1001, 700, {34, 0, 1, 1001, 700, 933, 700}},
      {320, 240, {0, 0, 1, 320, 240, 320, 240}},  // smaller: scaled down
      {0, 0, {0, 0, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const View got = gfx::fill_view(c.w, c.h);
    EXPECT_EQ(got, c.expected) << c.w << "x" << c.h;
    EXPECT_LE(std::abs(got.w * 3 - got.h * 4), 4) << c.w << "x" << c.h << " is not 4:3";
  }
  EXPECT_TRUE(gfx::fill_view(1280, 960).whole());
  EXPECT_FALSE(gfx::fill_view(1366, 768).whole());
}

// Nearest neighbour by the whole factor, then linear: every tap reads one
// screen pixel or two neighbours, in order; at a whole size each window pixel
// is one screen pixel, and in between each screen pixel gets as much of the
// window as the others (within a third of a window pixel), where nearest
// neighbour alone would give some pixels one window pixel more.
TEST(FillView, TapsShareTheWindowEvenly) {
  struct Case {
    int n, size, factor;
  };
  const Case cases[] = {{640, 1024, 1}, {480, 768, 1}, {640, 1440, 2}, {480, 1080, 2},
                        {640, 933, 1},  {480, 700, 1}, {640, 2000, 3}, {480, 1500, 3},
                        {640, 1280, 2}, {640, 640, 1}};
  for (const auto& [n, size, factor] : cases) {
    const std::vector<gfx::Tap> taps = gfx::axis_taps(n, size, factor);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(size));
    std::vector<double> share(static_cast<std::size_t>(n), 0.0);
    for (std::size_t p = 0; p < taps.size(); ++p) {
      const gfx::Tap& t = taps[p];
      ASSERT_LT(t.w, 256);
      ASSERT_TRUE(t.w ? t.b == t.a + 1 : t.b == t.a) << size << " at " << p;
      if (p > 0) {
        ASSERT_GE(t.a, taps[p - 1].a) << size << " at " << p;
      }
      share[t.a] += (256.0 - t.w) / 256;
      share[t.b] += t.w / 256.0;
    }
    EXPECT_EQ(taps.front().a, 0) << size;
    EXPECT_EQ(taps.back().w ? taps.back().b : taps.back().a, n - 1) << size;
    // The edge pixels lose half a window pixel to the sampling at centres.
    const auto [lo, hi] = std::minmax_element(share.begin() + 1, share.end() - 1);
    EXPECT_LT(*hi - *lo, 1.0 / 3) << n << " to " << size;
    if (size == n * factor) {
      for (int p = 0; p < size; ++p) {
        EXPECT_EQ(taps[static_cast<std::size_t>(p)],
                  (gfx::Tap{static_cast<std::uint16_t>(p / factor),
                            static_cast<std::uint16_t>(p / factor), 0}));
      }
    }
  }
}

// A one-pixel line of the screen stays sharp: at most ceil(scale) window
// pixels are nearer its colour than the background's (two below scale 2), at
// least one is, and each side blends over at most two pixels.
TEST(FillView, OnePixelLinesStaySharp) {
  gfx::Bitmap screen;
  for (int i = 0; i < gfx::kHeight; ++i) screen.set(301, i, 15);  // a column
  for (int i = 0; i < gfx::kWidth; ++i) screen.set(i, 201, 15);   // a row
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{1024, 768},
                             std::pair{800, 600}, std::pair{1600, 1200}, std::pair{2560, 1440}}) {
    const View v = gfx::fill_view(w, h);
    const std::vector<std::uint32_t> pixels = converted(screen, v);
    const double scale = static_cast<double>(v.w) / gfx::kWidth;
    const int allowed = static_cast<int>(std::ceil(scale - 1e-9));
    auto red = [&](int x, int y) {
      return (pixels[static_cast<std::size_t>(y) * w + x] >> 16) & 255;
    };
    // Across the column at the picture's height 100, and across the row.
    int strong = 0, blended = 0;
    for (int x = v.x; x < v.x + v.w; ++x) {
      strong += red(x, v.y + 100) > 127;
      blended += red(x, v.y + 100) > 0 && red(x, v.y + 100) < 255;
    }
    EXPECT_GE(strong, 1) << w << "x" << h;
    EXPECT_LE(strong, allowed) << w << "x" << h;
    EXPECT_LE(blended, 4) << w << "x" << h;
    strong = blended = 0;
    for (int y = v.y; y < v.y + v.h; ++y) {
      strong += red(v.x + 100, y) > 127;
      blended += red(v.x + 100, y) > 0 && red(v.x + 100, y) < 255;
    }
    EXPECT_GE(strong, 1) << w << "x" << h;
    EXPECT_LE(strong, allowed) << w << "x" << h;
    EXPECT_LE(blended, 4) << w << "x" << h;
    if (scale < 2) {
      EXPECT_LE(strong, 2) << w << "x" << h;
    }
    // Nothing outside the picture is written.
    if (v.x > 0) {
      EXPECT_EQ(pixels[static_cast<std::size_t>(v.y + 10) * w + v.x - 1], 0u);
    }
  }
}

// A changed region converted alone gives the window that converting the
// whole new screen gives: the blended pixels at its edges included.
TEST(FillView, ARegionAloneMatchesTheWholePicture) {
  gfx::Bitmap before, after;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      before.set(x, y, static_cast<std::uint8_t>((x / 3 + y / 2) & 15));
  struct Case {
    int w, h;
    gfx::Dirty region;
  };
  const Case cases[] = {
      {1366, 768, {100, 60, 199, 84}},    {1920, 1080, {100, 60, 199, 84}},
      {1920, 1080, {0, 0, 0, 0}},         {1366, 768, {639, 479, 639, 479}},
      {933, 700, {17, 33, 17, 400}},      {1366, 768, {0, 0, 639, 479}},
      {2000, 1500, {320, 240, 321, 241}},
  };
  for (const auto& [w, h, region] : cases) {
    const View v = gfx::fill_view(w, h);
    const gfx::Scaler scaler(v);
    after = before;
    for (int y = region.y1; y <= region.y2; ++y) after.fill_span(y, region.x1, region.x2, 14);
    const std::vector<std::uint32_t> old = converted(before, v);
    std::vector<std::uint32_t> partial = old;
    scaler.convert(after, region, gfx::kArgbPalette, partial.data(), static_cast<std::size_t>(w));
    const std::vector<std::uint32_t> whole = converted(after, v);
    const gfx::WindowRect r = scaler.window_rect(region);
    EXPECT_GT(r.w, 0);
    for (int wy = 0; wy < h; ++wy) {
      for (int wx = 0; wx < w; ++wx) {
        const std::size_t i = static_cast<std::size_t>(wy) * w + wx;
        ASSERT_EQ(partial[i], whole[i]) << w << "x" << h << " at " << wx << "," << wy;
        const bool inside = wx >= r.x && wx < r.x + r.w && wy >= r.y && wy < r.y + r.h;
        // What changed lies in the rectangle handed to the window system.
        if (!inside) {
          ASSERT_EQ(whole[i], old[i]) << w << "x" << h << " at " << wx << "," << wy;
        }
      }
    }
  }
}

TEST(FillView, PointerMapsThroughTheFractionalScale) {
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{933, 700}}) {
    const View v = gfx::fill_view(w, h);
    for (int x = 0; x < gfx::kWidth; x += 7) {
      const gfx::Point p = gfx::to_window(v, x, x * 3 / 4);
      EXPECT_EQ(gfx::to_screen(v, p.x, p.y), (gfx::Point{x, x * 3 / 4})) << w << "x" << h;
    }
    EXPECT_EQ(gfx::to_screen(v, 0, 0), (gfx::Point{0, 0}));
    EXPECT_EQ(gfx::to_screen(v, w - 1, h - 1), (gfx::Point{639, 479}));
    EXPECT_EQ(gfx::to_screen(v, v.x + v.w / 2, v.y + v.h / 2), (gfx::Point{320, 240}));
  }
  // 1366x768: 1024x768 at (171, 0), 1.6 window pixels a screen pixel.
  const View v = gfx::fill_view(1366, 768);
  EXPECT_EQ(gfx::to_screen(v, 171 + 160, 80), (gfx::Point{100, 50}));
  EXPECT_EQ(gfx::to_screen(v, 171 + 161, 81), (gfx::Point{100, 50}));
  EXPECT_EQ(gfx::to_screen(v, 171 + 162, 82), (gfx::Point{101, 51}));
  EXPECT_EQ(gfx::to_window(v, 100, 50), (gfx::Point{171 + 160, 80}));
}

// The conversion skips blends where both sides are equal and reuses rows
// whose pixels repeat; it must still give, pixel for pixel, the two taps of
// the row blended from the two taps of each column.
TEST(FillView, EveryPixelIsItsTapsBlended) {
  // Lines on black, as most screens are (rows that repeat, a few that do
  // not), and the same with bands of noise and panels.
  gfx::Bitmap lines, noisy;
  for (gfx::Bitmap* screen : {&lines, &noisy}) {
    for (int x = 100; x <= 200; ++x) screen->set(x, 300, 15);
    for (int y = 100; y <= 200; ++y) screen->set(300, y, 15);
  }
  unsigned seed = 7;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int c = y % 97 < 9 ? static_cast<int>(seed >> 16) : (x / 50 + y / 37) % 3;
      if (noisy.get(x, y) == 0) noisy.set(x, y, static_cast<std::uint8_t>(c & 15));
    }
  }
  const auto mix = [](std::uint32_t a, std::uint32_t b, int w) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
      out |= ((ca * (256 - w) + cb * w) >> 8) << shift;
    }
    return out;
  };
  for (const auto& [w, h] : {std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{933, 700},
                             std::pair{2000, 1500}, std::pair{500, 375}}) {
    for (const gfx::Bitmap* screen : {&lines, &noisy}) {
      const View v = gfx::fill_view(w, h);
      const std::vector<std::uint32_t> pixels = converted(*screen, v);
      const auto columns = gfx::axis_taps(gfx::kWidth, v.w, v.scale);
      const auto rows = gfx::axis_taps(gfx::kHeight, v.h, v.scale);
      const auto along = [&](int y, const gfx::Tap& c) {
        return mix(gfx::kArgbPalette[screen->get(c.a, y)], gfx::kArgbPalette[screen->get(c.b, y)],
                   c.w);
      };
      for (int py = 0; py < v.h; ++py) {
        const gfx::Tap& r = rows[static_cast<std::size_t>(py)];
        for (int px = 0; px < v.w; ++px) {
          const gfx::Tap& c = columns[static_cast<std::size_t>(px)];
          const std::uint32_t expected = mix(along(r.a, c), along(r.b, c), r.w);
          ASSERT_EQ(pixels[static_cast<std::size_t>(v.y + py) * w + v.x + px], expected)
              << w << "x" << h << " at " << px << "," << py << (screen == &lines ? " (lines)" : "");
        }
      }
    }
  }
}

// ---- The fast conversion against the long way round ----

gfx::Bitmap noise_screen(unsigned seed) {
  gfx::Bitmap screen;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      screen.set(x, y, static_cast<std::uint8_t>((seed >> 16) & 15));
    }
  }
  return screen;
}

// Each 8-bit channel on its own: a weighing (256 - w)/256, b w/256.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int w) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    out |= ((ca * (256 - w) + cb * w) >> 8) << shift;
  }
  return out;
}

// Where the centre of picture pixel p falls in the whole-factor image of
// big pixels shown as size: between image pixels i and i + 1, w/256 of the
// way (rounded), clamped to the image.
struct Sample {
  int i = 0, w = 0;
};
Sample sample(int p, int big, int size) {
  const long long num = (2LL * p + 1) * big - size, den = 2LL * size;
  if (num < 0) return {};
  const auto i = static_cast<int>(num / den);
  if (i >= big - 1) return {big - 1, 0};
  return {i, static_cast<int>((num % den * 256 + den / 2) / den)};
}

// The picture the long way: the screen blown up into blocks of the whole
// factor, then every picture pixel sampled at its centre from that image,
// its two nearest image pixels blended across, the two rows so made blended
// down. Black around it, in a window with the given pitch.
std::vector<std::uint32_t> reference_picture(const gfx::Bitmap& screen, const View& v,
                                             const gfx::Lut& lut, int pitch) {
  const int big_w = gfx::kWidth * v.scale, big_h = gfx::kHeight * v.scale;
  const auto block = [&](int bx, int by) {
    return lut[screen.get(std::min(bx, big_w - 1) / v.scale, std::min(by, big_h - 1) / v.scale)];
  };
  std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * v.window_h, 0);
  for (int py = 0; py < v.h; ++py) {
    const Sample down = sample(py, big_h, v.h);
    for (int px = 0; px < v.w; ++px) {
      const Sample across = sample(px, big_w, v.w);
      const auto row = [&](int by) {
        return mix(block(across.i, by), block(across.i + 1, by), across.w);
      };
      window[static_cast<std::size_t>(v.y + py) * pitch + v.x + px] =
          mix(row(down.i), row(down.i + 1), down.w);
    }
  }
  return window;
}

// Window pixels' colours as the surface of a display might take them: red
// and blue swapped, no alpha.
gfx::Lut swapped_lut() {
  gfx::Lut lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) {
    const std::uint32_t rgb = gfx::kPalette[i];
    lut[i] = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  }
  return lut;
}

// Noise, where no blend can be skipped, at the sizes the window takes most
// (a 1024x768 desktop, 1366x768 and 1920x1080 with their 4:3 pictures), an
// odd one, one below the screen's size, and a surface whose rows are longer
// than the window. One scaler converts with two palettes in turn, as a
// display's pixel format would change them: the second must not show the
// first one's colours.
TEST(FillView, NoiseMatchesTheLongWayAtEverySize) {
  struct Case {
    int w, h, pitch;
  };
  const Case cases[] = {{1024, 768, 1024},  {1440, 1080, 1440}, {1366, 768, 1366},
                        {1920, 1080, 1920}, {1001, 700, 1001},  {500, 375, 500},
                        {1024, 768, 1031}};
  const gfx::Bitmap screen = noise_screen(11);
  for (const auto& [w, h, pitch] : cases) {
    const View v = gfx::fill_view(w, h);
    const gfx::Scaler scaler(v);
    for (const gfx::Lut& lut : {gfx::kArgbPalette, swapped_lut()}) {
      std::vector<std::uint32_t> got(static_cast<std::size_t>(pitch) * h, 0);
      scaler.convert(screen, gfx::Dirty{0, 0, gfx::kWidth - 1, gfx::kHeight - 1}, lut, got.data(),
                     static_cast<std::size_t>(pitch));
      const std::vector<std::uint32_t> expected = reference_picture(screen, v, lut, pitch);
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], expected[i])
            << w << "x" << h << " pitch " << pitch << " at " << i % pitch << "," << i / pitch
            << (lut == gfx::kArgbPalette ? "" : " (swapped)");
      }
    }
  }
}

// A rectangle of a noise screen converted alone writes exactly its window
// rectangle, each pixel as the whole picture has it: the blends at its
// edges read the pixels around it, not only its own.
TEST(FillView, ARectangleOfNoiseMatchesTheWholePicture) {
  struct Case {
    int w, h;
    gfx::Dirty region;
  };
  const Case cases[] = {
      {1024, 768, {100, 60, 199, 84}}, {1440, 1080, {100, 60, 199, 84}},
      {1366, 768, {0, 0, 9, 9}},       {1920, 1080, {630, 470, 639, 479}},
      {1001, 700, {17, 33, 17, 400}},  {1440, 1080, {320, 240, 320, 240}},
      {1024, 768, {0, 200, 639, 200}},
  };
  const gfx::Bitmap screen = noise_screen(5);
  constexpr std::uint32_t kUntouched = 0x12345678;
  for (const auto& [w, h, region] : cases) {
    const View v = gfx::fill_view(w, h);
    const gfx::Scaler scaler(v);
    const std::vector<std::uint32_t> whole = converted(screen, v);
    std::vector<std::uint32_t> alone(whole.size(), kUntouched);
    scaler.convert(screen, region, gfx::kArgbPalette, alone.data(), static_cast<std::size_t>(w));
    const gfx::WindowRect r = scaler.window_rect(region);
    ASSERT_GT(r.w * r.h, 0) << w << "x" << h;
    for (int wy = 0; wy < h; ++wy) {
      for (int wx = 0; wx < w; ++wx) {
        const std::size_t i = static_cast<std::size_t>(wy) * w + wx;
        const bool inside = wx >= r.x && wx < r.x + r.w && wy >= r.y && wy < r.y + r.h;
        ASSERT_EQ(alone[i], inside ? whole[i] : kUntouched)
            << w << "x" << h << " at " << wx << "," << wy;
      }
    }
  }
}

}  // namespace
