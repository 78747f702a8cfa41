// --high-contrast as a reader with low vision sees it: every message box,
// question and notice, and the chart, measured on the screenshot the
// program would save (its PNG read back): each colour drawn on a box's face
// stands out from that face by at least 4.5:1, the WCAG ratio for text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gradebook/kit/settings.h"
#include "gradebook/shell/menubar.h"
#include "platform/files/dosfs.h"
#include "platform/frame/runtime.h"
#include "platform/picture/bitmap.h"
#include "platform/picture/png.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"
#include "tests/gradebook/keys.h"
#include "tests/support/screen_dump.h"

namespace gbtest {
namespace {

// The contrast ratio of two sRGB colours (0xRRGGBB), as WCAG 2 defines it.
double relative_luminance(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}
double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A region of a box: its face (the colour most of its pixels have) and what
// is drawn on it (every other colour of at least kInkPixels pixels).
constexpr int kInkPixels = 4;
constexpr double kTextContrast = 4.5;

// The active class "sinif" a screen needs: none, one without students, or
// three students (two with 73 in the first midterm, one with 40).
enum class Class { kNone, kEmpty, kThree };

// A screen of the table: the class it needs, the keys from the main menu
// that bring it up, the regions of its box that hold text (or the chart's
// lines) on one face, and whether some of them stand out by less than 4.5:1
// without high contrast.
struct Screen {
  const char* name;
  Class active;
  std::vector<Key> keys;
  std::vector<Box> regions;
  bool low_by_default = false;
};

constexpr Class kNone = Class::kNone, kClass = Class::kThree;
// Keys, then text typed byte by byte.
std::vector<Key> keys(std::vector<Key> first, const char* then = "") {
  for (const char* c = then; *c; ++c) first.push_back(ch(*c));
  return first;
}
const char kNewClass[] = "yeni\r";
const char kWeighted[] = "yeni\re30\r30\r40\r";

const Screen kScreens[] = {
    // The box of a class file that cannot be opened: red lines on white.
    {"OpenFailureBox", kNone, {F(2), kDown, kDown, kDown, kEnter}, {{90, 95, 540, 170}}},
    {"NewClassFailureBox", kNone, keys({F(1), kEnter}, "degisim\r"), {{90, 95, 540, 190}}},
    {"NoMatchNotice", kClass, keys({F(2), kRight, kEnter}, "ZEKI\r"), {{110, 130, 380, 155}}},
    {"DeleteNotFoundNotice",
     kClass,
     keys({F(2), kDown, kDown, kEnter}, "ZEKI\r\r\rx"),
     {{110, 145, 490, 162}}},
    {"DeleteEmptyNotice",
     kClass,
     keys({F(2), kDown, kDown, kEnter}, "\r\r\rx"),
     {{110, 60, 490, 75}}},
    {"EditNotFoundNotice",
     kClass,
     keys({F(2), kDown, kEnter}, "ZEKI\r\r\rx"),
     {{110, 145, 490, 162}}},
    {"EmptyClassNotice", Class::kEmpty, {F(3), kEnter}, {{110, 115, 490, 150}}},
    {"ListEnd", kClass, {F(3), kDown, kEnter}, {{176, 416, 304, 430}}},
    {"ChartNoData", kNone, {F(4), kEnter, ch(' ')}, {{110, 115, 590, 140}}},
    {"ChartQuestion", kClass, {F(4), kEnter, ch(' '), ch(' ')}, {{110, 140, 540, 165}}},
    {"NewClassWarning", kClass, keys({F(1), kEnter}, "sinif\r"), {{100, 135, 490, 245}}},
    {"NewClassConfirmation", kNone, keys({F(1), kEnter}, kNewClass), {{145, 176, 495, 189}}},
    {"FirstRecordsQuestion", kNone, keys({F(1), kEnter}, kWeighted), {{150, 135, 545, 170}}},
    {"FirstRecordsReminder",
     kNone,
     keys({F(1), kEnter}, "yeni\re30\r30\r40\r\r"),
     {{150, 135, 545, 170}}},
    {"WeightOverAHundred", kNone, keys({F(1), kEnter}, "yeni\re101\r"), {{140, 395, 500, 410}}},
    {"GradeWarning",
     kNone,
     keys({F(1), kEnter}, "yeni\re30\r30\r40\r\r ali\rveli\r101\r"),
     {{110, 425, 390, 435}},
     true},
    {"ActiveFileNotFound",
     kNone,
     keys({F(1), kDown, kEnter, ch(' ')}, "yok\r"),
     {{170, 355, 460, 375}, {110, 405, 540, 425}}},
    {"ActiveFileChosen",
     kClass,
     keys({F(1), kDown, kEnter, ch(' ')}, "sinif\r"),
     {{130, 355, 540, 375}}},
    {"AddChoice",
     kClass,
     keys({F(2), kDown, kDown, kDown, kEnter}, "ali\rveli\r1\r50\r60\r70\r"),
     {{330, 195, 560, 215}, {335, 255, 545, 275}}},
    {"ReportKey", kClass, {F(4), kEnter, ch(' '), ch(' '), ch('e')}, {{206, 414, 444, 430}}},
    // The chart: the vertical axis above the counts, the count 2 at (1, 178)
    // beside it, the horizontal axis between two bars.
    {"Chart",
     kClass,
     {F(4), kEnter, ch(' ')},
     {{6, 60, 14, 170}, {1, 176, 9, 186}, {300, 410, 400, 425}},
     true},
    // The explanation: the arrow heads, the axes, the green line, the
    // circles and pointers, on the work area's dark grey.
    {"ChartExplanation",
     kNone,
     {F(4), kEnter},
     {{94, 97, 106, 120},
      {275, 275, 286, 286},
      {120, 195, 170, 205},
      {70, 190, 100, 220},
      {120, 270, 170, 290},
      {200, 160, 240, 200}},
     true},
};

// The write that fails: the window only reads, so the add's write is refused.
const Screen kWriteFailure = {
    "WriteFailureBox",
    kClass,
    keys({F(2), kDown, kDown, kDown, kEnter}, "ali\rveli\r1\r50\r60\r70\r\r"),
    {{90, 95, 540, 150}}};

class HighContrastTest : public GradebookTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void TearDown() override {
    gb::high_contrast.clear();
    dos::refuse_writes(false);
    GradebookTest::TearDown();
  }

  // The screen at the end of the walk, as a screenshot: saved as the
  // program saves one, then read back from the PNG.
  gfx::Bitmap walk_to(const Screen& s, bool high = true) {
    if (high) gb::high_contrast = "1";
    if (s.active != Class::kNone) {
      const std::vector<Grades> three = {{73, 40, 90}, {73, 60, 80}, {40, 100, 70}};
      put_class(drive_, "sinif.dat", s.active == Class::kThree ? three : std::vector<Grades>{});
      write_weights(drive_, {weights(30, 30, 40, "sinif.dat")});
      make_active("sinif.dat");
    }
    for (const Key& k : s.keys) {
      backend_.wait(10000);
      k.extended ? backend_.ext(k.value) : backend_.key(k.value);
    }
    try {
      run_screens_from(gb::menuciz);
    } catch (const gb::Shutdown&) {
    }
    const std::filesystem::path shot =
        testsupport::output_dir() /
        ((high ? "high-contrast." : "usual-contrast.") + std::string(s.name) + ".png");
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(platform::save_png(platform::screen(), shot));
    std::optional<gfx::Bitmap> read = platform::load_png(shot);
    EXPECT_TRUE(read.has_value()) << shot;
    return read ? *read : gfx::Bitmap{};
  }
};

// Each colour on the region's face, with its ratio, and whether every one
// stands out by 4.5:1; a region with nothing on its face fails.
::testing::AssertionResult stands_out(const gfx::Bitmap& shot, const Box& r) {
  std::array<int, 16> seen{};
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) ++seen[shot.get(x, y) & 15];
  const int face = int(std::max_element(seen.begin(), seen.end()) - seen.begin());
  std::ostringstream out;
  out << "region (" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ") face " << face;
  bool ok = true, inked = false;
  for (int c = 0; c < 16; ++c) {
    if (c == face || seen[std::size_t(c)] < kInkPixels) continue;
    const double ratio = contrast(gfx::kPalette[std::size_t(c)], gfx::kPalette[std::size_t(face)]);
    out << ", colour " << c << " " << ratio << ":1";
    inked = true;
    ok = ok && ratio >= kTextContrast;
  }
  if (!inked) return ::testing::AssertionFailure() << out.str() << ": nothing drawn on it";
  return ok ? ::testing::AssertionSuccess() << out.str()
            : ::testing::AssertionFailure() << out.str();
}

TEST_P(HighContrastTest, EveryColourOnTheBoxStandsOutFromItsFace) {
  const gfx::Bitmap shot = walk_to(GetParam());
  for (const Box& r : GetParam().regions) EXPECT_TRUE(stands_out(shot, r));
}

INSTANTIATE_TEST_SUITE_P(Screens, HighContrastTest, ::testing::ValuesIn(kScreens),
                         [](const auto& c) { return std::string(c.param.name); });

// The measure can fail: the screens that needed a change fail it without
// high contrast (black on red is 2.7:1, blue on black 1.6:1).
TEST_F(HighContrastTest, WithoutItTheScreensThatNeededItFail) {
  for (const Screen& s : kScreens) {
    if (!s.low_by_default) continue;
    SCOPED_TRACE(s.name);
    restart();
    const gfx::Bitmap shot = walk_to(s, false);
    bool all = true;
    for (const Box& r : s.regions) all = stands_out(shot, r) && all;
    EXPECT_FALSE(all);
  }
}

// The big exclamation mark under a message box, a drawing rather than a
// text: WCAG asks 3:1 of it against the work area around it (red on dark
// grey is 1.0:1).
TEST_F(HighContrastTest, TheExclamationMarkStandsOutFromTheWorkArea) {
  for (const bool high : {false, true}) {
    SCOPED_TRACE(high ? "high contrast" : "default");
    restart();
    const gfx::Bitmap shot = walk_to(kScreens[0], high);
    const double ratio =
        contrast(gfx::kPalette[shot.get(310, 300)], gfx::kPalette[shot.get(290, 300)]);
    if (high) {
      EXPECT_GE(ratio, 3.0);
    } else {
      EXPECT_LT(ratio, 3.0);
    }
  }
}

TEST_F(HighContrastTest, TheWriteFailureBoxStandsOut) {
  dos::refuse_writes(true);
  const gfx::Bitmap shot = walk_to(kWriteFailure);
  for (const Box& r : kWriteFailure.regions) EXPECT_TRUE(stands_out(shot, r));
}

}  // namespace
}  // namespace gbtest
