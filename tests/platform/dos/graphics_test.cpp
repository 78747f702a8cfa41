// The graphics calls by the programs' names, on the running platform with
// the scripted back end.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"
#include "tests/support/runtime_fixture.h"

namespace {

using testsupport::RuntimeTest;

// Both helpers scan the whole screen, so a check made with them also catches a pixel drawn where
// none belongs, which a look at a few chosen points would miss.
class GraphicsTest : public RuntimeTest {
 protected:
  static int count(int colour) {
    int n = 0;
    for (int y = 0; y < gfx::kHeight; ++y)
      for (int x = 0; x < gfx::kWidth; ++x) n += pixel(x, y) == colour;
    return n;
  }
  // The two pointers select the vector's range constructor, which copies one byte per pixel. The
  // result is a snapshot that later drawing cannot change, so two of them can be compared with ==.
  static std::vector<std::uint8_t> all() {
    const std::uint8_t* d = platform::screen().data();
    return {d, d + gfx::kWidth * gfx::kHeight};
  }
};

TEST_F(GraphicsTest, InitgraphOpensDisplayWithDefaults) {
  // Colour, fill, text style and one pixel are set away from their defaults first; otherwise the
  // checks below would pass even if initgraph reset nothing.
  platform::painter().set_color(3);
  platform::painter().set_fill(4);
  platform::painter().set_text_style({gfx::kGothicFont, 1, 7});
  bgi::putpixel(5, 5, 9);
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(&driver, &mode, "c:\\tc\\bgi");
  EXPECT_EQ(bgi::graphresult(), bgi::grOk);
  EXPECT_TRUE(backend.is_open());
  EXPECT_EQ(driver, 9);  // VGA
  EXPECT_EQ(mode, 2);    // 640x480 16 colours
  EXPECT_EQ(count(0), gfx::kWidth * gfx::kHeight) << "screen cleared";
  EXPECT_EQ(bgi::getcolor(), 15);
  // bar includes both corners, so (9, 9) is the last pixel of the square.
  bgi::bar(0, 0, 9, 9);
  EXPECT_EQ(pixel(9, 9), 15) << "solid fill in 15";
  EXPECT_EQ(bgi::textwidth("abc"), 24) << "default font, size 0";
  const gfx::TextStyle style = platform::painter().text_style();
  EXPECT_EQ((std::array{style.font, style.direction, style.size}), (std::array{0, 0, 0}));
  bgi::closegraph();
  EXPECT_FALSE(backend.is_open());
}

TEST_F(GraphicsTest, InitgraphFailureReportedOnceWithReason) {
  backend.set_open_failure("DISPLAY is not set");
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(&driver, &mode, "c:\\tc\\bgi");
  EXPECT_FALSE(backend.is_open());
  // Reading the result also resets it to grOk, so the code is kept in a variable for the message
  // lookup further down.
  const int code = bgi::graphresult();
  EXPECT_EQ(code, bgi::grNotDetected);
  EXPECT_EQ(bgi::graphresult(), bgi::grOk) << "the result is read once";
  const std::string message = bgi::grapherrormsg(code);
  EXPECT_NE(message.find("not detected"), std::string::npos) << message;
  EXPECT_NE(message.find("DISPLAY is not set"), std::string::npos) << message;
  EXPECT_NE(std::string(bgi::grapherrormsg(bgi::grOk)), message);
}

TEST_F(GraphicsTest, ClearDeviceAndPixels) {
  open_graphics();
  bgi::putpixel(639, 479, 12);
  bgi::putpixel(640, 10, 12);  // off screen: dropped
  EXPECT_EQ(bgi::getpixel(639, 479), 12);
  EXPECT_EQ(bgi::getpixel(-1, 0), 0);
  // A count of one shows that x = 640 was not wrapped either: in a row-by-row buffer it would land
  // on (0, 11).
  EXPECT_EQ(count(12), 1);
  bgi::cleardevice();
  EXPECT_EQ(count(0), gfx::kWidth * gfx::kHeight);
}

TEST_F(GraphicsTest, LinetoGoesOnFromCurrentPosition) {
  open_graphics();
  bgi::setcolor(2);
  bgi::moveto(10, 10);
  bgi::lineto(20, 10);
  bgi::lineto(20, 20);
  // The first line covers x 10 to 20, 11 pixels; the second adds y 11 to 20, 10 more, since the
  // corner (20, 10) is shared.
  EXPECT_EQ(count(2), 11 + 10);
  EXPECT_EQ(pixel(10, 10), 2);
  EXPECT_EQ(pixel(20, 20), 2);
  // A second line that started again from (10, 10) would be the diagonal through this point.
  EXPECT_EQ(pixel(15, 15), 0);
}

// Only the solid fill is drawn; the empty pattern fills with background.
TEST_F(GraphicsTest, FillStyles) {
  open_graphics();
  struct Case {
    int pattern, colour, drawn;
  };
  for (const Case c : {Case{bgi::SOLID_FILL, 5, 5}, Case{0, 5, 0}, Case{11, 3, 3}}) {
    // The square is painted 9 before each case, so the 0 expected of pattern 0 must have been
    // drawn and cannot be an untouched screen.
    bgi::setfillstyle(bgi::SOLID_FILL, 9);
    bgi::bar(0, 0, 4, 4);
    bgi::setfillstyle(c.pattern, c.colour);
    bgi::bar(0, 0, 4, 4);
    EXPECT_EQ(pixel(2, 2), c.drawn) << "pattern " << c.pattern;
  }
}

// The demo's pawn, drawn as the demo draws it: head and body filled, base a
// filled half disc.
TEST_F(GraphicsTest, PawnDrawing) {
  open_graphics();
  // With m = 505 the head spans y 82 to 88, the body 88 to 98 and the base 99 to 110, so the
  // centre column has no gap from y1 + 12 to y1 + 40.
  const int x1 = 480, y1 = 70, m = x1 + 25;
  bgi::setcolor(15);
  bgi::setfillstyle(bgi::SOLID_FILL, 15);
  bgi::circle(m, y1 + 15, 3);
  bgi::ellipse(m, y1 + 23, 0, 360, 7, 5);
  bgi::sector(m, y1 + 40, 0, 180, 11, 11);
  // The seeds (505, 84) and (505, 96) lie inside the two outlines, and colour 15 is the border
  // that stops the fill. The outlines must therefore be drawn first; the box check below catches a
  // fill that runs out.
  bgi::floodfill(m, y1 + 14, 15);
  bgi::floodfill(m, y1 + 26, 15);
  for (int y = y1 + 12; y <= y1 + 40; ++y) EXPECT_EQ(pixel(m, y), 15) << "centre column " << y;
  EXPECT_EQ(pixel(m, y1 + 41), 0);
  EXPECT_EQ(pixel(m - 11, y1 + 40), 15);
  EXPECT_EQ(pixel(m - 11, y1 + 29), 0);
  int lit = 0;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      if (pixel(x, y)) {
        ++lit;
        // ASSERT ends the test at the first stray pixel instead of printing a message for each one
        // of a flooded screen.
        ASSERT_TRUE(x >= m - 11 && x <= m + 11 && y >= y1 + 12 && y <= y1 + 40) << x << "," << y;
      }
  EXPECT_GT(lit, 200);
}

TEST_F(GraphicsTest, FillpolyTakesPairsOfInts) {
  open_graphics();
  bgi::setcolor(15);
  bgi::setfillstyle(bgi::SOLID_FILL, 15);
  const int x = 100, y = 100;
  // The call counts six points, so the seventh pair, a return to the start, is not among them. The
  // point (102, 103) comes before and after (105, 107), which makes a spike without area: its tip
  // is lit by the outline, not by the fill.
  const int ply[] = {x, y, x, y + 6, x + 2, y + 3, x + 5, y + 7, x + 2, y + 3, x + 6, y + 3, x, y};
  bgi::fillpoly(6, ply);
  EXPECT_EQ(pixel(x, y), 15);
  EXPECT_EQ(pixel(x + 5, y + 7), 15);
  EXPECT_EQ(pixel(x + 6, y + 3), 15);
  int outside = 0;
  for (int yy = 0; yy < gfx::kHeight; ++yy)
    for (int xx = 0; xx < gfx::kWidth; ++xx)
      outside += pixel(xx, yy) && !(xx >= x && xx <= x + 6 && yy >= y && yy <= y + 7);
  EXPECT_EQ(outside, 0);
}

// The demo's drag: the square's image put by exclusive-or and put again.
TEST_F(GraphicsTest, ImagesCopyAndXor) {
  open_graphics();
  bgi::setfillstyle(bgi::SOLID_FILL, 4);
  bgi::bar(485, 75, 525, 115);
  bgi::setcolor(14);
  bgi::line(485, 75, 525, 115);
  // Both edges count, so the side is 525 - 485 + 1 = 41 pixels; the image takes four bytes besides
  // one byte per pixel, 1685 in all.
  const unsigned size = bgi::imagesize(485, 75, 525, 115);
  EXPECT_EQ(size, 4u + 41 * 41);
  std::vector<std::uint8_t> haf(size);
  bgi::getimage(485, 75, 525, 115, haf.data());
  const auto before = all();
  // On the black background 0 ^ 14 gives 14, and the second put gives 14 ^ 14 = 0, which brings
  // the old screen back.
  bgi::putimage(300, 300, haf.data(), bgi::XOR_PUT);
  EXPECT_EQ(pixel(300, 300), 14);
  bgi::putimage(300, 300, haf.data(), bgi::XOR_PUT);
  EXPECT_EQ(all(), before);
  // Copying twice must leave the image in place, where exclusive-or would have erased it. The
  // pixel right of the corner is off the diagonal line, so it keeps the fill colour 4.
  bgi::putimage(10, 10, haf.data(), bgi::COPY_PUT);
  bgi::putimage(10, 10, haf.data(), bgi::COPY_PUT);
  EXPECT_EQ(pixel(10, 10), 14);
  EXPECT_EQ(pixel(11, 10), 4);
}

TEST_F(GraphicsTest, TextThroughTheWrappers) {
  open_graphics();
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
  const int w4 = bgi::textwidth("Orvek");
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 7);
  EXPECT_GT(bgi::textwidth("Orvek"), w4);
  EXPECT_GT(bgi::textheight("Orvek"), 0);
  bgi::setcolor(15);
  bgi::outtextxy(205, 105, "Orvek");
  EXPECT_GT(count(15), 0);
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  EXPECT_EQ(bgi::textheight("x"), 8);
}

}  // namespace
