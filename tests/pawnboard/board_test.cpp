#include "pawnboard/board.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"
#include "tests/pawnboard/session.h"

namespace {

using pawnboard_test::Session;
using platform::TestBackend;

constexpr int kLeft = 0, kRight = 1;
constexpr int kStep = 100;  // virtual ms between events: each is seen on its own pass

bool inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Moves in a few steps, as a hand does, so that the drag loop sees the way.
void slide(TestBackend& b, gfx::Point from, gfx::Point to) {
  for (int i = 1; i <= 4; ++i) {
    b.mouse_move(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4).wait(kStep);
  }
}

// Ends the script: the pointer back where it started, then a key.
void finish(TestBackend& b) { b.mouse_move(50, 50).wait(kStep).key('a'); }

// The screen of a run that is ended by a key at once.
std::vector<std::uint8_t> untouched_board() {
  Session s;
  s.backend.key('a');
  EXPECT_EQ(pawnboard::pawnboard_main(), 0);
  return Session::pixels();
}

// The target square carries a pawn exactly where the source square does.
bool pawn_on_target() {
  int white = 0;
  for (int y = 71; y < 120; ++y) {
    for (int x = 481; x < 530; ++x) {
      const bool source = Session::pixel(x, y) == 15;
      if (source != (Session::pixel(x - 420, y) == 15)) return false;
      white += source;
    }
  }
  return white > 0;
}

bool target_untouched() {
  for (int y = 74; y <= 116; ++y) {
    for (int x = 64; x <= 106; ++x) {
      if (Session::pixel(x, y) != 4) return false;
    }
  }
  return true;
}

// Every pixel off the target square as on the untouched board.
void expect_same_off_target(const std::vector<std::uint8_t>& board) {
  const std::vector<std::uint8_t> now = Session::pixels();
  int differing = 0;
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * gfx::kWidth + x);
      if (!inside(x, y, 60, 70, 110, 120) && now[i] != board[i]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The source square (outline 8, black inside) with the pawn (head, body
// and the upper half of a disc of radius 11), the target square (outline 8,
// a gap, red inside), the text and the pointer at (50,50).
TEST(Board, DrawsSquaresPawnTextAndPointer) {
  Session s;
  s.backend.key('a');
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_TRUE(Session::shows("board"));
}

TEST(Board, PointerStartsAtFiftyFifty) {
  Session s;
  s.backend.key('a');
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_EQ(s.backend.warps(), 1);
  EXPECT_EQ(s.backend.warped().x, 50);
  EXPECT_EQ(s.backend.warped().y, 50);
  EXPECT_EQ(pawnboard::X, 50);
  EXPECT_EQ(pawnboard::Y, 50);
  EXPECT_FALSE(s.backend.is_open());  // graphics closed
}

TEST(Board, WanderingPointerLeavesNoTrace) {
  const std::vector<std::uint8_t> board = untouched_board();
  Session s;
  // Over the pawn, the text, both squares, clicks that start nothing.
  slide(s.backend, {50, 50}, {505, 90});
  s.backend.mouse_down(kRight).wait(kStep).mouse_up(kRight).wait(kStep);
  slide(s.backend, {505, 90}, {250, 398});
  slide(s.backend, {250, 398}, {80, 100});
  s.backend.mouse_down(kLeft).wait(kStep).mouse_up(kLeft).wait(kStep);
  finish(s.backend);
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_EQ(Session::pixels(), board);
}

TEST(Board, PointerStaysAfterAClickThatDoesNotMove) {
  Session s;
  // A press and release on the source square, the mouse still: a drag that
  // ends where it began, which takes the pointer away; it must come back.
  s.backend.mouse_move(520, 112).wait(kStep).mouse_down(kLeft).wait(kStep);
  s.backend.mouse_up(kLeft).wait(kStep).key('a');
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_TRUE(Session::shows("board-pointer-on-the-pawn"));
}

struct ClampCase {
  int host_x, host_y;
  int x, y;
};

TEST(Board, PointerStaysInsideTheRange) {
  const ClampCase cases[] = {
      {639, 479, 630, 470}, {635, 5, 630, 5}, {5, 479, 5, 470}, {0, 0, 0, 0}, {630, 470, 630, 470},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "host " << c.host_x << "," << c.host_y);
    Session s;
    s.backend.wait(kStep).mouse_move(c.host_x, c.host_y).wait(kStep).key('a');
    ASSERT_EQ(pawnboard::pawnboard_main(), 0);
    EXPECT_EQ(pawnboard::X, c.x);
    EXPECT_EQ(pawnboard::Y, c.y);
    EXPECT_EQ(Session::pixel(c.x, c.y), 15);  // the tip
    EXPECT_EQ(Session::pixel(50, 50), 0);     // taken away from the start
  }
}

struct DropCase {
  gfx::Point press, release;
  bool pawn;
};

TEST(Drag, StartsStrictlyInsideAndDropsOnTheTargetBordersIncluded) {
  const std::vector<std::uint8_t> board = untouched_board();
  const DropCase cases[] = {
      // where a press starts a drag
      {{481, 71}, {85, 95}, true},
      {{529, 119}, {85, 95}, true},
      {{480, 70}, {85, 95}, false},
      {{530, 120}, {85, 95}, false},
      {{505, 70}, {85, 95}, false},
      {{480, 95}, {85, 95}, false},
      {{300, 300}, {85, 95}, false},
      // where a release drops the pawn
      {{500, 80}, {60, 70}, true},
      {{500, 80}, {110, 120}, true},
      {{500, 80}, {60, 120}, true},
      {{500, 80}, {111, 120}, false},
      {{500, 80}, {59, 70}, false},
      {{500, 80}, {60, 69}, false},
      {{500, 80}, {110, 121}, false},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "press " << c.press.x << "," << c.press.y << " release "
                                    << c.release.x << "," << c.release.y);
    Session s;
    TestBackend& b = s.backend;
    b.mouse_move(c.press.x, c.press.y).wait(kStep).mouse_down(kLeft).wait(kStep);
    slide(b, c.press, c.release);
    b.mouse_up(kLeft).wait(kStep);
    finish(b);
    ASSERT_EQ(pawnboard::pawnboard_main(), 0);
    EXPECT_EQ(pawn_on_target(), c.pawn);
    if (!c.pawn) {
      EXPECT_TRUE(target_untouched());
    }
    expect_same_off_target(board);  // the source keeps its pawn, the copy left no trace
  }
}

struct ButtonCase {
  const char* name;
  std::function<void(TestBackend&)> script;  // with the pointer on the source square
  bool pawn;
};

TEST(Drag, StartsOnlyWhenTheCodeBecomesLeftAndLastsUntilAllButtonsAreUp) {
  const gfx::Point source{500, 80}, target{85, 95}, off{300, 300};
  const ButtonCase cases[] = {
      {"left",
       [&](TestBackend& b) {
         b.mouse_down(kLeft).wait(kStep);
         slide(b, source, target);
         b.mouse_up(kLeft).wait(kStep);
       },
       true},
      {"right alone",
       [&](TestBackend& b) {
         b.mouse_down(kRight).wait(kStep);
         slide(b, source, target);
         b.mouse_up(kRight).wait(kStep);
       },
       false},
      {"both together",
       [&](TestBackend& b) {
         b.mouse_down(kLeft).mouse_down(kRight).wait(kStep);
         slide(b, source, target);
         b.mouse_up(kLeft).mouse_up(kRight).wait(kStep);
       },
       false},
      {"both, then right let go on the source",
       [&](TestBackend& b) {
         b.mouse_down(kLeft).mouse_down(kRight).wait(kStep).mouse_up(kRight).wait(kStep);
         slide(b, source, target);
         b.mouse_up(kLeft).wait(kStep);
       },
       true},
      {"left pressed outside, then slid onto the source",
       [&](TestBackend& b) {
         b.mouse_move(off.x, off.y).wait(kStep).mouse_down(kLeft).wait(kStep);
         slide(b, off, source);
         slide(b, source, target);
         b.mouse_up(kLeft).wait(kStep);
       },
       false},
      {"right added, left let go off target, right on it",
       [&](TestBackend& b) {
         b.mouse_down(kLeft).wait(kStep).mouse_down(kRight).wait(kStep);
         slide(b, source, off);
         b.mouse_up(kLeft).wait(kStep);
         slide(b, off, target);
         b.mouse_up(kRight).wait(kStep);
       },
       true},
      {"right added, right let go on target, left off it",
       [&](TestBackend& b) {
         b.mouse_down(kLeft).wait(kStep).mouse_down(kRight).wait(kStep);
         slide(b, source, target);
         b.mouse_up(kRight).wait(kStep);
         slide(b, target, off);
         b.mouse_up(kLeft).wait(kStep);
       },
       false},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.backend.mouse_move(source.x, source.y).wait(kStep);
    c.script(s.backend);
    finish(s.backend);
    ASSERT_EQ(pawnboard::pawnboard_main(), 0);
    EXPECT_EQ(pawn_on_target(), c.pawn);
  }
}

TEST(Drag, CopyFollowsTheMouseDuringTheDrag) {
  Session s;
  TestBackend& b = s.backend;
  b.mouse_move(500, 80).wait(kStep).mouse_down(kLeft).wait(kStep);
  slide(b, {500, 80}, {250, 200});
  b.mouse_up(kLeft).wait(kStep);
  finish(b);
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  // The copy of (485,75)-(525,115), with its top left corner at the mouse,
  // exclusive-or'ed onto the black background there; gone once the drag is
  // over.
  EXPECT_TRUE(Session::shows("board-dragging", s.backend.paused));
  EXPECT_TRUE(Session::shows("board"));
  // Each pass shows the copy for 50 ms.
  ASSERT_FALSE(s.backend.pauses.empty());
  for (int ms : s.backend.pauses) EXPECT_EQ(ms, 50);
}

TEST(Drag, DropDrawsAPawnEachTimeAndFreesTheCopy) {
  const std::vector<std::uint8_t> board = untouched_board();
  Session s;
  TestBackend& b = s.backend;
  for (int i = 0; i < 2; ++i) {
    b.mouse_move(500, 80).wait(kStep).mouse_down(kLeft).wait(kStep);
    slide(b, {500, 80}, {85, 95});
    b.mouse_up(kLeft).wait(kStep);
  }
  finish(b);
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_TRUE(Session::shows("board-dropped"));
  EXPECT_TRUE(pawn_on_target());
  expect_same_off_target(board);
  EXPECT_TRUE(pawnboard::haf.empty());
  EXPECT_EQ(pawnboard::koorx, 480);
  EXPECT_EQ(pawnboard::koory, 70);
  EXPECT_EQ(pawnboard::Renk, 15);
  EXPECT_EQ(pawnboard::tur, 1);
}

struct HitCase {
  int x, y;
  int result;
};

TEST(Kontrol, HitsOnlyStrictlyInsideTheSourceSquare) {
  const HitCase cases[] = {
      {481, 71, 10}, {529, 119, 10}, {505, 95, 10}, {480, 95, 0},  {530, 95, 0},
      {505, 70, 0},  {505, 120, 0},  {480, 70, 0},  {530, 120, 0}, {85, 95, 0},
  };
  for (const HitCase& c : cases) {
    pawnboard::reset_board();
    EXPECT_EQ(pawnboard::kontrol(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y)),
              c.result)
        << c.x << "," << c.y;
    EXPECT_EQ(pawnboard::koorx, c.result ? 480 : 0);  // a miss changes nothing
    EXPECT_EQ(pawnboard::tur, c.result ? 1 : 0);
  }
}

TEST(Loop, AKeyWhileIdleEndsItWithoutReadingIt) {
  Session s;
  s.backend.wait(kStep).key('a');
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_FALSE(s.backend.is_open());
  EXPECT_NE(dos::kbhit(), 0);
  EXPECT_EQ(dos::getch(), 'a');
}

TEST(Loop, AKeyDuringADragEndsTheLoopAfterTheDrop) {
  Session s;
  TestBackend& b = s.backend;
  b.mouse_move(500, 80).wait(kStep).mouse_down(kLeft).wait(kStep).key('a');
  slide(b, {500, 80}, {60, 120});  // the pointer then stays below the pawn
  b.mouse_up(kLeft).wait(kStep);
  b.mouse_move(300, 300).wait(kStep);  // after the loop has ended: never seen
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_TRUE(pawn_on_target());
  EXPECT_EQ(pawnboard::X, 60);
  EXPECT_EQ(pawnboard::Y, 120);
}

TEST(Loop, ClosingTheWindowEndsItLikeAKey) {
  Session s;
  s.backend.wait(kStep).close_window();
  EXPECT_EQ(pawnboard::pawnboard_main(), 0);
}

// Standard input from /dev/null for one test: nobody could press a key.
class NoTerminal {
 public:
  NoTerminal() : saved_(dup(STDIN_FILENO)) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(null);
  }
  ~NoTerminal() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

// Standard input from a pseudo-terminal for one test; type() is a user at
// its keyboard.
class Terminal {
 public:
  Terminal() : saved_(dup(STDIN_FILENO)), master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (saved_ < 0 || master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    dup2(slave, STDIN_FILENO);
    close(slave);
    ok_ = true;
  }
  ~Terminal() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return ok_; }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // What is still waiting to be read on standard input.
  static std::string unread() {
    termios now{};
    tcgetattr(STDIN_FILENO, &now);
    termios look = now;
    look.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    look.c_cc[VMIN] = 0;
    look.c_cc[VTIME] = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &look);
    std::string rest;
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1) rest += c;
    tcsetattr(STDIN_FILENO, TCSANOW, &now);
    return rest;
  }

 private:
  int saved_;
  int master_;
  bool ok_ = false;
};

// Runs the program with a display that cannot be opened; returns its status
// and what it printed.
std::pair<int, std::string> run_without_display(Session& s) {
  s.backend.set_open_failure("no display here");
  testing::internal::CaptureStdout();
  const int status = pawnboard::pawnboard_main();
  return {status, testing::internal::GetCapturedStdout()};
}

TEST(Startup, GraphicsFailurePrintsTheErrorAndEndsWithOne) {
  Session s;
  NoTerminal no_terminal;
  const auto [status, out] = run_without_display(s);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.rfind("Graphics error: ", 0), 0u) << out;
  EXPECT_NE(out.find("no display here"), std::string::npos) << out;
  const std::string prompt = "\nPress any key to halt:";
  ASSERT_GE(out.size(), prompt.size());
  EXPECT_EQ(out.substr(out.size() - prompt.size()), prompt) << out;
  EXPECT_EQ(out.find('\n'), out.size() - prompt.size()) << "one line before the prompt";
  EXPECT_FALSE(s.backend.is_open());
  EXPECT_EQ(s.backend.warps(), 0);  // the board never started
}

TEST(Startup, GraphicsFailureOnATerminalTakesOneKey) {
  Session s;
  Terminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal here";
  termios before{};
  ASSERT_EQ(tcgetattr(STDIN_FILENO, &before), 0);
  terminal.type("xy");  // typed ahead: the halt takes the first key only
  auto run = std::async(std::launch::async, [&s] { return run_without_display(s); });
  if (run.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    terminal.type("\n");  // a wait for a whole line ends here
    ADD_FAILURE() << "one key did not end the wait";
  }
  const auto [status, out] = run.get();
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("Press any key to halt:"), std::string::npos) << out;
  termios after{};
  ASSERT_EQ(tcgetattr(STDIN_FILENO, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);  // the terminal's modes put back
  EXPECT_EQ(Terminal::unread(), "y");
}

}  // namespace
