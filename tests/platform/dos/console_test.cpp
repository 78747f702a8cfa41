#include "platform/dos/console.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "platform/frame/runtime.h"
#include "platform/frame/start.h"
#include "tests/support/runtime_fixture.h"

namespace {

class ConsoleTest : public testsupport::RuntimeTest {
 protected:
  static void fill_screen(std::uint8_t colour) {
    gfx::Bitmap& s = platform::screen();
    for (int y = 0; y < gfx::kHeight; ++y)
      for (int x = 0; x < gfx::kWidth; ++x) s.set(x, y, colour);
  }

  // The cell holds exactly the glyph: ink where the font has a bit, black
  // elsewhere.
  static testing::AssertionResult cell_is(int column, int row, std::uint8_t ch, int ink) {
    const gfx::BitmapFont& font = platform::fonts().font8x16;
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int want = (font.row(ch, y) & (0x80 >> x)) ? ink : 0;
        if (pixel(x0 + x, y0 + y) != want) {
          return testing::AssertionFailure() << "pixel (" << x0 + x << "," << y0 + y << ") is "
                                             << pixel(x0 + x, y0 + y) << ", not " << want;
        }
      }
    }
    return testing::AssertionSuccess();
  }
};

TEST_F(ConsoleTest, ACharacterReplacesItsWholeCell) {
  fill_screen(5);
  dos::gotoxy(18, 11);  // pixel (136, 160)
  dos::textcolor(14);
  dos::putch('A');
  EXPECT_TRUE(cell_is(18, 11, 'A', 14));
  EXPECT_EQ(pixel(136, 160), 0);  // the top row of 'A' is blank: black, not the old 5
  // Around the cell nothing changed.
  for (auto [x, y] : {std::pair{135, 165}, {144, 165}, {140, 159}, {140, 176}}) {
    EXPECT_EQ(pixel(x, y), 5) << x << "," << y;
  }
  dos::gotoxy(18, 11);
  dos::putch(' ');  // a space erases the cell
  EXPECT_TRUE(cell_is(18, 11, ' ', 14));
}

TEST_F(ConsoleTest, TheCursorAdvancesAndNewlineStartsTheNextRow) {
  fill_screen(2);
  dos::gotoxy(10, 5);
  EXPECT_EQ(dos::cprintf("%s%d\n%c", "_", 42, 0x9F), 5);
  EXPECT_TRUE(cell_is(10, 5, '_', 7));  // the default colour is light grey
  EXPECT_TRUE(cell_is(11, 5, '4', 7));
  EXPECT_TRUE(cell_is(12, 5, '2', 7));
  EXPECT_TRUE(cell_is(1, 6, 0x9F, 7));      // a code page 857 byte is its own glyph
  EXPECT_EQ(pixel(13 * 8 - 8, 4 * 16), 2);  // the newline drew nothing
}

TEST_F(ConsoleTest, StartResetsCursorAndColour) {
  dos::gotoxy(40, 20);
  dos::textcolor(12);
  platform::stop();
  platform::start(backend, platform::Settings{});
  fill_screen(3);
  dos::putch('x');
  EXPECT_TRUE(cell_is(1, 1, 'x', 7));
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenScanCode) {
  backend.ext(dos::kF1).key('a').ext(dos::kDown).key(13);
  EXPECT_NE(dos::kbhit(), 0);
  EXPECT_NE(dos::kbhit(), 0);  // the key stays waiting
  EXPECT_EQ(dos::getch(), 0);
  EXPECT_NE(dos::kbhit(), 0);  // the scan code waits too
  EXPECT_EQ(dos::getch(), 59);
  EXPECT_EQ(dos::getch(), 'a');
  EXPECT_EQ(dos::getch(), 0);
  EXPECT_EQ(dos::getch(), 80);
  EXPECT_EQ(dos::getch(), 13);
  EXPECT_EQ(dos::kbhit(), 0);
  EXPECT_THROW(dos::getch(), platform::ScriptEnded);
}

TEST_F(ConsoleTest, GetchWaitsForTheNextKeyOnTheClock) {
  backend.wait(1500).key('x');
  EXPECT_EQ(dos::getch(), 'x');
  EXPECT_EQ(backend.now_ms(), 1500u);
}

TEST_F(ConsoleTest, DelayAdvancesTheClock) {
  const auto t0 = backend.now_ms();
  dos::delay(250);
  EXPECT_EQ(backend.now_ms(), t0 + 250);
  dos::delay(0);
  EXPECT_EQ(backend.now_ms(), t0 + 250);
}

// The animations step with kbhit + delay(20): the poll after a pause must
// not add a wait of its own, or every step would be longer.
TEST_F(ConsoleTest, APollAfterADelayCostsNoWait) {
  for (int i = 0; i < 20; ++i) {
    const auto t0 = backend.now_ms();
    dos::delay(20);
    EXPECT_EQ(dos::kbhit(), 0);
    EXPECT_LE(backend.now_ms() - t0, 21u) << "step " << i;
  }
}

// A loop that only polls is spinning: its polls wait in the event queue, so
// it uses neither the clock's ticks nor the processor. With the screen shown
// a poll waits until the next event, however far off: a few polls find
// nothing, the next one the key.
TEST_F(ConsoleTest, ASpinningPollLoopWaitsForTheNextEvent) {
  backend.wait(100000).key('q');
  int polls = 0;
  while (!dos::kbhit()) ++polls;
  EXPECT_EQ(backend.now_ms(), 100000u);
  EXPECT_LE(polls, 5);
  EXPECT_EQ(dos::getch(), 'q');
}

TEST_F(ConsoleTest, AnEventEndsTheIdleWaitAtOnce) {
  backend.wait(1003).key('q');
  while (!dos::kbhit()) {
  }
  EXPECT_EQ(backend.now_ms(), 1003u);
}

// A pause is a deadline: the present inside it is part of its time, so an
// animation of 20 ms steps keeps its pace on a slow window system; a present
// longer than the pause makes only that pause longer.
TEST_F(ConsoleTest, APauseEndsOnTimeIncludingItsPresent) {
  struct Case {
    int present_ms;
    unsigned pause_ms;
    unsigned took_ms;
  };
  const Case cases[] = {{0, 20, 20},  {7, 20, 20},  {19, 20, 20},
                        {20, 20, 20}, {26, 20, 26}, {7, 0, 7}};
  for (const Case& c : cases) {
    backend.set_present_cost(c.present_ms);
    platform::screen().set(5, 5, static_cast<std::uint8_t>(platform::screen().get(5, 5) ^ 1));
    const auto t0 = backend.now_ms();
    dos::delay(c.pause_ms);
    EXPECT_EQ(backend.now_ms() - t0, c.took_ms) << "present " << c.present_ms << " ms";
  }
  // Without a change there is nothing to present: the pause alone.
  backend.set_present_cost(50);
  const auto t0 = backend.now_ms();
  dos::delay(20);
  EXPECT_EQ(backend.now_ms() - t0, 20u);
}

// The first opening screen: 2501 steps of "draw a block, pause 20 ms" take
// 50 s, not 50 s plus a present per step.
TEST_F(ConsoleTest, AnAnimationKeepsItsPaceWithCostlyPresents) {
  backend.set_present_cost(6);
  const auto t0 = backend.now_ms();
  for (int i = 0; i < 2501; ++i) {
    platform::screen().set(i % gfx::kWidth, i / gfx::kWidth, static_cast<std::uint8_t>(1 + i % 15));
    ASSERT_EQ(dos::kbhit(), 0);
    dos::delay(20);
  }
  // A poll's look costs 1 ms here; the first step's poll, before any pause,
  // shows the first block itself.
  EXPECT_LE(backend.now_ms() - t0, 2501u * 21 + 6);
  EXPECT_EQ(backend.frames(), 2501);
}

// A polling loop that changes the picture on every pass shows it at most
// once a frame; a blocking read right after shows the last change at once.
TEST_F(ConsoleTest, APollingLoopPresentsAtMostOnceAFrame) {
  backend.wait(1000).key('x');
  int passes = 0;
  for (; !dos::kbhit(); ++passes) {
    platform::screen().set(passes % gfx::kWidth, 100, static_cast<std::uint8_t>(1 + passes % 15));
  }
  EXPECT_LE(backend.frames(), 1000 / 16 + 1);
  EXPECT_GE(backend.frames(), 1000 / 16 - 2);
  const auto& times = backend.present_times();
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 16u);
  platform::screen().set(0, 200, 9);
  const int before = backend.frames();
  EXPECT_EQ(dos::getch(), 'x');
  EXPECT_EQ(backend.frames(), before + 1);
  EXPECT_EQ(backend.last_dirty().x1, 0);
  EXPECT_EQ(backend.last_dirty().y2, 200);
}

// An idle polling loop with a change still waiting for its frame waits
// only until that frame, so the change is not held back by the idle wait.
TEST_F(ConsoleTest, AnIdleWaitEndsWhenAChangeIsDue) {
  backend.key('a').wait(100000).key('q');
  platform::screen().set(3, 3, 12);
  EXPECT_EQ(dos::getch(), 'a');  // shown at once: the frame begins
  ASSERT_EQ(backend.frames(), 1);
  const auto shown = backend.present_times().back();
  platform::screen().set(4, 4, 12);
  while (backend.frames() < 2) ASSERT_EQ(dos::kbhit(), 0);
  EXPECT_EQ(backend.present_times().back(), shown + 16);
}

// Polls between the pauses of an animation leave the present to the next
// pause; when the pauses stop, the polls show the picture again.
TEST_F(ConsoleTest, APollingLoopWithPausesPresentsInThePauses) {
  backend.wait(100000).key('q');
  for (int i = 0; i < 50; ++i) {
    platform::screen().set(i, 0, 3);
    dos::delay(20);
    platform::screen().set(i, 0, 4);  // gone before the next pause shows it
    ASSERT_EQ(dos::kbhit(), 0);
  }
  EXPECT_EQ(backend.frames(), 50);
  EXPECT_EQ(platform::screen().get(49, 0), 4);
  while (backend.frames() == 50) ASSERT_EQ(dos::kbhit(), 0);
  EXPECT_EQ(backend.last_dirty(), (gfx::Dirty{49, 0, 49, 0}));
}

TEST_F(ConsoleTest, APollingLoopSeesALaterKey) {
  backend.wait(700).key('k');
  int polls = 0;
  while (!dos::kbhit()) ++polls;
  EXPECT_GE(backend.now_ms(), 700u);
  EXPECT_GT(polls, 1);
  EXPECT_EQ(dos::getch(), 'k');
}

TEST_F(ConsoleTest, WaitsPresentOnlyAChangedScreen) {
  backend.keys("abcd");
  platform::screen().set(1, 1, 4);
  dos::getch();
  const int after_draw = backend.frames();
  EXPECT_GE(after_draw, 1);
  dos::getch();
  dos::kbhit();
  dos::delay(5);
  EXPECT_EQ(backend.frames(), after_draw);
  platform::screen().set(2, 2, 4);
  dos::kbhit();
  EXPECT_EQ(backend.frames(), after_draw + 1);
  platform::screen().set(3, 3, 4);
  dos::delay(1);
  EXPECT_EQ(backend.frames(), after_draw + 2);
}

TEST_F(ConsoleTest, AClosedWindowArrivesAsEscByDefault) {
  backend.wait(10).close_window();
  while (!dos::kbhit()) {
  }
  EXPECT_EQ(dos::getch(), 27);
  EXPECT_EQ(dos::kbhit(), 0);  // once only
}

TEST_F(ConsoleTest, AQuitHandlerSeesTheClose) {
  struct Closed {};
  platform::on_quit([] { throw Closed{}; });
  backend.key('a').wait(10).close_window();
  EXPECT_EQ(dos::getch(), 'a');
  EXPECT_THROW(dos::getch(), Closed);
}

TEST_F(ConsoleTest, MouseStateAndWarp) {
  backend.mouse_move(100, 200)
      .mouse_down(0)
      .wait(5)
      .mouse_down(2)
      .mouse_down(1)
      .wait(5)
      .mouse_up(0)
      .mouse_move(-5, 900);
  platform::MouseState m = platform::poll_mouse();
  EXPECT_EQ(m.x, 100);
  EXPECT_EQ(m.y, 200);
  EXPECT_EQ(m.buttons, 1u);
  while (platform::poll_mouse().buttons == 1u) {
  }
  EXPECT_EQ(platform::poll_mouse().buttons, 3u);  // the middle button is not seen
  while (platform::poll_mouse().buttons != 2u) {
  }
  m = platform::poll_mouse();
  EXPECT_EQ(m.x, 0);  // clamped to the screen
  EXPECT_EQ(m.y, 479);

  platform::warp_mouse(50, 700);
  m = platform::poll_mouse();
  EXPECT_EQ(m.x, 50);
  EXPECT_EQ(m.y, 479);
  EXPECT_EQ(backend.warps(), 1);
  EXPECT_EQ(backend.warped().x, 50);
}

TEST(ConsoleStrings, Atoi) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0},        {"42", 42},        {"-5", -5},        {"+7", 7},
      {"12ab", 12},    {"", 0},           {"abc", 0},        {"  \t 19", 19},
      {"70000", 4464}, {"40000", -25536}, {"32767", 32767},  {"-32768", -32768},
      {"65536", 0},    {"- 5", 0},        {"4294967297", 1}, {"007", 7},
  };
  for (auto [text, value] : cases) EXPECT_EQ(dos::atoi(text), value) << '"' << text << '"';
}

TEST(ConsoleStrings, ToupperFoldsOnlyAsciiLetters) {
  for (int c = 0; c < 256; ++c) {
    const int want = c >= 'a' && c <= 'z' ? c - 32 : c;
    EXPECT_EQ(dos::toupper(c), want) << c;
  }
  EXPECT_EQ(dos::toupper(0x9F), 0x9F);  // ş stays ş
  EXPECT_EQ(dos::toupper('e'), 'E');
}

TEST(ConsoleStrings, StricmpIgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"ali", "ALI", 0},   {"Ali.DAT", "aLI.dat", 0}, {"", "", 0},
      {"abc", "abd", -1},  {"abd", "ABC", 1},         {"ab", "abc", -1},
      {"\x9F", "\x9E", 1}, {"\x81", "\x9A", -1},  // ü and Ü differ
  };
  for (const Case& c : cases) {
    const int r = dos::stricmp(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(ConsoleRandom, RangeAndSeeding) {
  dos::srand(7);
  std::vector<int> first;
  std::set<int> distinct;
  for (int i = 0; i < 2000; ++i) {
    const int r = dos::rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
    first.push_back(r);
    distinct.insert(r % 16);
  }
  EXPECT_EQ(distinct.size(), 16u);  // every fill colour of rand() % 16 comes up
  dos::srand(7);
  for (int r : first) ASSERT_EQ(dos::rand(), r);
  dos::srand(8);
  EXPECT_NE(dos::rand(), first[0]);
}

TEST(ConsoleWithoutRuntime, UseBeforeStartIsAnError) {
  EXPECT_THROW(dos::kbhit(), std::logic_error);
}

}  // namespace
