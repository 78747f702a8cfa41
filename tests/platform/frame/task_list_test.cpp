// The window's task list (F11): taken before the program sees it, drawn over
// the picture and never into the program's screen, gone at Esc with the
// screen as it was.
#include "platform/frame/task_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"
#include "tests/support/runtime_fixture.h"

namespace {

class TaskListTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    open_graphics();
    bgi::setfillstyle(bgi::SOLID_FILL, 4);
    bgi::bar(100, 100, 400, 300);
    bgi::outtextxy(20, 20, "Ekran");
    platform::set_host_tasks({{"Yedekle", {"--task", "backup"}}, {"Geri y\xc3\xbckle", {}}});
    before = platform::screen();
    backend.watch([this](const gfx::Bitmap& shown) { pictures.push_back(shown); });
  }
  void TearDown() override {
    platform::set_host_tasks({});
    RuntimeTest::TearDown();
  }
  // The bytes getch gives until the script runs out.
  std::vector<int> read_all() {
    std::vector<int> bytes;
    try {
      for (;;) bytes.push_back(dos::getch());
    } catch (const platform::ScriptEnded&) {
    }
    return bytes;
  }
  static int differing(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < gfx::kHeight; ++y) {
      for (int x = 0; x < gfx::kWidth; ++x) n += a.get(x, y) != b.get(x, y);
    }
    return n;
  }
  gfx::Bitmap before;                 // the screen before any key
  std::vector<gfx::Bitmap> pictures;  // every picture the back end was handed
};

TEST_F(TaskListTest, TheProgramNeverSeesF11NorTheKeysOfTheList) {
  // Down and Enter would move and choose in a program's menu; in the list
  // they are the list's, and Esc closes it.
  backend.key('a').ext(platform::kTaskListScan).ext(80).ext(72).key(27).key('b');
  EXPECT_EQ(read_all(), (std::vector<int>{'a', 'b'}));
}

TEST_F(TaskListTest, IsDrawnOverThePictureAndEscLeavesTheScreenAsItWas) {
  backend.ext(platform::kTaskListScan).wait(10).key(27).wait(10).key('x');
  EXPECT_EQ(read_all(), (std::vector<int>{'x'}));
  ASSERT_GE(pictures.size(), 2u);
  // Shown while open, and never in the program's screen; the last picture
  // is the screen as it was.
  EXPECT_GT(differing(pictures[pictures.size() - 2], before), 1000);
  EXPECT_EQ(differing(pictures.back(), before), 0);
  EXPECT_EQ(differing(platform::screen(), before), 0);
}

// A label longer than the list is wide (a long translation) is cut inside
// the list's frame: nothing is drawn right of it.
TEST_F(TaskListTest, ALabelTooLongForTheListStaysInsideItsFrame) {
  gfx::Bitmap drawn;
  for (const std::string& label : {std::string("Kısa"), std::string(60, 'W')}) {
    drawn = before;
    platform::draw_task_list(drawn, platform::fonts(), {label}, 1, "");
    int right_of_frame = 0;
    for (int y = 90; y < 90 + 24 * 4 + 8; ++y) {
      // Between the frame's line and the box's edge (x 600, drawn) its blue; past it
      // the screen as it was.
      for (int x = 40 + 560 - 2; x < gfx::kWidth; ++x) {
        right_of_frame += drawn.get(x, y) != (x <= 40 + 560 ? 1 : before.get(x, y));
      }
    }
    EXPECT_EQ(right_of_frame, 0) << label;
  }
}

TEST_F(TaskListTest, ArrowsMoveTheHighlightAndF11ClosesTheListToo) {
  backend.ext(platform::kTaskListScan).wait(10).ext(80).wait(10).ext(80).wait(10);
  backend.ext(platform::kTaskListScan).wait(10).key('x');
  EXPECT_EQ(read_all(), (std::vector<int>{'x'}));
  ASSERT_GE(pictures.size(), 4u);
  const auto n = pictures.size();
  const gfx::Bitmap &first = pictures[n - 4], &second = pictures[n - 3], &third = pictures[n - 2];
  EXPECT_GT(differing(first, second), 100);
  EXPECT_EQ(differing(first, third), 0);  // past the last row: the first again
  EXPECT_EQ(differing(pictures.back(), before), 0);
}

TEST_F(TaskListTest, ClosingTheWindowWhileItIsOpenClosesTheProgramAsEver) {
  // The close reaches the program as its Esc (no quit handler set here),
  // whether it comes while the list is open or with F11 itself.
  backend.ext(platform::kTaskListScan).wait(10).close_window();
  EXPECT_EQ(read_all(), (std::vector<int>{27}));
  backend.ext(platform::kTaskListScan).close_window();
  EXPECT_EQ(read_all(), (std::vector<int>{27}));
}

TEST_F(TaskListTest, WithoutTasksF11IsTheProgramsKey) {
  platform::set_host_tasks({});
  backend.ext(platform::kTaskListScan).ext(134);
  EXPECT_EQ(read_all(), (std::vector<int>{0, 133, 0, 134}));
}

// What a listener hears, one announcement a list, as the narration file
// has them.
class Heard : public speech::Sink {
 public:
  explicit Heard(std::vector<std::string>& said) : said_(said) {}
  void say(const std::string& utf8) override { said_.push_back(utf8); }

 private:
  std::vector<std::string>& said_;
};

// The list is drawn over a copy of the picture, which the narrator never
// reads: it says the list itself. Opening: its title, the row with its
// place and its keys; each arrow the new row (round past either end); Esc
// and F11 that it closed. (Enter and a task's outcome: e2e_tasks.)
TEST_F(TaskListTest, TheListIsSaidRowByRowWithItsPlace) {
  std::vector<std::string> said;
  std::vector<std::unique_ptr<speech::Sink>> sinks;
  sinks.push_back(std::make_unique<Heard>(said));
  platform::enable_speech(std::move(sinks));
  backend.ext(platform::kTaskListScan).wait(10).ext(80).wait(10).ext(80).wait(10).ext(72);
  backend.wait(10).key(27).wait(10).ext(platform::kTaskListScan).wait(10);
  backend.ext(platform::kTaskListScan).wait(10).key('x');
  EXPECT_EQ(read_all(), (std::vector<int>{'x'}));
  const std::string opened = "Tasks (F11). Yedekle, 1/2. Enter: run  Esc: close";
  const std::vector<std::string> expected = {
      opened,
      "Geri y\xc3\xbckle, 2/2",
      "Yedekle, 1/2",
      "Geri y\xc3\xbckle, 2/2",
      "Task list closed",
      opened,
      "Task list closed",
  };
  // (What the program's own wait says of the x after it is its narrator's.)
  ASSERT_GE(said.size(), expected.size());
  said.resize(expected.size());
  EXPECT_EQ(said, expected);
}

TEST(RestartArguments, LeaveOutTheDriveCTheTaskReplaced) {
  const struct {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"gradebook"}, {"gradebook"}},
      {{"gradebook", "--drive-c", "/a", "--speech"}, {"gradebook", "--speech"}},
      {{"gradebook", "--drive-c=/a", "--scale", "2"}, {"gradebook", "--scale", "2"}},
      {{"gradebook", "--contact", "--drive-c"}, {"gradebook", "--contact"}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::restart_arguments(c.in), c.out);
}

}  // namespace
