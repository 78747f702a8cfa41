/*
 * Checks the pawn board's mouse calls, its arrow pointer and its short formatted text against a
 * scripted back end. A test builds a Session, which starts the runtime and resets the board, then
 * queues pointer moves, buttons and waits on the back end and reads them through Get_Button. The
 * mouse calls share the globals reg and driver, so some tests look there to see which call was
 * made last and with what limits. The drawing tests also need open_graphics first, and they
 * compare whole screens of pixels.
 */
#include "pawnboard/mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"
#include "tests/pawnboard/session.h"

namespace {

using pawnboard_test::Session;

constexpr int kLeft = 0, kRight = 1;
// Bit 2, and bits 3 to 15: neither value overlaps the two low bits that carry left and right.
constexpr unsigned kMiddleBit = 4, kHighBits = 0xFFF8;

struct ButtonCase {
  const char* name;
  std::vector<int> held;
  unsigned other_bits;  // reported besides left and right
  std::uint8_t code;
};

TEST(GetButton, MapsHeldButtonsToCodes) {
  const ButtonCase cases[] = {
      {"none", {}, 0, 0},
      {"left", {kLeft}, 0, 1},
      {"right", {kRight}, 0, 2},
      {"both", {kLeft, kRight}, 0, 3},
      {"middle ignored", {}, kMiddleBit, 0},
      {"left and middle", {kLeft}, kMiddleBit, 1},
      {"right and middle", {kRight}, kMiddleBit, 2},
      {"all three", {kLeft, kRight}, kMiddleBit, 3},
      {"higher bits ignored", {kRight}, kHighBits, 2},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Session for each case, so buttons held in one case cannot leak into the next.
    Session s;
    s.backend.extra_buttons = c.other_bits;
    s.backend.mouse_move(123, 45);
    for (int button : c.held) s.backend.mouse_down(button);
    // The start value -1 is no expected result, so an output that Get_Button failed to write would
    // show.
    std::int16_t b = -1, x = -1, y = -1;
    EXPECT_EQ(pawnboard::Get_Button(&b, &x, &y), c.code);
    EXPECT_EQ(b, c.code);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
  }
}

TEST(GetButton, ReportsARelease) {
  Session s;
  // The script holds both buttons at 0 ms, right alone from 10 ms and none from 20 ms. The loop
  // below polls and then pauses 10 ms, so it sees 3, 2 and 0.
  s.backend.mouse_down(kLeft).mouse_down(kRight).wait(10).mouse_up(kLeft).wait(10).mouse_up(kRight);
  std::int16_t b, x, y;
  std::vector<int> codes;
  for (int i = 0; i < 3; ++i) {
    codes.push_back(pawnboard::Get_Button(&b, &x, &y));
    platform::pause_ms(10);
  }
  EXPECT_EQ(codes, (std::vector<int>{3, 2, 0}));
}

struct ClampCase {
  int host_x, host_y;
  int x, y;
};

TEST(GetButton, KeepsThePositionInsideTheRange) {
  // Both limits are inclusive: 630 and 470 pass unchanged, 631 and 471 are pulled back by one, and
  // negative positions become 0.
  const ClampCase cases[] = {
      {0, 0, 0, 0},       {630, 470, 630, 470}, {639, 479, 630, 470}, {631, 10, 630, 10},
      {10, 471, 10, 470}, {-20, -5, 0, 0},      {320, 240, 320, 240},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "host " << c.host_x << "," << c.host_y);
    Session s;
    pawnboard::Set_Mouse_Range(0, 0, 630, 470);
    s.backend.mouse_move(c.host_x, c.host_y);
    std::int16_t b, x, y;
    pawnboard::Get_Button(&b, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(SetMouseRange, SetsHorizontalThenVertical) {
  Session s;
  pawnboard::Set_Mouse_Range(1, 2, 630, 470);
  // The exact comparison also relies on the history being empty when the Session starts.
  const std::vector<std::uint16_t> calls(pawnboard::driver.recent.begin(),
                                         pawnboard::driver.recent.end());
  EXPECT_EQ(calls, (std::vector<std::uint16_t>{pawnboard::kSetHorizontalRange,
                                               pawnboard::kSetVerticalRange}));
  EXPECT_EQ(pawnboard::driver.xmin, 1);
  EXPECT_EQ(pawnboard::driver.xmax, 630);
  EXPECT_EQ(pawnboard::driver.ymin, 2);
  EXPECT_EQ(pawnboard::driver.ymax, 470);
  // The block keeps what the last call put in it.
  EXPECT_EQ(pawnboard::reg.ax, pawnboard::kSetVerticalRange);
  // After the vertical call cx holds the lower limit and dx the upper one.
  EXPECT_EQ(pawnboard::reg.cx, 2);
  EXPECT_EQ(pawnboard::reg.dx, 470);
}

TEST(SetMouseRange, TakesTheLimitsInEitherOrder) {
  Session s;
  // The larger corner comes first; the driver must still store each pair as minimum and maximum,
  // or the clamp below would fail.
  pawnboard::Set_Mouse_Range(630, 470, 0, 0);
  EXPECT_EQ(pawnboard::driver.xmin, 0);
  EXPECT_EQ(pawnboard::driver.xmax, 630);
  EXPECT_EQ(pawnboard::driver.ymin, 0);
  EXPECT_EQ(pawnboard::driver.ymax, 470);
  s.backend.mouse_move(639, 479);
  std::int16_t b, x, y;
  pawnboard::Get_Button(&b, &x, &y);
  EXPECT_EQ(x, 630);
  EXPECT_EQ(y, 470);
}

TEST(SetMouseRange, HistoryStaysBoundedWhilePolling) {
  Session s;
  // A key waits (nobody reads it), so the idle polls never wait for an
  // event the script does not have.
  s.backend.key('x');
  std::int16_t b, x, y;
  // Three times the capacity, so old entries must be dropped. The two range calls then push out
  // two more polls, leaving a poll at the front and the vertical call at the back.
  for (std::size_t i = 0; i < 3 * pawnboard::MouseDriver::kHistory; ++i) {
    pawnboard::Get_Button(&b, &x, &y);
  }
  pawnboard::Set_Mouse_Range(0, 0, 630, 470);
  ASSERT_EQ(pawnboard::driver.recent.size(), pawnboard::MouseDriver::kHistory);
  EXPECT_EQ(pawnboard::driver.recent.back(), pawnboard::kSetVerticalRange);
  EXPECT_EQ(pawnboard::driver.recent.front(), pawnboard::kGetPosition);
}

TEST(SetMouseCoor, MovesThePointerAndTheReportedPosition) {
  Session s;
  s.backend.mouse_move(300, 300);
  std::int16_t b, x, y;
  pawnboard::Get_Button(&b, &x, &y);  // the host pointer is known to be at (300,300)
  pawnboard::Set_Mouse_Coor(50, 60);
  EXPECT_EQ(s.backend.warps(), 1);
  EXPECT_EQ(s.backend.warped().x, 50);
  EXPECT_EQ(s.backend.warped().y, 60);
  pawnboard::Get_Button(&b, &x, &y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  // A move of the host pointer is reported again from then on.
  s.backend.wait(10).mouse_move(200, 100);
  // The pause outlasts the 10 ms wait in the script, so the move has happened before the next
  // poll.
  platform::pause_ms(20);
  pawnboard::Get_Button(&b, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
}

TEST(SetMouseCoor, StaysInsideTheRange) {
  Session s;
  pawnboard::Set_Mouse_Range(0, 0, 630, 470);
  pawnboard::Set_Mouse_Coor(700, -3);
  // The warp itself gets the clamped position, 700 becoming 630 and -3 becoming 0, so the host
  // pointer and the reported position agree.
  EXPECT_EQ(s.backend.warped().x, 630);
  EXPECT_EQ(s.backend.warped().y, 0);
  std::int16_t b, x, y;
  pawnboard::Get_Button(&b, &x, &y);
  EXPECT_EQ(x, 630);
  EXPECT_EQ(y, 0);
}

TEST(SetMouseSens, LeavesTheHostPointerAlone) {
  Session s;
  pawnboard::Set_Mouse_Sens(0, 0, 0);
  s.backend.mouse_move(200, 100);
  std::int16_t b, x, y;
  pawnboard::Get_Button(&b, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  // Setting the sensitivity neither warps the pointer nor scales the position, even with all three
  // arguments zero.
  EXPECT_EQ(s.backend.warps(), 0);
}

TEST(HideMouse, ResetsTheDriver) {
  Session s;
  pawnboard::Set_Mouse_Range(0, 0, 630, 470);
  pawnboard::Hide_Mouse();
  EXPECT_EQ(pawnboard::reg.ax, 0xFFFF);  // installed
  EXPECT_EQ(pawnboard::reg.bx, 2);       // two buttons
  // This point lies outside the range set above, so reading it back unclamped shows that the reset
  // dropped that range.
  s.backend.mouse_move(639, 479);
  std::int16_t b, x, y;
  pawnboard::Get_Button(&b, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

// A background in which every pixel of the pointer's area differs from its
// neighbours, so a misplaced save or restore shows.
void paint_pattern(int x0, int y0, int size) {
  for (int y = y0; y < y0 + size; ++y) {
    // Colours run from 1 to 13, so they never equal 0 or the arrow colours 14 and 15. A step right
    // adds 3 and a step down adds 1, modulo 13: (90,90) gives 10, (91,90) gives 13 and (90,91)
    // gives 11.
    for (int x = x0; x < x0 + size; ++x) bgi::putpixel(x, y, 1 + (x * 3 + y) % 13);
  }
}

// The arrow over the pattern: its pixels in the colour asked, nothing else
// of the pattern touched; the buffer holds what the arrow covers.
TEST(PutHead, DrawsTheArrow) {
  Session s;
  s.open_graphics();
  paint_pattern(90, 90, 30);
  pawnboard::Put_Head(100, 100, 15);
  EXPECT_TRUE(Session::shows("head-over-a-pattern"));
  EXPECT_EQ(pawnboard::Head_Buf.size(), bgi::imagesize(0, 0, 8, 8));
  // Entries 12 and 13 repeat the first point, which closes the outline.
  EXPECT_EQ(pawnboard::ply[0], pawnboard::ply[12]);
  EXPECT_EQ(pawnboard::ply[1], pawnboard::ply[13]);
}

// Colour 0 takes the arrow away: each series of calls leaves the pattern as
// it was.
struct HeadCall {
  std::int16_t x, y;
  std::uint8_t colour;
};

struct HeadCase {
  const char* name;
  int pattern;  // the side of the pattern from (90, 90)
  std::vector<HeadCall> calls;
};

TEST(PutHead, RestoresWhatItCovered) {
  const HeadCase cases[] = {
      {"drawn, then removed", 30, {{100, 100, 15}, {100, 100, 0}}},
      {"removed before any drawing", 30, {{100, 100, 0}}},
      {"the latest of two drawings",
       40,
       {{100, 100, 15}, {100, 100, 0}, {110, 104, 14}, {110, 104, 0}}},
  };
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case that removes before drawing needs a fresh start, without a background saved by the
    // case before it.
    Session s;
    s.open_graphics();
    paint_pattern(90, 90, c.pattern);
    // The whole screen is kept, so a stray pixel outside the pattern fails the test too.
    const std::vector<std::uint8_t> before = Session::pixels();
    for (const HeadCall& call : c.calls) pawnboard::Put_Head(call.x, call.y, call.colour);
    EXPECT_EQ(Session::pixels(), before);
  }
}

struct PrintCase {
  const char* name;
  // A callable, since each case passes its own variable argument list.
  std::function<int()> print;  // gggprintf at (10,20)
  std::string drawn;           // what outtextxy must draw for the same result
  int count;
};

// Draws gggprintf's result, then the expected text on a clean screen, and
// compares.
TEST(Gggprintf, FormatsAtMostThirteenCharacters) {
  // The result counts the characters kept, not those the format would produce: in the cut case 16
  // letters and two digits make 18, yet 13 is returned.
  const PrintCase cases[] = {
      {"number", [] { return pawnboard::gggprintf(10, 20, "X=%d", 12345); }, "X=12345", 7},
      {"thirteen", [] { return pawnboard::gggprintf(10, 20, "%s", "ABCDEFGHIJKLM"); },
       "ABCDEFGHIJKLM", 13},
      {"cut", [] { return pawnboard::gggprintf(10, 20, "%s%d", "ABCDEFGHIJKLMNOP", 42); },
       "ABCDEFGHIJKLM", 13},
      {"empty", [] { return pawnboard::gggprintf(10, 20, "%s", ""); }, "", 0},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.open_graphics();
    bgi::setcolor(14);
    EXPECT_EQ(c.print(), c.count);
    // Copied before cleardevice wipes the screen for the reference text.
    const std::vector<std::uint8_t> printed = Session::pixels();
    bgi::cleardevice();
    bgi::setcolor(14);
    bgi::outtextxy(10, 20, c.drawn.c_str());
    EXPECT_EQ(Session::pixels(), printed);
  }
}

}  // namespace
