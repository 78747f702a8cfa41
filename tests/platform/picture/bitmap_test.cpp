// The screen's dirty rectangle: what changed since the last present, and
// nothing that did not.
#include <gtest/gtest.h>

#include <vector>

#include "platform/frame/runtime.h"
#include "platform/picture/bitmap.h"
#include "platform/picture/painter.h"
#include "tests/support/runtime_fixture.h"

namespace {

using gfx::Bitmap;
using gfx::Dirty;

TEST(Dirty, StartsEmptyAndGrowsToHoldEveryChange) {
  Bitmap b;
  EXPECT_TRUE(b.dirty().empty());
  b.set(10, 20, 3);
  EXPECT_EQ(b.dirty(), (Dirty{10, 20, 10, 20}));
  b.set(5, 30, 4);
  b.set(12, 25, 1);
  EXPECT_EQ(b.dirty(), (Dirty{5, 20, 12, 30}));
  EXPECT_EQ(b.dirty().width(), 8);
  EXPECT_EQ(b.dirty().height(), 11);
  b.clear_dirty();
  EXPECT_TRUE(b.dirty().empty());
  EXPECT_EQ(b.get(5, 30), 4);
}

// Redrawing what is there already (the opening screen's letters every
// pass, a pointer drawn where it is) is no change at all.
TEST(Dirty, AWriteOfTheSameValueChangesNothing) {
  Bitmap b;
  b.set(1, 1, 7);
  b.fill_span(50, 0, 639, 2);
  const std::uint8_t row[4] = {9, 9, 9, 9};
  b.write_span(60, 100, row, 4);
  b.clear_dirty();
  const auto generation = b.generation();
  b.set(1, 1, 7);
  b.set(1, 1, 7 | 16);  // only the low four bits are a colour
  b.set(2, 2, 0);
  b.fill_span(50, 0, 639, 2);
  b.fill_span(50, 639, 0, 2);
  b.write_span(60, 100, row, 4);
  b.fill(0);  // everything already 0 but the lines drawn above
  EXPECT_EQ(b.dirty(), (Dirty{0, 1, 639, 60}));
  EXPECT_GT(b.generation(), generation);
  b.clear_dirty();
  const auto after_fill = b.generation();
  b.fill(0);
  b.set(3, 3, 0);
  EXPECT_TRUE(b.dirty().empty());
  EXPECT_EQ(b.generation(), after_fill);
}

// Only the pixels that really changed, within the screen.
TEST(Dirty, ClippedWritesMarkOnlyWhatChangedOnScreen) {
  struct Case {
    const char* name;
    void (*write)(Bitmap&);
    Dirty expected;
  };
  const Case cases[] = {
      {"pixel off screen", [](Bitmap& b) { b.set(-1, 5, 3), b.set(640, 5, 3), b.set(5, 480, 3); },
       Dirty{}},
      {"span past both edges", [](Bitmap& b) { b.fill_span(7, -20, 700, 5); }, {0, 7, 639, 7}},
      {"span off screen",
       [](Bitmap& b) { b.fill_span(480, 0, 10, 5), b.fill_span(5, 640, 650, 5); }, Dirty{}},
      {"span whose ends are already right",
       [](Bitmap& b) {
         b.fill_span(9, 0, 99, 5);
         b.set(40, 9, 0);
         b.set(60, 9, 0);
         b.clear_dirty();
         b.fill_span(9, 0, 99, 5);
       },
       {40, 9, 60, 9}},
      {"image row past the left edge",
       [](Bitmap& b) {
         const std::uint8_t src[6] = {1, 2, 3, 0, 0, 6};
         b.write_span(3, -2, src, 6);  // 3, 0, 0, 6 land at x 0..3
       },
       {0, 3, 3, 3}},
      {"image row past the right edge",
       [](Bitmap& b) {
         const std::uint8_t src[4] = {4, 4, 4, 4};
         b.write_span(3, 638, src, 4);
       },
       {638, 3, 639, 3}},
  };
  for (const Case& c : cases) {
    Bitmap b;
    c.write(b);
    EXPECT_EQ(b.dirty(), c.expected) << c.name;
  }
}

TEST(Dirty, TouchAndAFullClearRepaintEverything) {
  Bitmap b;
  b.touch();
  EXPECT_EQ(b.dirty(), (Dirty{0, 0, 639, 479}));
  b.clear_dirty();
  b.set(0, 0, 1);
  b.set(639, 479, 1);
  b.clear_dirty();
  b.fill(0);
  EXPECT_EQ(b.dirty(), (Dirty{0, 0, 639, 479}));
  b.clear_dirty();
  b.fill(14);
  EXPECT_EQ(b.dirty(), (Dirty{0, 0, 639, 479}));
}

class DirtyRuntimeTest : public testsupport::RuntimeTest {};

// The painter's operations mark what they drew; an exclusive-or image drawn
// twice changes its pixels twice, a copy put back over itself not at all.
TEST_F(DirtyRuntimeTest, PainterOperationsMarkWhatTheyDraw) {
  gfx::Painter& p = platform::painter();
  gfx::Bitmap& s = platform::screen();
  p.set_fill(4);
  p.bar({100, 50, 200, 80});
  EXPECT_EQ(s.dirty(), (Dirty{100, 50, 200, 80}));
  s.clear_dirty();
  p.bar({100, 50, 200, 80});
  EXPECT_TRUE(s.dirty().empty()) << "the same bar again";
  std::vector<std::uint8_t> image(p.image_size({90, 40, 110, 60}));
  p.get_image({90, 40, 110, 60}, image.data());
  p.put_image({90, 40}, image.data(), gfx::Op::Copy);
  EXPECT_TRUE(s.dirty().empty()) << "an image put back where it came from";
  p.put_image({620, 460}, image.data(), gfx::Op::Xor);
  EXPECT_EQ(s.dirty(), (Dirty{630, 470, 639, 479}));
  s.clear_dirty();
  p.clear();
  EXPECT_EQ(s.dirty(), (Dirty{100, 50, 639, 479}));
}

// The runtime hands the back end the rectangle and starts a new one.
TEST_F(DirtyRuntimeTest, APresentTakesTheRectangle) {
  platform::screen().set(30, 40, 2);
  platform::screen().set(35, 41, 2);
  platform::present();
  EXPECT_EQ(backend.last_dirty(), (Dirty{30, 40, 35, 41}));
  EXPECT_TRUE(platform::screen().dirty().empty());
  const int frames = backend.frames();
  platform::screen().set(30, 40, 2);
  platform::present();
  EXPECT_EQ(backend.frames(), frames) << "nothing changed, nothing presented";
}

}  // namespace
