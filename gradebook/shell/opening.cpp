/*
 * Animates the two opening screens and draws the title and About screens. Both animations move a
 * point diagonally with step and turn it at the edges with bounce, which rewrites a direction
 * number. The blocks keep their position in locals that restart each round; the ball's is in il,
 * jl and ay, which acilis2 moves and test reads. acilis must consume its key before acilis2 runs,
 * because both loops stop on a waiting key.
 */
#include "gradebook/shell/opening.h"

#include <algorithm>
#include <array>
#include <string>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/panel.h"
#include "gradebook/kit/settings.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb {

// Steps of 10 from jl 100 land exactly on kLetterRow, which test compares for equality. ay indexes
// the step tables unchecked, so it must stay 0 to 3.
std::int16_t il = 100, jl = 100, ay = 0;

namespace {

// A step of 10 pixels on each axis in direction ay.
constexpr std::array<int, 4> kDx = {-10, 10, 10, -10};
// With y growing downwards, direction 0 is left and down, 1 right and down, 2 right and up, 3 left
// and up.
constexpr std::array<int, 4> kDy = {10, 10, -10, -10};

void step(std::int16_t& x, std::int16_t& y, std::int16_t dir) {
  x = static_cast<std::int16_t>(x + kDx[dir]);
  y = static_cast<std::int16_t>(y + kDy[dir]);
}

struct Limits {
  std::int16_t left, right, top, bottom;
};
constexpr Limits kFirstScreen = {0, 600, 70, 450};
// Leaves room for the ball's radius of 15: it turns one step past a limit, at x 20 or 610 and y 30
// or 450, still wholly on a 640 by 480 screen.
constexpr Limits kSecondScreen = {30, 600, 40, 440};

enum Side { kPastLeft, kPastRight, kPastTop, kPastBottom };

struct Bounce {
  Side side;
  // Directions, not colours: a colour constant in the table below counts only as its number.
  std::int16_t from, to;
};

// Tested in this order, each on the direction the earlier ones left, so a
// corner turns the shape twice.
constexpr std::array<Bounce, 8> kBounces = {{
    {kPastLeft, kBlack, 1},
    {kPastLeft, 3, 2},
    {kPastRight, 2, 3},
    {kPastRight, kBlue, 0},
    {kPastTop, 3, 0},
    {kPastTop, 2, 1},
    {kPastBottom, 1, 2},
    {kPastBottom, 0, 3},
}};

bool past(Side side, std::int16_t x, std::int16_t y, const Limits& l) {
  switch (side) {
    case kPastLeft:
      return x < l.left;
    case kPastRight:
      return x > l.right;
    case kPastTop:
      return y < l.top;
    case kPastBottom:
      return y > l.bottom;
  }
  return false;
}

// Direction 3 past both the left and top limits becomes 2 by the left rule, then 1 by the top
// rule. A direction already pointing inwards matches no rule, so it is kept.
void bounce(std::int16_t x, std::int16_t y, std::int16_t& dir, const Limits& limits) {
  for (const Bounce& b : kBounces)
    if (dir == b.from && past(b.side, x, y, limits)) dir = b.to;
}

// The title screen leaves the bottom nine rows black; the outline's right
// edge lies just past the visible width.
constexpr Panel kTitleScreen = {{0, 0, 640, 470}, kDarkGrey, 0};
constexpr Panel kBlackScreen = {{0, 0, 640, 480}, kBlack, 0};

constexpr int kBlocksPerRound = 2500;

struct Letter {
  const char* text;
  int x;
};
constexpr std::array<Letter, 4> kLetters = {{{"O", 70}, {"R", 230}, {"V", 410}, {"E", 590}}};
constexpr int kLetterY = 240;
constexpr int kLetterRow = 260;  // the ball's centre row at which a letter pops

// One round of blocks: true when a key ended it, false after the last block.
bool blocks() {
  dos::randomize();
  bgi::setfillstyle(bgi::SOLID_FILL, dos::rand() % 16);
  bgi::setcolor(kBlue);
  std::int16_t x = 100, y = 100, dir = 0;
  int adet = 0;
  while (!dos::kbhit()) {
    step(x, y, dir);
    bgi::bar3d(x, y, x + 10, y + 10, 10, 1);
    dos::delay(20);
    // At 20 ms a block, a full round lasts at least 50 seconds.
    if (++adet > kBlocksPerRound) return false;
    bounce(x, y, dir, kFirstScreen);
  }
  return true;
}

struct Caption {
  int font, direction, size;
  int shadow_x, shadow_y;  // drawn first, in black
  int x, y;                // then in white
};

void caption(const Caption& c, const char* text) {
  bgi::settextstyle(c.font, c.direction, c.size);
  bgi::setcolor(kBlack);
  if (shadows_drawn()) bgi::outtextxy(c.shadow_x, c.shadow_y, text);
  bgi::setcolor(kWhite);
  bgi::outtextxy(c.x, c.y, text);
}

constexpr Caption kAuthor = {bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 7, 210, 110, 205, 105};
constexpr Caption kContact = {bgi::TRIPLEX_FONT, bgi::VERT_DIR, 4, 555, 65, 550, 70};
constexpr Caption kTitle = {bgi::GOTHIC_FONT, bgi::HORIZ_DIR, 3, 205, 405, 200, 400};

}  // namespace

std::string contact_misfit() {
  // The stroke fonts hold the printable ASCII characters only; any other
  // byte (a letter such as "ş" in UTF-8) would be drawn as a blank.
  const auto printable = [](char c) { return c >= ' ' && c <= '~'; };
  // Checked before measuring, so this early return leaves the text style untouched.
  if (!std::all_of(contact.begin(), contact.end(), printable))
    return "--contact '" + contact +
           "' holds a character the About screen's font lacks: it takes ASCII letters, digits "
           "and signs only";
  bgi::settextstyle(kContact.font, kContact.direction, kContact.size);
  const int length = bgi::textwidth(contact.c_str());
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  if (length <= kContactRoom) return "";
  return "--contact '" + contact + "' is " + std::to_string(length) +
         " pixels long upright on the About screen, where at most " + std::to_string(kContactRoom) +
         " fit (any 11 characters do)";
}

int yazistersen() {
  panel(kTitleScreen);
  bgi::settextstyle(bgi::GOTHIC_FONT, bgi::HORIZ_DIR, 4);
  bgi::setcolor(kBlack);
  if (shadows_drawn()) bgi::outtextxy(155, 15, "Velkora 2000");
  bgi::setcolor(kYellow);
  bgi::outtextxy(150, 10, "Velkora 2000");
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  return 0;
}

int acilis() {
  while (!blocks()) {
    sil();
    yazistersen();
  }
  // Takes the key that kbhit only detected; left waiting, it would end acilis2 before the ball
  // moved.
  any_key();
  bgi::cleardevice();
  panel(kBlackScreen);
  return 0;
}

int test() {
  for (const Letter& l : kLetters) {
    // The bounds are strict: "O" at 70 pops for centres 60 to 100. The letters' ranges do not
    // overlap, so at most one pops per call.
    if (jl != kLetterRow || il <= l.x - 20 || il >= l.x + 40) continue;
    bgi::setcolor(kBlack);
    // Still in the caller's size 5, so this wipes the small letter before the large one appears.
    bgi::outtextxy(l.x, kLetterY, l.text);
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 8);
    bgi::setcolor(kWhite);
    bgi::outtextxy(l.x, kLetterY, l.text);
    dos::delay(150);
    bgi::setcolor(kBlack);
    bgi::outtextxy(l.x, kLetterY, l.text);
  }
  return 0;
}

int acilis2() {
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 5);
  bgi::setcolor(kYellow);
  while (!dos::kbhit()) {
    step(il, jl, ay);
    bgi::setcolor(kYellow);
    bgi::circle(il, jl, 15);
    dos::delay(20);
    bgi::setcolor(kBlack);
    bgi::circle(il, jl, 15);
    test();
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 5);
    bgi::setcolor(kWhite);
    // Redrawn after every step because the black circle rubs out letter pixels it crosses and test
    // blanks the letter it pops.
    for (const Letter& l : kLetters) bgi::outtextxy(l.x, kLetterY, l.text);
    bounce(il, jl, ay, kSecondScreen);
  }
  return 0;
}

int hakkinda() {
  bgi::setcolor(kBlue);
  bgi::setfillstyle(bgi::SOLID_FILL, kYellow);
  // Forty pairs of zero-width bars close in on x 250 from 50 and 450, their bottoms dropping from
  // y 200 to 395.
  for (int i = 200; i >= 5; i -= 5) {
    bgi::bar3d(250 + i, 200, 250 + i, 400 - i, 100, 1);
    bgi::bar3d(250 - i, 200, 250 - i, 400 - i, 100, 1);
    dos::delay(30);
  }
  for (int radius = 10; radius <= 40; radius += 10) {
    bgi::setcolor(kBlue);
    bgi::circle(220, 145, radius);
    dos::delay(50);
  }
  caption(kAuthor, "Orvek");
  caption(kContact, contact.c_str());
  caption(kTitle, "Velkora 2000");
  bgi::setcolor(3);
  return 0;
}

}  // namespace gb
