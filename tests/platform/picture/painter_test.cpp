// Pixel-exact checks of the painter's primitives on a fresh screen.
#include "platform/picture/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace gfx {
namespace {

// The static local is built on the first call and then reused, so the fonts are loaded once per
// process and each painter here shares the same const set.
const FontSet& fonts() {
  static const FontSet set = load_fonts(FontPaths{});
  return set;
}

// Starts inverted, with the minimum corner past the screen's far edges and the maximum at -1, so
// the first pixel fed through min and max sets all four sides. A box that got no pixel keeps x2 at
// -1, which is what empty() looks for.
struct Box {
  int x1 = kWidth, y1 = kHeight, x2 = -1, y2 = -1;
  bool empty() const { return x2 < 0; }
};

// googletest builds a new fixture object for each test, so drawings do not carry over from one to
// the next. The helpers treat colour 0 as background: something drawn in 0 on a blank screen is
// invisible to lit(), lit_box() and lit_in().
class PainterTest : public ::testing::Test {
 protected:
  // Must stay declared before p: members are initialised in declaration order, and p is built from
  // this bitmap.
  Bitmap screen;
  Painter p{screen, fonts()};

  int count(int c) const { return count_in({0, 0, kWidth - 1, kHeight - 1}, c); }
  // Both corners are inclusive and must be ordered, x1 <= x2 and y1 <= y2. With swapped corners
  // the loops do not run and the count is 0, so a caller that draws from reversed corners has to
  // pass the sorted ones here.
  int count_in(Rect r, int c) const {
    int n = 0;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) n += screen.get(x, y) == c;
    return n;
  }
  // Taken as the complement of the background count, so it covers all colours other than 0 at
  // once.
  int lit() const { return kWidth * kHeight - count(0); }
  // Bounding box of every pixel that is not colour 0.
  Box lit_box() const {
    Box b;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (screen.get(x, y) != 0) {
          b.x1 = std::min(b.x1, x);
          b.y1 = std::min(b.y1, y);
          b.x2 = std::max(b.x2, x);
          b.y2 = std::max(b.y2, y);
        }
    return b;
  }
  // Tests compare this with lit(): the two are equal only when no lit pixel lies outside r. Like
  // count_in, it needs ordered corners; {20, 10, 50, 40} has an area of 31 * 31 = 961.
  int lit_in(Rect r) const {
    const int area = (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
    return area - count_in(r, 0);
  }
};

// ---- Lines ----

struct LineCase {
  Point a, b;
};

class LineOctants : public PainterTest, public ::testing::WithParamInterface<LineCase> {};

// Every octant, both axes and a single point: both endpoints drawn, one
// pixel per step of the major axis, each within half a pixel of the ideal
// line, nothing outside the line's box.
TEST_P(LineOctants, BresenhamPixels) {
  const auto [a, b] = GetParam();
  p.set_color(12);
  p.line(a, b);
  EXPECT_EQ(screen.get(a.x, a.y), 12);
  EXPECT_EQ(screen.get(b.x, b.y), 12);
  // A tie, as in {5, 5} to {25, 25}, counts as x-major. Either choice would do there, since such a
  // line advances one pixel on both axes at each step.
  const bool x_major = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
  const int major0 = x_major ? a.x : a.y, major1 = x_major ? b.x : b.y;
  const int minor0 = x_major ? a.y : a.x, minor1 = x_major ? b.y : b.x;
  std::map<int, int> per_step;  // pixels on each column (row) of the major axis
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (screen.get(x, y) != 12) continue;
      const int major = x_major ? x : y, minor = x_major ? y : x;
      // Position along the line, from 0 at a to 1 at b. It also works for lines drawn right to
      // left or upwards, where numerator and denominator are both negative. The single-point case
      // has no length, so 0 avoids dividing by zero.
      const double t = major1 == major0 ? 0 : double(major - major0) / (major1 - major0);
      EXPECT_GE(t, 0);
      EXPECT_LE(t, 1);
      // From {100, 100} to {140, 110}, column 102 has t = 0.05 and an ideal y of 100.5, so both
      // 100 and 101 are half a pixel away and either is accepted. The 1e-9 keeps rounding in the
      // double arithmetic from failing such ties.
      EXPECT_LE(std::abs(minor - (minor0 + t * (minor1 - minor0))), 0.5 + 1e-9)
          << "at " << x << "," << y;
      ++per_step[major];
    }
  // The number of distinct steps rules out gaps and the check after it rules out doubled pixels. A
  // line from x = 100 to 140 must touch 41 columns, once each.
  EXPECT_EQ(per_step.size(), std::size_t(std::abs(major1 - major0) + 1));
  for (auto [major, n] : per_step) EXPECT_EQ(n, 1) << "at " << major;
}

// The first eight cases go round the octants. After them come a horizontal line, a vertical one
// drawn upwards, a single point, a line from corner to corner of the screen and an exact 45 degree
// line.
INSTANTIATE_TEST_SUITE_P(
    Octants, LineOctants,
    ::testing::Values(LineCase{{100, 100}, {140, 110}}, LineCase{{100, 100}, {110, 140}},
                      LineCase{{100, 100}, {90, 140}}, LineCase{{100, 100}, {60, 110}},
                      LineCase{{100, 100}, {60, 90}}, LineCase{{100, 100}, {90, 60}},
                      LineCase{{100, 100}, {110, 60}}, LineCase{{100, 100}, {140, 90}},
                      LineCase{{10, 20}, {30, 20}}, LineCase{{10, 20}, {10, 5}},
                      LineCase{{7, 7}, {7, 7}}, LineCase{{0, 0}, {639, 479}},
                      LineCase{{5, 5}, {25, 25}}));

// ---- Rectangles and bars ----

TEST_F(PainterTest, RectangleIsOutlineOnlyWithInclusiveCorners) {
  p.set_color(9);
  p.rectangle({50, 40, 20, 10});  // corners given right-to-left, bottom-to-top
  for (Point c : {Point{20, 10}, Point{50, 10}, Point{20, 40}, Point{50, 40}})
    EXPECT_EQ(screen.get(c.x, c.y), 9) << c.x << "," << c.y;
  // The sorted corners are (20, 10) and (50, 40), so each side is 31 pixels long. The two vertical
  // sides add only 29 each because their end pixels are already counted in the horizontal ones: 62
  // + 58 = 120.
  EXPECT_EQ(count(9), 2 * 31 + 2 * 29);
  EXPECT_EQ(count_in({21, 11, 49, 39}, 0), 29 * 29);
  EXPECT_EQ(lit_in({20, 10, 50, 40}), lit());
}

TEST_F(PainterTest, BarIsFilledWithFillColourWithoutOutline) {
  p.set_color(15);
  p.set_fill(3);
  // Corners are reversed on both axes. x runs from 10 to 30 and y from 5 to 25, both inclusive,
  // which gives 21 * 21 = 441 pixels.
  p.bar({30, 25, 10, 5});
  EXPECT_EQ(count_in({10, 5, 30, 25}, 3), 21 * 21);
  // The drawing colour is set to 15 only so that an outline, if bar drew one, would show up here.
  EXPECT_EQ(count(15), 0);
  EXPECT_EQ(lit(), 21 * 21);
}

TEST_F(PainterTest, Bar3dFrontSideAndTop) {
  p.set_color(1);
  p.set_fill(14);
  const Rect r{100, 200, 120, 260};
  const int d = 10;
  p.bar3d(r, d, true);
  // The outline takes the outermost pixel on each side of the 21 by 61 face, which leaves 19 by 59
  // for the fill.
  EXPECT_EQ(count_in({101, 201, 119, 259}, 14), 19 * 59) << "front face filled";
  EXPECT_EQ(count_in({100, 200, 120, 200}, 1), 21) << "front face outlined";
  EXPECT_EQ(count_in({100, 260, 120, 260}, 1), 21);
  EXPECT_EQ(count_in({100, 200, 100, 260}, 1), 61);
  // The depth edges climb one pixel up for each pixel to the right. k includes both ends, so the
  // corners shared with the front face (k = 0) and with the back edges (k = d) are checked too.
  for (int k = 0; k <= d; ++k) {
    EXPECT_EQ(screen.get(r.x2 + k, r.y1 - k), 1) << "upper side edge " << k;
    EXPECT_EQ(screen.get(r.x2 + k, r.y2 - k), 1) << "lower side edge " << k;
    EXPECT_EQ(screen.get(r.x1 + k, r.y1 - k), 1) << "top face edge " << k;
  }
  // The back edge is the front's right side moved by (d, -d): column 130 from y = 190 to 250, 61
  // pixels.
  EXPECT_EQ(count_in({r.x2 + d, r.y1 - d, r.x2 + d, r.y2 - d}, 1), r.y2 - r.y1 + 1) << "back edge";
  EXPECT_EQ(count_in({r.x1 + d, r.y1 - d, r.x2 + d, r.y1 - d}, 1), r.x2 - r.x1 + 1) << "top edge";
  // Looks for the fill colour only, because the slanted outline edges also pass through this box.
  // The check on the side face just below works the same way.
  EXPECT_EQ(count_in({r.x1 + d + 1, r.y1 - d + 1, r.x2 + d - 1, r.y1 - 1}, 14), 0)
      << "top face not filled";
  EXPECT_EQ(count_in({r.x2 + 1, r.y1, r.x2 + d - 1, r.y2 - d - 1}, 14), 0) << "side not filled";
  EXPECT_EQ(lit_in({r.x1, r.y1 - d, r.x2 + d, r.y2}), lit());
}

TEST_F(PainterTest, Bar3dWithoutTopLeavesTopFaceOut) {
  p.set_color(1);
  p.bar3d({100, 200, 120, 260}, 10, false);
  // The side's upper edge runs from (120, 200) to (130, 190). The box stops at x = 129 and y =
  // 199, which drops both ends of that edge and the back column at x = 130, so the steps k = 1 to
  // 9 remain.
  EXPECT_EQ(count_in({100, 190, 129, 199}, 1), 9) << "only the side's diagonal above the front";
  // This point is the front's top left corner moved by (10, -10), where the top face's back edge
  // would begin.
  EXPECT_EQ(screen.get(110, 190), 0);
}

// The About screen's columns: a bar of zero width is a one-pixel column in
// the outline colour with its side lines.
TEST_F(PainterTest, ZeroWidthBar3dIsAColumn) {
  p.set_color(1);
  p.set_fill(14);
  p.bar3d({255, 200, 255, 300}, 100, true);
  // With x1 equal to x2, the left and right outlines fall on one column, which covers y = 200 to
  // 300 inclusive, 101 pixels.
  EXPECT_EQ(count_in({255, 200, 255, 300}, 1), 101);
  EXPECT_EQ(count(14), 0) << "the outline covers the whole face";
  // The back edge is the column moved by the depth of 100, to x = 355 and y = 100 to 200. These
  // two points are its ends, and the count that follows covers the pixels between them.
  EXPECT_EQ(screen.get(355, 100), 1);
  EXPECT_EQ(screen.get(355, 200), 1);
  EXPECT_EQ(count_in({355, 100, 355, 200}, 1), 101);
}

// ---- Clipping ----

struct ClipCase {
  const char* what;
  Rect r;
  int visible;  // pixels left on screen
};

class Clipping : public PainterTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, BarKeepsOnlyOnScreenPart) {
  // No drawing colour is needed, since bar uses only the fill colour.
  p.set_fill(5);
  p.bar(GetParam().r);
  EXPECT_EQ(count(5), GetParam().visible) << GetParam().what;
}

// Columns 600 to 639 and rows 400 to 479 remain of the first bar, 40 * 80. The negative corner
// keeps 0 to 5 on each axis, 6 * 6. The last two lie wholly past an edge and must leave no pixel,
// not even on the border row or column.
INSTANTIATE_TEST_SUITE_P(
    Corners, Clipping,
    ::testing::Values(ClipCase{"right and bottom beyond", {600, 400, 650, 480}, 40 * 80},
                      ClipCase{"whole screen and more", {0, 0, 640, 480}, kWidth* kHeight},
                      ClipCase{"negative corner", {-10, -10, 5, 5}, 6 * 6},
                      ClipCase{"fully outside", {641, 0, 700, 100}, 0},
                      ClipCase{"fully above", {0, -50, 100, -1}, 0}));

TEST_F(PainterTest, OutlinesClipAtScreenEdges) {
  p.set_color(15);
  p.rectangle({0, 0, 640, 480});  // the right and bottom edges lie off screen
  // Only the top row and the left column are on screen, and they share the pixel at (0, 0): 640 +
  // 480 - 1 = 1119.
  EXPECT_EQ(count(15), kWidth + kHeight - 1);
  EXPECT_EQ(screen.get(639, 0), 15);
  EXPECT_EQ(screen.get(0, 479), 15);
  // The right side is at x = 640 and the bottom at y = 480, so clipping must drop them rather than
  // pull them in to the last column and row.
  EXPECT_EQ(screen.get(639, 479), 0);

  Bitmap other;
  Painter q(other, fonts());
  q.set_color(2);
  // Both ends are off screen. The visible part has to keep the slope of the whole line: moving
  // each end to the nearest screen pixel separately would bend it away from the pixels (k, k).
  q.line({-50, -50}, {700, 700});
  for (int k = 0; k < kHeight; ++k) EXPECT_EQ(other.get(k, k), 2);
}

TEST_F(PainterTest, ShapesPartlyOffScreenDrawTheirVisiblePart) {
  p.set_color(15);
  p.set_fill(4);
  p.sector({5, 5}, 0, 360, 30, 20);
  const Point tri[] = {{600, 440}, {700, 470}, {620, 520}};
  p.fill_poly(tri);
  p.bar3d({620, 10, 650, 30}, 10, true);
  p.ellipse_arc({635, 475}, 0, 360, 20, 20);
  // The circle is centred at x = 635 with radius 20, so its leftmost pixel is at 615 although most
  // of its right half is cut off.
  EXPECT_EQ(screen.get(615, 475), 15) << "circle's left point";
  // The screen corner is (-5, -5) from the sector's centre, well inside radii of 30 and 20.
  EXPECT_EQ(screen.get(0, 0), 4) << "sector filled up to the corner";
  // At x = 639 the triangle's upper edge is near y = 452 and its lower edge near y = 508, so y =
  // 460 is interior even though the right-hand vertex is off screen.
  EXPECT_EQ(screen.get(639, 460), 4) << "polygon filled to the edge";
  EXPECT_EQ(screen.get(639, 10), 15) << "bar3d top edge";
}

// ---- Circles and ellipses ----

struct Radii {
  int rx, ry;
};

class ClosedOutline : public PainterTest, public ::testing::WithParamInterface<Radii> {};

// Outline exactly reaching its radii, symmetric, and closed: a 4-connected
// fill from the centre stays inside.
TEST_P(ClosedOutline, FloodInsideDoesNotLeak) {
  const auto [rx, ry] = GetParam();
  const Point c{320, 240};
  p.set_color(15);
  p.ellipse_arc(c, 0, 360, rx, ry);
  const Box b = lit_box();
  EXPECT_EQ(b.x1, c.x - rx);
  EXPECT_EQ(b.x2, c.x + rx);
  EXPECT_EQ(b.y1, c.y - ry);
  EXPECT_EQ(b.y2, c.y + ry);
  for (Point q :
       {Point{c.x - rx, c.y}, Point{c.x + rx, c.y}, Point{c.x, c.y - ry}, Point{c.x, c.y + ry}})
    EXPECT_EQ(screen.get(q.x, q.y), 15) << q.x << "," << q.y;
  // Each pixel is compared with its mirror image about the centre. For a radius of 3 about x =
  // 320, column 317 must match 323. The asserts stop at the first mismatch, which avoids a report
  // for each pixel of a large shape.
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) {
      const int v = screen.get(x, y);
      ASSERT_EQ(v, screen.get(2 * c.x - x, y)) << "left/right " << x << "," << y;
      ASSERT_EQ(v, screen.get(x, 2 * c.y - y)) << "up/down " << x << "," << y;
      // Swapping the x and y offsets maps a circle onto itself but not an ellipse with unequal
      // radii.
      if (rx == ry) {
        ASSERT_EQ(v, screen.get(c.x + (y - c.y), c.y + (x - c.x))) << "diagonal";
      }
    }
  // Counted before the fill, so that the next check shows the flood stopped at the border colour
  // without painting over it.
  const int outline = count(15);
  p.set_fill(4);
  p.flood_fill(c, 15);
  EXPECT_EQ(count(15), outline);
  EXPECT_EQ(lit_in({b.x1, b.y1, b.x2, b.y2}), lit()) << "fill leaked out";
  // Tiny outlines may leave no interior. With {0, 0} the four extreme points checked above are all
  // the centre itself, so the flood starts on a border pixel and there is nothing to fill.
  if (rx >= 2 && ry >= 2) {
    EXPECT_GT(count(4), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClosedOutline,
                         ::testing::Values(Radii{3, 3}, Radii{1, 1}, Radii{10, 10}, Radii{15, 15},
                                           Radii{40, 40}, Radii{7, 5}, Radii{11, 11}, Radii{50, 3},
                                           Radii{3, 50}, Radii{1, 10}, Radii{10, 1},
                                           Radii{200, 120}, Radii{0, 0}));

TEST_F(PainterTest, PawnHeadIsTheRadiusThreeCircle) {
  // The head of the demo's pawn: radius 3 reaches 3 pixels each way.
  p.set_color(15);
  p.ellipse_arc({505, 85}, 0, 360, 3, 3);
  const Box b = lit_box();
  EXPECT_EQ((std::array{b.x1, b.y1, b.x2, b.y2}), (std::array{502, 82, 508, 88}));
  p.set_fill(15);
  // Fill and border are the same colour here, so filled pixels look like border to the flood. It
  // starts one pixel above the centre, and the centre being lit shows that it spread.
  p.flood_fill({505, 84}, 15);
  EXPECT_EQ(screen.get(505, 85), 15);
  EXPECT_EQ(screen.get(502, 82), 0) << "corner stays outside the disc";
}

// Offsets follow the screen, where y grows downwards: {0, -20} is the top of the arc, at 90
// degrees, and {0, 20} the bottom, at 270.
struct ArcCase {
  int start, end;
  Rect quadrants;           // the offsets, relative to the centre, the arc may cover
  std::vector<Point> must;  // offsets drawn
};

class Arcs : public PainterTest, public ::testing::WithParamInterface<ArcCase> {};

// 0 degrees is 3 o'clock and angles go counter-clockwise as seen, 90 up.
TEST_P(Arcs, CoverTheirAnglesOnly) {
  const ArcCase& a = GetParam();
  const Point c{300, 200};
  p.set_color(7);
  p.ellipse_arc(c, a.start, a.end, 30, 20);
  // The arc's lit pixels must all lie in the allowed rectangle. The rectangles include the axes
  // through the centre, because the arcs' end points sit on them.
  EXPECT_EQ(lit_in({c.x + a.quadrants.x1, c.y + a.quadrants.y1, c.x + a.quadrants.x2,
                    c.y + a.quadrants.y2}),
            lit());
  for (Point d : a.must) EXPECT_EQ(screen.get(c.x + d.x, c.y + d.y), 7) << d.x << "," << d.y;
}

// The case from 270 to 90 has a start larger than its end: the arc goes on through 0 and covers
// the right half, bottom to top.
INSTANTIATE_TEST_SUITE_P(
    Angles, Arcs,
    ::testing::Values(ArcCase{0, 90, {0, -20, 30, 0}, {{30, 0}, {0, -20}}},
                      ArcCase{90, 180, {-30, -20, 0, 0}, {{-30, 0}, {0, -20}}},
                      ArcCase{180, 270, {-30, 0, 0, 20}, {{-30, 0}, {0, 20}}},
                      ArcCase{270, 90, {0, -20, 30, 20}, {{0, 20}, {30, 0}, {0, -20}}},
                      ArcCase{0, 360, {-30, -20, 30, 20}, {{30, 0}, {-30, 0}, {0, 20}, {0, -20}}}));

TEST_F(PainterTest, FullArcEqualsCircle) {
  p.set_color(7);
  p.ellipse_arc({100, 100}, 0, 360, 25, 25);
  Bitmap other;
  Painter q(other, fonts());
  q.set_color(7);
  // Also a full turn, but begun at the top and ending past 360. The two bitmaps must match pixel
  // for pixel, so neither the starting angle nor an end above 360 may leave a mark.
  q.ellipse_arc({100, 100}, 90, 450, 25, 25);
  EXPECT_TRUE(std::equal(screen.data(), screen.data() + kWidth * kHeight, other.data()));
}

// The pawn's base: the upper half disc, filled, with its diameter.
TEST_F(PainterTest, SectorUpperHalfIsFilledAndOutlined) {
  const Point c{200, 300};
  p.set_color(15);
  p.set_fill(6);
  p.sector(c, 0, 180, 11, 11);
  const Box b = lit_box();
  EXPECT_EQ((std::array{b.x1, b.y1, b.x2, b.y2}), (std::array{189, 289, 211, 300}));
  // The diameter runs from 200 - 11 to 200 + 11, and with the centre pixel that makes 23.
  EXPECT_EQ(count_in({189, 300, 211, 300}, 15), 23) << "diameter line";
  EXPECT_EQ(screen.get(200, 289), 15) << "top of the arc";
  EXPECT_EQ(screen.get(200, 295), 6) << "inside";
  EXPECT_EQ(count_in({189, 301, 211, 311}, 0), 23 * 11) << "lower half untouched";
  // Closed: flooding it from inside with its own fill changes nothing.
  const int filled = count(6);
  p.set_fill(6);
  p.flood_fill({200, 295}, 15);
  EXPECT_EQ(count(6), filled);
}

TEST_F(PainterTest, SectorQuarterWithRadii) {
  const Point c{300, 300};
  p.set_color(15);
  p.set_fill(2);
  p.sector(c, 90, 180, 20, 10);
  // Angles 90 to 180 are the upper left quarter, so nothing may appear right of or below the
  // centre. The x radius is 20 and the y radius 10.
  EXPECT_EQ(lit_in({280, 290, 300, 300}), lit());
  // Both radii include the centre pixel, hence 20 + 1 here and 10 + 1 for the vertical one.
  EXPECT_EQ(count_in({280, 300, 300, 300}, 15), 21) << "radius to 180";
  EXPECT_EQ(count_in({300, 290, 300, 300}, 15), 11) << "radius to 90";
  EXPECT_EQ(screen.get(292, 296), 2);
}

// ---- Flood fill ----

TEST_F(PainterTest, FloodFillStaysInsideBorder) {
  p.set_color(15);
  p.rectangle({10, 10, 40, 30});
  p.set_color(2);
  // Only the border colour passed to flood_fill stops it. Were this line left standing, the count
  // of 29 * 19 filled pixels below would come out short.
  p.line({15, 15}, {35, 25});  // other colours inside are filled over
  p.set_fill(4);
  p.flood_fill({20, 20}, 15);
  EXPECT_EQ(count_in({11, 11, 39, 29}, 4), 29 * 19);
  EXPECT_EQ(count(15), 2 * 31 + 2 * 19);
  // Outline and fill together make the whole 31 by 21 rectangle: 100 + 551 = 651, with nothing lit
  // outside it.
  EXPECT_EQ(lit(), 31 * 21);
}

// A diamond of diagonal lines has no 4-connected gap: neither inside nor
// outside fill crosses it.
TEST_F(PainterTest, FloodFillDoesNotLeakThroughDiagonalOutline) {
  p.set_color(15);
  const Point diamond[] = {{100, 50}, {150, 100}, {100, 150}, {50, 100}};
  // The modulo joins the last corner back to the first; a missing fourth side would let the fill
  // out.
  for (int i = 0; i < 4; ++i) p.line(diamond[i], diamond[(i + 1) % 4]);
  const int outline = count(15);
  p.set_fill(3);
  // Neighbouring pixels of a diagonal touch only at their corners. The fill is held in because it
  // steps sideways and up or down; a diagonal step would slip between them.
  p.flood_fill({100, 100}, 15);
  const int inside = count(3);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(lit_in({50, 50, 150, 150}), lit());
  p.set_fill(9);
  p.flood_fill({0, 0}, 15);
  EXPECT_EQ(count(3), inside);
  EXPECT_EQ(count(15), outline);
  // Each pixel of the screen must be inside, outline or outside. A fill that crossed the line or
  // missed a pocket would break this sum.
  EXPECT_EQ(count(9), kWidth * kHeight - inside - outline);
}

TEST_F(PainterTest, FloodFillWholeScreen) {
  p.set_fill(11);
  // No pixel has the border colour 15, so the screen's edges alone have to stop the fill.
  p.flood_fill({320, 240}, 15);
  EXPECT_EQ(count(11), kWidth * kHeight);
}

// Thin vertical walls with gaps at alternate ends: one long serpentine path
// across the whole screen.
TEST_F(PainterTest, FloodFillSerpentine) {
  p.set_color(15);
  // Walls stand on the odd columns. At x = 1 the wall covers y = 0 to 478, leaving the bottom row
  // open; at x = 3 it covers 1 to 479, leaving the top row open. The fill must go down one column
  // and up the next.
  for (int x = 1; x < kWidth; x += 2)
    p.line({x, (x / 2) % 2 ? 1 : 0}, {x, (x / 2) % 2 ? kHeight - 1 : kHeight - 2});
  const int walls = count(15);
  p.set_fill(6);
  p.flood_fill({0, 0}, 15);
  // The 320 walls of 479 pixels leave 153,920 pixels joined in a path one pixel wide, so a fill
  // that recursed once per pixel would go that deep.
  EXPECT_EQ(count(6), kWidth * kHeight - walls);
}

TEST_F(PainterTest, FloodFillEndsWhenFillColourIsAlreadyThere) {
  p.set_color(15);
  p.rectangle({10, 10, 20, 20});
  // The interior is already colour 0, so painting a pixel does not change it. A fill that told
  // visited pixels only by a change of colour would keep coming back to them; the test passes only
  // if the call returns.
  p.set_fill(0);
  p.flood_fill({15, 15}, 15);
  EXPECT_EQ(count(15), 40);
  EXPECT_EQ(lit(), 40);
}

TEST_F(PainterTest, FloodFillFromBorderOrOffScreenDoesNothing) {
  p.set_color(15);
  p.rectangle({10, 10, 20, 20});
  p.set_fill(4);
  // The first seed is on the rectangle's left side. The others lie just past the left, right and
  // bottom edges of the screen, where 639 and 479 are the last valid coordinates.
  for (Point seed : {Point{10, 15}, Point{-1, 5}, Point{640, 5}, Point{5, 480}})
    p.flood_fill(seed, 15);
  EXPECT_EQ(count(4), 0);
}

// ---- Polygons ----

TEST_F(PainterTest, FillPolySquareFilledAndOutlined) {
  p.set_color(15);
  p.set_fill(2);
  const Point square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  p.fill_poly(square);
  // Only four corners are given, without repeating the first, so the count of 40 also shows that
  // fill_poly closes the outline. With the 81 interior pixels this makes the 11 by 11 square, 121.
  EXPECT_EQ(count(15), 40);
  EXPECT_EQ(count_in({11, 11, 19, 19}, 2), 81);
  EXPECT_EQ(lit(), 121);
}

// The demo's mouse pointer: six points whose tail folds back on itself.
TEST_F(PainterTest, FillPolyArrowHeadStaysInItsBox) {
  const int x = 100, y = 100;
  const Point head[] = {{x, y},         {x, y + 6},     {x + 2, y + 3},
                        {x + 5, y + 7}, {x + 2, y + 3}, {x + 6, y + 3}};
  p.set_color(15);
  p.set_fill(15);
  p.fill_poly(head);
  EXPECT_EQ(lit_in({x, y, x + 6, y + 7}), lit());
  // The list holds the outer corners plus two points between them. Offset (3, 5) belongs to the
  // tail, which runs from (2, 3) to (5, 7) and back along the same line.
  for (Point q : {Point{x, y}, Point{x, y + 6}, Point{x + 5, y + 7}, Point{x + 6, y + 3},
                  Point{x + 1, y + 2}, Point{x + 3, y + 5}})
    EXPECT_EQ(screen.get(q.x, q.y), 15) << q.x - x << "," << q.y - y;
  EXPECT_EQ(screen.get(x + 6, y + 7), 0);
  EXPECT_EQ(screen.get(x + 5, y + 1), 0) << "above the upper edge";
}

// ---- Images ----

struct SizeCase {
  Rect r;
  std::size_t bytes;
};

TEST(ImageSize, HeaderPlusOneBytePerPixel) {
  // The size depends on the inclusive area, so a single pixel still needs 4 + 1 bytes. The fourth
  // case is the third with its corners swapped and must give the same size.
  const SizeCase cases[] = {{{0, 0, 0, 0}, 5},
                            {{100, 100, 108, 108}, 4 + 81},
                            {{485, 75, 525, 115}, 4 + 41 * 41},
                            {{525, 115, 485, 75}, 4 + 41 * 41},
                            {{0, 0, 639, 479}, 4 + 640 * 480}};
  for (const SizeCase& c : cases) EXPECT_EQ(Painter::image_size(c.r), c.bytes);
}

class ImageTest : public PainterTest {
 protected:
  void SetUp() override {
    // Neighbours differ by 7 across and by 3 down, modulo 16, so any 16 pixels in a row hold each
    // colour once. An image put back a few pixels off, or with its rows mixed up, therefore does
    // not match.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) screen.set(x, y, std::uint8_t((x * 7 + y * 3) % 16));
  }
  std::vector<std::uint8_t> grab(Rect r) const {
    // get_image is given a bare pointer and no length, so the buffer has to be sized by image_size
    // for the same rectangle first.
    std::vector<std::uint8_t> buf(Painter::image_size(r));
    p.get_image(r, buf.data());
    return buf;
  }
  std::vector<std::uint8_t> all() const {
    return {screen.data(), screen.data() + kWidth * kHeight};
  }
};

TEST_F(ImageTest, GetImageLayout) {
  const auto buf = grab({10, 20, 12, 21});
  ASSERT_EQ(buf.size(), 4u + 6u);
  // The header holds two 16-bit numbers, low byte first: the width less one and then the height
  // less one. This 3 by 2 area gives 2 and 1, and its pixels follow row by row.
  EXPECT_EQ(buf[0] | buf[1] << 8, 2);
  EXPECT_EQ(buf[2] | buf[3] << 8, 1);
  const std::vector<std::uint8_t> pixels(buf.begin() + 4, buf.end());
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{screen.get(10, 20), screen.get(11, 20),
                                               screen.get(12, 20), screen.get(10, 21),
                                               screen.get(11, 21), screen.get(12, 21)}));
}

TEST_F(ImageTest, CopyPutsBackExactly) {
  const auto before = all();
  const auto saved = grab({100, 100, 108, 108});
  p.set_fill(0);
  p.bar({100, 100, 108, 108});
  // Makes sure that the bar really changed the picture; otherwise the final comparison would pass
  // even if put_image did nothing.
  ASSERT_NE(all(), before);
  p.put_image({100, 100}, saved.data(), Op::Copy);
  EXPECT_EQ(all(), before);
}

TEST_F(ImageTest, XorTwiceRestores) {
  const auto before = all();
  const auto saved = grab({485, 75, 525, 115});
  // The 41 by 41 image is put once wholly on screen, once over the right and bottom edges and once
  // over the left and top. Since v ^ s ^ s is v, the second put must undo the first, which needs
  // both to clip alike.
  for (Point at : {Point{200, 200}, Point{620, 460}, Point{-20, -20}}) {
    p.put_image(at, saved.data(), Op::Xor);
    EXPECT_NE(all(), before);
    p.put_image(at, saved.data(), Op::Xor);
    EXPECT_EQ(all(), before) << at.x << "," << at.y;
  }
  p.put_image({485, 75}, saved.data(), Op::Xor);
  EXPECT_EQ(count_in({485, 75, 525, 115}, 0), 41 * 41) << "xor with itself is 0";
}

TEST_F(ImageTest, PutImageClipsAtEdges) {
  std::vector<std::uint8_t> img = grab({0, 0, 19, 19});
  // Starts after the four header bytes, which put_image still needs for the 20 by 20 size.
  std::fill(img.begin() + 4, img.end(), std::uint8_t(15));
  Bitmap fresh;
  Painter q(fresh, fonts());
  q.put_image({630, 470}, img.data(), Op::Copy);
  q.put_image({-15, -15}, img.data(), Op::Copy);
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += fresh.get(x, y) == 15;
  // From (630, 470), columns 630 to 639 and rows 470 to 479 are visible, 10 * 10. From (-15, -15)
  // the image ends at 4 on both axes, which leaves 5 * 5.
  EXPECT_EQ(n, 10 * 10 + 5 * 5);
  EXPECT_EQ(fresh.get(639, 479), 15);
  EXPECT_EQ(fresh.get(4, 4), 15);
  EXPECT_EQ(fresh.get(5, 5), 0);
}

// ---- Text ----

class TextTest : public PainterTest {
 protected:
  // Each glyph row is one byte with its leftmost pixel in the top bit, so x = 0 tests 0x80 and x =
  // 7 tests 0x01. x must stay within 0 to 7.
  bool glyph_bit(std::uint8_t ch, int x, int y) const {
    return fonts().font8x8.row(ch, y) & (0x80 >> x);
  }
};

TEST_F(TextTest, BitmapGlyphAtTopLeftCorner) {
  // For the bitmap font, sizes 0 and 1 both mean unscaled 8 by 8 glyphs.
  for (int size : {0, 1}) {
    Bitmap s;
    Painter q(s, fonts());
    q.set_color(14);
    q.set_text_style({kDefaultFont, 0, size});
    q.text({50, 60}, "AB");
    for (int i = 0; i < 2; ++i)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          ASSERT_EQ(s.get(50 + 8 * i + x, 60 + y), glyph_bit(std::uint8_t('A' + i), x, y) ? 14 : 0)
              << "size " << size << " glyph " << i << " at " << x << "," << y;
    EXPECT_EQ(q.text_width("AB"), 16);
    EXPECT_EQ(q.text_height(), 8);
  }
}

// With an ink rule a text is drawn in what the rule gives for the colour
// and the face most of the text's box has (here the face plus 10 when the
// colour is 0); the current colour stays as set, and the text model is told
// the colour drawn. A text across two faces takes the one under more of it.
TEST_F(TextTest, AnInkRuleChoosesTheColourByTheFaceUnderTheText) {
  int bits = 0;  // the glyph pixels of "HH"
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) bits += 2 * glyph_bit('H', x, y);
  p.set_ink_rule([](int colour, int face) { return colour == 0 ? face + 10 : colour; });
  TextModel model;
  p.set_text_model(&model);
  p.set_fill(4);
  p.bar({0, 0, 99, 99});
  p.set_fill(1);
  p.bar({100, 0, 199, 99});
  // In the fourth case the text covers columns 90 to 105, of which 90 to 99 are on the red bar and
  // 6 are on the blue, so the face is 4 and the colour 14. Moved to x = 94 the split is 6 to 10,
  // the face is 1 and the colour 11.
  const struct {
    int x, y, colour, drawn;
  } cases[] = {
      {20, 10, 0, 14},   // on red
      {120, 20, 0, 11},  // on blue
      {20, 30, 5, 5},    // a colour the rule keeps
      {90, 40, 0, 14},   // 10 of its 16 columns on red
      {94, 50, 0, 11},   // 10 on blue
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    p.set_color(c.colour);
    p.text({c.x, c.y}, "HH");
    EXPECT_EQ(count_in({c.x, c.y, c.x + 15, c.y + 7}, c.drawn), bits);
    EXPECT_EQ(p.color(), c.colour);
  }
  const std::vector<ShownText> shown = model.visible();
  ASSERT_FALSE(shown.empty());
  // No case sets 14 as the current colour, so the model can only have it from the rule's answer.
  EXPECT_EQ(shown.front().colour, 14);
  // Without the rule: the current colour.
  p.set_ink_rule(nullptr);
  p.set_color(0);
  p.text({20, 80}, "HH");
  // The bar under this text is colour 4, so pixels of colour 0 in the box can only be the glyphs'.
  EXPECT_EQ(count_in({20, 80, 35, 87}, 0), bits);
}

TEST_F(TextTest, BitmapSizeScalesEachPixel) {
  p.set_color(15);
  p.set_text_style({kDefaultFont, 0, 3});
  p.text({10, 10}, "\x9f");  // cp857 s-cedilla
  // At size 3 each glyph bit becomes a 3 by 3 block, so dividing the offset by 3 finds its bit.
  // The character is above 0x7F and is negative where char is signed, yet it must select glyph
  // 0x9F.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(screen.get(10 + x, 10 + y), glyph_bit(0x9F, x / 3, y / 3) ? 15 : 0);
  EXPECT_EQ(p.text_width("ab"), 48);
}

// Text sets only its glyph pixels: the background and a shadow drawn first
// show through.
TEST_F(TextTest, OnlyGlyphPixelsAreSet) {
  for (int font : {kDefaultFont, kTriplexFont, kGothicFont}) {
    Bitmap s;
    Painter q(s, fonts());
    // The bar covers the whole screen, so colour 0 afterwards can come only from the shadow text.
    q.set_fill(8);
    q.bar({0, 0, 639, 479});
    q.set_text_style({font, 0, 4});
    q.set_color(0);
    q.text({105, 105}, "Velkora");
    q.set_color(14);
    q.text({100, 100}, "Velkora");
    int grey = 0, black = 0, yellow = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int v = s.get(x, y);
        grey += v == 8;
        black += v == 0;
        yellow += v == 14;
      }
    EXPECT_GT(black, 0) << font;
    EXPECT_GT(yellow, 0) << font;
    // Any other colour, such as a background painted behind the letters, would make this sum fall
    // short.
    EXPECT_EQ(grey + black + yellow, kWidth * kHeight) << font;
    EXPECT_GT(grey, kWidth * kHeight - 3 * (black + yellow)) << font;
  }
}

// Vertical text is the horizontal rendering turned counter-clockwise, box
// corner kept: it reads upwards, its first character at the bottom.
TEST_F(TextTest, VerticalReadsUpwards) {
  for (TextStyle style : {TextStyle{kDefaultFont, 0, 0}, TextStyle{kDefaultFont, 0, 2},
                          TextStyle{kTriplexFont, 0, 4}, TextStyle{kGothicFont, 0, 3}}) {
    Bitmap across, up;
    Painter h(across, fonts()), v(up, fonts());
    h.set_text_style(style);
    // The loop variable is a copy, and it is changed only after the horizontal painter has taken
    // it, so the two painters differ in direction alone.
    style.direction = 1;
    v.set_text_style(style);
    const Point at{200, 100};
    h.text(at, "Lima");
    v.text(at, "Lima");
    const int w = h.text_width("Lima");
    int lit_pixels = 0;
    for (int u = 0; u < w; ++u)
      for (int d = 0; d < 60; ++d) {
        // Column u of the horizontal text becomes row w - 1 - u of the vertical one. Four unscaled
        // bitmap letters give w = 32, so the leftmost column lands on row 31, the lowest.
        ASSERT_EQ(across.get(at.x + u, at.y + d), up.get(at.x + d, at.y + w - 1 - u))
            << "font " << style.font << " u " << u << " v " << d;
        lit_pixels += across.get(at.x + u, at.y + d) != 0;
      }
    EXPECT_GT(lit_pixels, 0);
    // The "L" is the lowest part of the column.
    int lowest = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (up.get(x, y)) lowest = y;
    // The first letter owns the bottom rows of the column. With 8 pixel letters from y = 100 these
    // are rows 124 to 131, and the lowest lit pixel must be among them.
    EXPECT_GT(lowest, at.y + w - 1 - h.text_width("L")) << "font " << style.font;
  }
}

// Text that runs over an edge shows exactly the part of it that is on
// screen: the same pixels as the text drawn in the middle, shifted, and
// nothing wrapped onto another row or column.
TEST_F(TextTest, TextOverTheEdgesIsClipped) {
  const Point middle{200, 200};
  for (TextStyle style :
       {TextStyle{kDefaultFont, 0, 0}, TextStyle{kDefaultFont, 1, 2}, TextStyle{kTriplexFont, 0, 5},
        TextStyle{kTriplexFont, 1, 4}, TextStyle{kGothicFont, 0, 4}})
    for (Point at : {Point{610, 470}, Point{-13, -6}, Point{600, -20}, Point{-30, 460}}) {
      Bitmap whole, cut;
      Painter w(whole, fonts()), c(cut, fonts());
      for (Painter* q : {&w, &c}) {
        q->set_color(15);
        q->set_text_style(style);
      }
      w.text(middle, "Velkora");
      c.text(at, "Velkora");
      // The whole screen is compared, so pixels wrapped to another place show up where the
      // reference is blank. For the text at (610, 470), pixel (0, 0) looks up (-410, -270), and
      // the test relies on get giving 0 off the bitmap.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          ASSERT_EQ(cut.get(x, y), whole.get(x - at.x + middle.x, y - at.y + middle.y))
              << "font " << style.font << " dir " << style.direction << " at " << at.x << ","
              << at.y << ": pixel " << x << "," << y;
    }
}

TEST_F(TextTest, StrokedTextGrowsWithSizeAndStaysInItsBox) {
  for (int font : {kTriplexFont, kGothicFont}) {
    // An extent of 0 in both directions, so the first size only has to draw something wider and
    // taller than one pixel.
    Box last{0, 0, 0, 0};
    // Must stay in ascending order, since each size is compared with the one before it and has to
    // be strictly larger. Size 0 is left out because it stands for 4 in these fonts.
    for (int size : {3, 4, 5, 7, 8, 20}) {
      Bitmap s;
      Painter q(s, fonts());
      q.set_color(15);
      q.set_text_style({font, 0, size});
      const Point at{10, 10};
      q.text(at, "Ok");
      Box b;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (s.get(x, y)) {
            b.x1 = std::min(b.x1, x);
            b.y1 = std::min(b.y1, y);
            b.x2 = std::max(b.x2, x);
            b.y2 = std::max(b.y2, y);
          }
      ASSERT_FALSE(b.empty());
      EXPECT_GE(b.x1, at.x);
      EXPECT_EQ(b.y1, at.y) << "capitals start at the text's top";
      EXPECT_LE(b.x2, at.x + q.text_width("Ok"));
      EXPECT_LT(b.y2, at.y + q.text_height());
      EXPECT_GT(b.x2 - b.x1, last.x2 - last.x1) << "font " << font << " size " << size;
      EXPECT_GT(b.y2 - b.y1, last.y2 - last.y1) << "font " << font << " size " << size;
      last = b;
    }
  }
}

TEST_F(TextTest, StrokedSizeZeroIsSizeFour) {
  // Unlike the bitmap font, where size 0 draws like size 1.
  p.set_text_style({kTriplexFont, 0, 0});
  const int w0 = p.text_width("Kayit");
  p.set_text_style({kTriplexFont, 0, 4});
  EXPECT_EQ(p.text_width("Kayit"), w0);
}

// Letters outside ASCII are drawn only by the bitmap font; in a stroked
// font they keep a space's room so the rest of the line stays in place.
TEST_F(TextTest, StrokedNonAsciiIsASpace) {
  p.set_text_style({kTriplexFont, 0, 4});
  // The literal is split because a hex escape takes as many hex digits as follow it, and b is one:
  // unsplit, it would be read as \x9fb.
  EXPECT_EQ(p.text_width("a\x9f"
                         "b"),
            p.text_width("a b"));
  p.set_color(15);
  p.text({100, 100}, "\x9f\x81\x98");
  // Also shows that the screen is still blank for the comparison with the other bitmap below.
  EXPECT_EQ(lit(), 0);
  Bitmap other;
  Painter q(other, fonts());
  q.set_text_style({kTriplexFont, 0, 4});
  q.set_color(15);
  q.text({100, 100}, "a b");
  p.text({100, 100},
         "a\x9f"
         "b");
  EXPECT_TRUE(std::equal(screen.data(), screen.data() + kWidth * kHeight, other.data()));
}

// The program's biggest texts, where they are placed, stay on screen.
struct ScreenText {
  const char* what;
  TextStyle style;
  Point at;
  const char* text;
  // Inclusive limits for the lit pixels. Blank space around the letters may extend past them.
  Rect within;
};

class ProgramTexts : public PainterTest, public ::testing::WithParamInterface<ScreenText> {};

TEST_P(ProgramTexts, FitTheirPlace) {
  const ScreenText& t = GetParam();
  p.set_color(15);
  p.set_text_style(t.style);
  p.text(t.at, t.text);
  const Box b = lit_box();
  // An empty box has its minimum at the far edges and its maximum at -1, which could satisfy the
  // limits below without any text drawn.
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.x1, t.within.x1) << t.what;
  EXPECT_GE(b.y1, t.within.y1) << t.what;
  EXPECT_LE(b.x2, t.within.x2) << t.what;
  EXPECT_LE(b.y2, t.within.y2) << t.what;
}

// In the entries with direction 1 the text's length runs down the screen. The strip from 110 to
// 139 therefore limits the letters' height to 30 pixels, and rows 120 to 299 limit the length of
// the line to 180.
INSTANTIATE_TEST_SUITE_P(
    Screens, ProgramTexts,
    ::testing::Values(
        // Centred in the title screen, above the menu bar's lower edge.
        ScreenText{"title", {kGothicFont, 0, 4}, {150, 10}, "Velkora 2000", {150, 10, 490, 44}},
        ScreenText{
            "about title", {kGothicFont, 0, 3}, {200, 400}, "Velkora 2000", {200, 400, 639, 449}},
        ScreenText{
            "letter E at size 8", {kTriplexFont, 0, 8}, {590, 240}, "E", {590, 240, 639, 479}},
        ScreenText{"letter O at size 5", {kTriplexFont, 0, 5}, {70, 240}, "O", {70, 240, 120, 300}},
        ScreenText{"contact line of 20",
                   {kTriplexFont, 1, 4},
                   {550, 70},
                   "orvek@velkora.com.tr",
                   {550, 70, 639, 479}},
        ScreenText{"vertical title in its strip",
                   {kTriplexFont, 1, 3},
                   {110, 120},
                   "Yeni Kayit",
                   {110, 120, 139, 299}},
        ScreenText{"deletion mark", {kTriplexFont, 0, 20}, {200, 200}, "x", {200, 200, 340, 340}}));

TEST_F(TextTest, GlyphDrawsOnlySetBits) {
  p.set_fill(5);
  // Reaches beyond the 8 by 16 glyph cell, which covers columns 4 to 11 and rows 2 to 17, so each
  // clear bit has colour 5 beneath it and would show any background painted by glyph.
  p.bar({0, 0, 20, 20});
  p.glyph({4, 2}, fonts().font8x16, 'W', 12);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(screen.get(4 + x, 2 + y), fonts().font8x16.row('W', y) & (0x80 >> x) ? 12 : 5);
}

}  // namespace
}  // namespace gfx
