// The SDL window's first size: a given scale exactly, else the largest 4:3
// (or whole-number) size whose frame fits the desktop's work area.
#include <gtest/gtest.h>

#include "platform/backends/sdl_backend.h"

namespace {

using platform::SdlConfig;
using platform::Size;

TEST(SdlWindow, FirstSizeFitsTheWorkArea) {
  struct Case {
    const char* what;
    SdlConfig config;
    Size work, frame, expected;
  };
  // A scale of 0 leaves the size to the desktop; the other fields of the config keep their
  // defaults.
  auto with = [](int scale, bool integer) {
    SdlConfig c;
    c.scale = scale;
    c.integer_scale = integer;
    return c;
  };
  // The frame comes off the work area first: 1366 x 768 less 2 x 25 leaves 1364 x 743, and 743 * 4
  // / 3 gives a width of 990. In portrait 1070 * 3 / 4 is 802.5, expected as 803. Whole scales are
  // multiples of 640 x 480, so one row of frame on 1920 x 1440 drops three to two. On 3840 x 2160
  // three is expected, though 2560 x 1920 would fit.
  const Case cases[] = {
      {"laptop, no frame", with(0, false), {1366, 768}, {0, 0}, {1024, 768}},
      {"laptop, openbox frame", with(0, false), {1366, 768}, {2, 25}, {990, 743}},
      {"full HD", with(0, false), {1920, 1080}, {0, 0}, {1440, 1080}},
      {"full HD with a panel", with(0, false), {1920, 1040}, {0, 30}, {1346, 1010}},
      {"portrait: the width decides", with(0, false), {1080, 1920}, {10, 30}, {1070, 803}},
      {"too small: the smallest window", with(0, false), {300, 200}, {0, 0}, {320, 240}},
      {"--scale 2 whatever the desktop", with(2, false), {1366, 768}, {2, 25}, {1280, 960}},
      {"--scale 1", with(1, true), {3840, 2160}, {0, 0}, {640, 480}},
      {"whole scale that fits", with(0, true), {1920, 1080}, {2, 25}, {1280, 960}},
      {"whole scale, large desktop", with(0, true), {3840, 2160}, {0, 0}, {1920, 1440}},
      {"whole scale, laptop", with(0, true), {1366, 768}, {0, 0}, {640, 480}},
      {"whole scale, frame decides", with(0, true), {1920, 1440}, {0, 1}, {1280, 960}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::first_window_size(c.config, c.work, c.frame), c.expected) << c.what;
  }
}

}  // namespace
