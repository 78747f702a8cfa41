#include "platform/backends/test_backend.h"

#include <gtest/gtest.h>

#include "platform/dos/console.h"
#include "tests/support/runtime_fixture.h"

namespace {

using platform::Input;
using platform::ScriptEnded;
using platform::TestBackend;

std::vector<int> keys_of(const Input& in) { return {in.keys.begin(), in.keys.end()}; }

TEST(TestBackend, AWaitingReadJumpsToTheNextEvent) {
  TestBackend b;
  Input in;
  b.key('a').wait(300).key('b').wait(200).key('c');
  b.pump(in, -1);
  EXPECT_EQ(keys_of(in), (std::vector<int>{'a'}));
  EXPECT_EQ(b.now_ms(), 0u);
  b.pump(in, -1);
  EXPECT_EQ(b.now_ms(), 300u);
  EXPECT_EQ(keys_of(in), (std::vector<int>{'a', 'b'}));
  b.sleep_ms(1000);  // past the last event: it is due at once
  b.pump(in, 0);
  EXPECT_EQ(keys_of(in), (std::vector<int>{'a', 'b', 'c'}));
  EXPECT_EQ(b.now_ms(), 1300u);
}

TEST(TestBackend, AWaitingReadWithNothingLeftEndsTheScript) {
  TestBackend b;
  Input in;
  EXPECT_THROW(b.pump(in, -1), ScriptEnded);
  in.keys.push_back(1);  // a key still waits: nothing to end
  EXPECT_NO_THROW(b.pump(in, -1));
}

TEST(TestBackend, PollsCostTimeAndEndAfterTheIdleLimit) {
  TestBackend b;
  Input in;
  b.wait(5).key('x');
  b.set_idle_limit(20);
  for (int i = 0; i < 5; ++i) b.pump(in, 0);
  EXPECT_EQ(b.now_ms(), 5u);
  EXPECT_EQ(keys_of(in), (std::vector<int>{'x'}));
  int polls = 0;
  EXPECT_THROW(for (;; ++polls) b.pump(in, 0), ScriptEnded);
  EXPECT_EQ(polls, 20);
  EXPECT_EQ(b.now_ms(), 26u);
}

TEST(TestBackend, ABoundedWaitStopsAtTheNextEvent) {
  TestBackend b;
  Input in;
  b.wait(3).key('x').wait(100).key('y');
  b.pump(in, 10);
  EXPECT_EQ(b.now_ms(), 3u);
  EXPECT_EQ(keys_of(in), (std::vector<int>{'x'}));
  b.pump(in, 10);
  EXPECT_EQ(b.now_ms(), 13u);
  EXPECT_EQ(in.keys.size(), 1u);
}

TEST(TestBackend, TextGoesThroughTheCodePage) {
  TestBackend b;
  Input in;
  b.text("ş ı€A").ext(72);
  b.pump(in, 0);
  EXPECT_EQ(keys_of(in), (std::vector<int>{0x9F, ' ', 0x8D, 'A', 0, 72}));
}

TEST(TestBackend, MouseEventsAndWarp) {
  TestBackend b;
  Input in;
  b.mouse_move(10, 20).mouse_down(0).mouse_down(1).mouse_down(2).mouse_move(700, -3);
  b.pump(in, 0);
  EXPECT_EQ(in.mouse.x, 639);
  EXPECT_EQ(in.mouse.y, 0);
  EXPECT_EQ(in.mouse.buttons, 3u);
  b.warp_mouse(33, 44);
  b.wait(1).mouse_up(0);
  b.pump(in, 0);
  b.pump(in, 0);
  EXPECT_EQ(in.mouse.x, 33);
  EXPECT_EQ(in.mouse.y, 44);
  EXPECT_EQ(in.mouse.buttons, 2u);
  EXPECT_EQ(b.warps(), 1);
}

TEST(TestBackend, OpenFailureAndFrames) {
  TestBackend b;
  std::string reason;
  b.set_open_failure("no display");
  EXPECT_FALSE(b.open("t", reason));
  EXPECT_EQ(reason, "no display");
  EXPECT_FALSE(b.is_open());
  b.set_open_failure("");
  EXPECT_TRUE(b.open("t", reason));
  EXPECT_TRUE(b.is_open());
  gfx::Bitmap screen;
  b.present(screen);
  b.present(screen);
  EXPECT_EQ(b.frames(), 2);
  b.close();
  EXPECT_FALSE(b.is_open());
}

// Through the console, a program that waits past its script ends instead of
// hanging, whether it blocks on a key or polls for one.
class ScriptEndTest : public testsupport::RuntimeTest {};

TEST_F(ScriptEndTest, ABlockingReadEnds) {
  backend.keys("ab");
  EXPECT_THROW(for (;;) dos::getch(), ScriptEnded);
}

// A polling loop that draws on every pass waits only for its frames, so
// the clock runs on to the idle limit; one that draws nothing waits for the
// next event, which never comes.
TEST_F(ScriptEndTest, APollingLoopThatDrawsEndsAfterTheIdleLimit) {
  backend.set_idle_limit(3000);
  backend.key('a');
  EXPECT_EQ(dos::getch(), 'a');
  std::uint8_t colour = 0;
  EXPECT_THROW(
      for (;;) {
        platform::screen().set(1, 1, ++colour & 15);
        if (dos::kbhit()) dos::getch();
        platform::poll_mouse();
      },
      ScriptEnded);
  EXPECT_GT(backend.now_ms(), 3000u);
}

TEST_F(ScriptEndTest, AnIdlePollingLoopEndsAtOnce) {
  backend.set_idle_limit(3000);
  backend.key('a');
  EXPECT_EQ(dos::getch(), 'a');
  EXPECT_THROW(
      for (;;) {
        if (dos::kbhit()) dos::getch();
        platform::poll_mouse();
      },
      ScriptEnded);
  EXPECT_LT(backend.now_ms(), 100u);
}

}  // namespace
