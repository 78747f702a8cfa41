// Start-up, the title and opening screens, the About screen and the
// shutdown sequence, on the virtual clock.
#include "gradebook/shell/opening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gradebook/kit/flow.h"
#include "gradebook/kit/settings.h"
#include "gradebook/shell/one_writer.h"
#include "gradebook/shell/startup.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/files/drive_lock.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

struct Sleep {
  int ms;
  std::uint64_t at;  // virtual time when it started
  int il, jl;        // the second screen's ball then
};

class StartupTest : public GradebookTest {
 protected:
  void SetUp() override {
    GradebookTest::SetUp();
    watch();
  }
  void watch() {
    sleeps_.clear();
    backend_.on_sleep = [this](int ms) {
      sleeps_.push_back({ms, backend_.now_ms(), gb::il, gb::jl});
      if (on_sleep_) on_sleep_(ms);
    };
  }
  void restart_watched() {
    restart();
    watch();
  }
  // The delays from the one at index `from` on.
  std::vector<int> delays_from(std::size_t from) const {
    std::vector<int> out;
    for (std::size_t i = from; i < sleeps_.size(); ++i) out.push_back(sleeps_[i].ms);
    return out;
  }
  std::size_t first_sleep_after(std::uint64_t t) const {
    std::size_t i = 0;
    while (i < sleeps_.size() && sleeps_[i].at < t) ++i;
    return i;
  }

  std::vector<Sleep> sleeps_;
  std::function<void(int)> on_sleep_;
};

// The About drawing's delays: 40 pairs of bars 30 ms apart, four circles 50 ms apart.
std::vector<int> about_delays() {
  std::vector<int> d(40, 30);
  d.insert(d.end(), 4, 50);
  return d;
}

// The title screen as the first wait for a key finds it, before the first
// block (whose colour is drawn by lot).
TEST_F(StartupTest, TitleScreen) {
  std::optional<gfx::Bitmap> title;
  backend_.on_pump = [&] {
    if (!title && backend_.is_open()) title = platform::screen();
  };
  backend_.wait(10).key('a');
  run_program();
  ASSERT_TRUE(title.has_value());
  EXPECT_TRUE(shows("title", *title));
}

TEST_F(StartupTest, EscInTheMainLoopEndsWithStatusZero) {
  backend_.wait(100).key('a').wait(100).ext(dos::kUp).wait(100).key(27);
  EXPECT_EQ(run_program(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(drive_ / "zermin"));
  std::vector<int> tail = about_delays();
  tail.push_back(500);
  const std::vector<int> all = delays_from(0);
  ASSERT_GE(all.size(), tail.size());
  EXPECT_EQ(std::vector<int>(all.end() - static_cast<std::ptrdiff_t>(tail.size()), all.end()),
            tail);
  EXPECT_TRUE(shows("shutdown")) << "the About drawing on a dark grey screen";
}

TEST_F(StartupTest, EscAndCikisGiveTheSamePicture) {
  backend_.wait(100).key('a').wait(100).ext(dos::kUp).key(27);
  EXPECT_EQ(run_program(), 0);
  const gfx::Bitmap by_esc = platform::screen();
  restart_watched();
  backend_.wait(100).key('a').wait(100).ext(dos::kUp).ext(dos::kF1).ext(dos::kUp).key(13);
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(std::memcmp(by_esc.data(), platform::screen().data(), gfx::kWidth * gfx::kHeight), 0);
  EXPECT_EQ(sleeps_.back().ms, 500);
}

TEST_F(StartupTest, AnExistingDataDirectoryIsNoError) {
  std::filesystem::create_directories(drive_ / "zermin");
  std::ofstream(drive_ / "zermin" / "ALI.DAT") << "x";
  backend_.wait(100).key('a').wait(100).key(27);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(std::filesystem::exists(drive_ / "zermin" / "ALI.DAT"));
}

// A class put in place by a command killed between its moves is finished by
// the next start of the screens, before a screen reads it.
TEST_F(StartupTest, AStartFinishesAnInterruptedPut) {
  const auto data = drive_ / "zermin";
  std::filesystem::create_directories(data);
  std::ofstream(data / "ALI.dat") << "old";
  std::ofstream(data / "yuzde1.dat") << "new weights";
  std::ofstream(data / "yuzde2.dat") << "old weights";
  std::ofstream(data / "degisim.dat") << "new";
  std::ofstream(data / "degisim.log") << "ALI.dat\n11\nnew weights";
  backend_.wait(100).key('a').wait(100).key(27);
  EXPECT_EQ(run_program(), 0);
  std::ifstream in(data / "ALI.dat");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_FALSE(std::filesystem::exists(data / "degisim.log"));
  EXPECT_FALSE(std::filesystem::exists(data / "yuzde2.dat"));
}

// One window writes a drive C at a time. The second on the same drive C
// asks, before any screen, whether to open read-only or to quit; either way
// it leaves an interrupted put to the writer.
struct SecondWindow {
  static inline int asked = 0;
  static inline std::string folder;
  static bool open_read_only(const std::string& f) { return ask(f, true); }
  static bool quit(const std::string& f) { return ask(f, false); }
  static bool ask(const std::string& f, bool answer) {
    ++asked;
    folder = f;
    return answer;
  }
};

class OneWriterTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SecondWindow::asked = 0;
    std::filesystem::create_directories(drive_ / "zermin");
    std::ofstream(drive_ / "zermin" / "degisim.log") << "ALI.dat\n3\nnew";
  }
  void TearDown() override {
    gb::read_only_question = gb::ask_read_only;
    StartupTest::TearDown();
  }
  bool journal_kept() const { return std::filesystem::exists(drive_ / "zermin" / "degisim.log"); }
};

TEST_F(OneWriterTest, ASecondWindowThatQuitsEndsWithStatusOneBeforeAnyScreen) {
  const dos::WriterLock first = dos::WriterLock::try_now();
  ASSERT_TRUE(first.held());
  gb::read_only_question = SecondWindow::quit;
  backend_.wait(100).key('a').wait(100).key(27);
  EXPECT_EQ(run_program(), 1);
  EXPECT_EQ(SecondWindow::asked, 1);
  EXPECT_EQ(SecondWindow::folder, dos::drive_c().string());
  EXPECT_FALSE(backend_.is_open()) << "no window opened";
  EXPECT_TRUE(journal_kept());
}

TEST_F(OneWriterTest, ASecondWindowOpenedReadOnlyRefusesWritesToItsEnd) {
  const dos::WriterLock first = dos::WriterLock::try_now();
  ASSERT_TRUE(first.held());
  gb::read_only_question = SecondWindow::open_read_only;
  bool refused_throughout = true;
  backend_.on_pump = [&] { refused_throughout = refused_throughout && dos::writes_refused(); };
  backend_.wait(100).key('a').wait(100).key(27);
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(SecondWindow::asked, 1);
  EXPECT_TRUE(refused_throughout);
  EXPECT_FALSE(dos::writes_refused()) << "let go at the end";
  EXPECT_TRUE(journal_kept());
}

TEST_F(OneWriterTest, TheFirstWindowHoldsTheLockToItsEndWithoutAsking) {
  gb::read_only_question = SecondWindow::quit;
  bool held_throughout = true;
  backend_.on_pump = [&] {
    held_throughout = held_throughout && !dos::writes_refused() &&
                      dos::WriterLock::try_now().state() == dos::WriterLock::State::kTaken;
  };
  backend_.wait(100).key('a').wait(100).key(27);
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(SecondWindow::asked, 0);
  EXPECT_TRUE(held_throughout);
  EXPECT_TRUE(dos::WriterLock::try_now().held()) << "let go at the end";
  EXPECT_FALSE(journal_kept()) << "the writer finished the put";
}

TEST_F(StartupTest, ADisplayThatCannotBeOpenedIsReportedWithStatusOne) {
  backend_.set_open_failure("no display here");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_program(), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no display here"), std::string::npos) << err;
  EXPECT_TRUE(sleeps_.empty()) << "no screen ran";
}

TEST_F(StartupTest, ClosingTheWindowEndsWithStatusZeroAndEveryFileClosed) {
  for (int when : {50, 2000}) {  // during the first opening screen; in the main loop
    restart_watched();
    open_display();
    gb::ls = dos::fopen("c:\\zermin\\a.dat", "a+");
    ASSERT_TRUE(gb::ls.is_open());
    if (when > 100) backend_.wait(100).key('a').wait(100).key('b');
    backend_.wait(when).close_window();
    EXPECT_EQ(run_program(), 0) << when;
    EXPECT_FALSE(gb::ls.is_open()) << when;
  }
}

// ---- the opening screens -----------------------------------------------

TEST_F(StartupTest, TheFirstScreensKeyIsUsedUp) {
  // Had the first Esc stayed waiting, the main loop would have ended the
  // program long before the second one.
  backend_.wait(200).key(27).wait(3000).key(27);
  EXPECT_EQ(run_program(), 0);
  EXPECT_GE(backend_.now_ms(), 3200u);
  // Blocks step every 20 ms until the key, then the ball every 20 ms.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sleeps_[i].ms, 20);
}

TEST_F(StartupTest, AnExtendedKeysScanCodePassesBothScreens) {
  backend_.wait(200).ext(dos::kF1);
  run_program();
  EXPECT_TRUE(shows("menu-file-1")) << "F1 opened the File menu";
  EXPECT_LT(sleeps_.back().at, 200u) << "the second screen ended at once";
}

TEST_F(StartupTest, TheSecondScreensKeyIsTheMainLoopsFirst) {
  backend_.wait(100).key('a').wait(500).key(13);
  run_program();
  EXPECT_TRUE(shows("menu-file-1-by-enter")) << "Enter opened the File menu";
}

TEST_F(StartupTest, SecondScreenBallAndLetters) {
  // The black panel, the four letters, and the ball during its pause.
  std::optional<gfx::Bitmap> ball;
  on_sleep_ = [&](int ms) {
    if (ms != 20 || backend_.now_ms() < 400 || ball) return;
    ball = platform::screen();
  };
  backend_.wait(100).key('a').wait(1000).ext(dos::kUp);
  run_program();
  ASSERT_TRUE(ball.has_value());
  EXPECT_TRUE(shows("opening2-ball", *ball));
}

TEST_F(StartupTest, FirstScreenStartsOverAfter2501Blocks) {
  std::optional<gfx::Bitmap> before, after;
  int blocks = 0;
  on_sleep_ = [&](int ms) {
    if (ms != 20) return;
    ++blocks;
    if (blocks == 2500) before = platform::screen();
    if (blocks == 2504) after = platform::screen();
  };
  backend_.wait(2600 * 21).ext(dos::kUp);  // a poll costs a millisecond here
  run_program();
  ASSERT_TRUE(before.has_value());
  ASSERT_TRUE(after.has_value());
  const Box field{20, 100, 619, 445};
  platform::screen() = *before;
  snap("opening1-2500-blocks");
  EXPECT_GT(count_not(field, 8), 20000) << "the path painted the screen";
  platform::screen() = *after;
  snap("opening1-restarted");
  EXPECT_LT(count_not(field, 8), 3 * 400) << "three new blocks on a clean work area";
  EXPECT_GT(count_not({80, 100, 120, 150}, 8), 100) << "they start from (100, 100) again";
  EXPECT_GT(count({150, 10, 500, 70}, 14), 300) << "the title drawn again";
}

// The ball steps 10 pixels on each axis and turns back on an axis exactly
// when its centre went past that axis's limits (30 and 600 across, 40 and
// 440 down): in a corner on both axes at once.
TEST_F(StartupTest, TheBallTurnsBackPastItsLimits) {
  backend_.wait(100).key('a').wait(20000).ext(dos::kUp);
  run_program();
  std::vector<std::pair<int, int>> path;  // the centre at each 20 ms pause
  std::size_t i = 0;
  while (i < sleeps_.size() && sleeps_[i].il == 100 && sleeps_[i].jl == 100) ++i;
  for (; i < sleeps_.size(); ++i)
    if (sleeps_[i].ms == 20) path.emplace_back(sleeps_[i].il, sleeps_[i].jl);
  ASSERT_GT(path.size(), 560u);
  EXPECT_EQ(path[0], std::make_pair(90, 110)) << "the first step is left and down";
  int corners = 0;
  for (std::size_t j = 2; j < path.size(); ++j) {
    const auto [x0, y0] = path[j - 2];
    const auto [x1, y1] = path[j - 1];
    const auto [x2, y2] = path[j];
    ASSERT_EQ(std::abs(x2 - x1), 10) << j;
    ASSERT_EQ(std::abs(y2 - y1), 10) << j;
    const bool past_x = x1 < 30 || x1 > 600, past_y = y1 < 40 || y1 > 440;
    EXPECT_EQ(x2 - x1 != x1 - x0, past_x) << "at (" << x1 << "," << y1 << ")";
    EXPECT_EQ(y2 - y1 != y1 - y0, past_y) << "at (" << x1 << "," << y1 << ")";
    corners += past_x && past_y;
  }
  EXPECT_GT(corners, 0) << "the path reaches a corner";
}

constexpr int kLetterX[] = {70, 230, 410, 590};
constexpr const char* kLetterText[] = {"O", "R", "V", "E"};

bool in_window(int il) {
  for (int x : kLetterX)
    if (x - 20 < il && il < x + 40) return true;
  return false;
}

TEST_F(StartupTest, ALetterPopsWhereTheBallCrossesItsRow) {
  // The screen during the first pop and just after it.
  std::optional<gfx::Bitmap> popped, after;
  int popped_il = 0;
  on_sleep_ = [&](int ms) {
    if (ms == 20 && popped && !after) after = platform::screen();
    if (ms == 150 && !popped) {
      popped = platform::screen();
      popped_il = gb::il;
    }
  };
  backend_.wait(100).key('a').wait(120000).ext(dos::kUp);
  run_program();
  const std::size_t start = first_sleep_after(110);
  int pops = 0;
  for (std::size_t i = start; i + 1 < sleeps_.size() && sleeps_[i].at < 120000; ++i) {
    const Sleep& s = sleeps_[i];
    if (s.ms == 150) {
      ++pops;
      EXPECT_EQ(s.jl, 260) << i;
      EXPECT_TRUE(in_window(s.il)) << s.il;
    } else if (s.ms == 20) {
      const bool should_pop = s.jl == 260 && in_window(s.il);
      EXPECT_EQ(sleeps_[i + 1].ms == 150, should_pop) << "ball at " << s.il << "," << s.jl;
    }
  }
  EXPECT_GT(pops, 0);
  ASSERT_TRUE(popped && after);
  // During the pause the letter whose window the ball is in shows in white
  // at size 8; after it, that is erased and the letter is back at size 5.
  const char* text = nullptr;
  int letter = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    if (kLetterX[k] - 20 < popped_il && popped_il < kLetterX[k] + 40) {
      letter = kLetterX[k];
      text = kLetterText[k];
    }
  }
  ASSERT_NE(text, nullptr) << popped_il;
  const Box around{letter - 15, 200, std::min(letter + 150, 630), 470};  // inside the bevel
  auto drawn_alone = [&](int size) {
    bgi::cleardevice();
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, size);
    bgi::setcolor(15);
    bgi::outtextxy(letter, 240, text);
    return platform::screen();
  };
  const gfx::Bitmap size5 = drawn_alone(5), size8 = drawn_alone(8);
  int white_during = 0, white_after = 0;
  for (int y = around.y1; y <= around.y2; ++y) {
    for (int x = around.x1; x <= around.x2; ++x) {
      ASSERT_EQ(popped->get(x, y) == 15, size8.get(x, y) == 15)
          << "during, (" << x << "," << y << ")";
      if (after->get(x, y) == 15) {
        ASSERT_EQ(size5.get(x, y), 15) << "after, (" << x << "," << y << ")";
      }
      white_during += popped->get(x, y) == 15;
      white_after += after->get(x, y) == 15;
    }
  }
  EXPECT_GT(white_during * 4, white_after * 5) << "bigger during the pause";
  EXPECT_TRUE(shows("opening2-pop", *popped));
}

TEST_F(StartupTest, AboutScreen) {
  backend_.wait(100).key('a').wait(100).ext(dos::kF5).key(13);
  run_program();
  const std::size_t from = first_sleep_after(200);
  EXPECT_EQ(delays_from(from), about_delays());
  EXPECT_EQ(bgi::getcolor(), 3);
  EXPECT_TRUE(shows("about"));
}

TEST_F(StartupTest, TheContactLineIsASetting) {
  const std::string saved = gb::contact;
  backend_.wait(100).key('a').wait(100).ext(dos::kF5).key(13);
  run_program();
  const int with_default = count({550, 70, 600, 450}, 15);
  restart_watched();
  gb::contact = "a@b";
  backend_.wait(100).key('a').wait(100).ext(dos::kF5).key(13);
  run_program();
  const int with_short = count({550, 70, 600, 450}, 15);
  gb::contact = saved;
  EXPECT_GT(with_short, 0);
  EXPECT_LT(with_short * 3, with_default);
}

}  // namespace
// --contact: a line longer than the About screen can show (upright from
// y 70, ending above the bottom bar at y 450), or with a character its font
// lacks, is refused with status 2 before the display opens; every line
// taken, down to the widest letters, ends above the bar.
TEST_F(StartupTest, AContactLineTheAboutScreenCannotShowIsRefused) {
  const std::string saved = gb::contact;
  struct Case {
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {saved + "x", "380"},          {std::string(12, 'm'), "380"},
      {std::string(60, '.'), "380"}, {"\xC5\x9Fule@okul", "ASCII"},  // "şule" in UTF-8
      {"ali\tveli", "ASCII"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    restart_watched();
    gb::contact = text;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_program(), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("gradebook: --contact '" + text + "'"), 0u) << err;
    EXPECT_NE(err.find(why), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(backend_.is_open());
  }
  gb::contact = saved;
}

TEST_F(StartupTest, EveryContactLineTakenEndsAboveTheBottomBar) {
  const std::string saved = gb::contact;
  open_display();
  for (const std::string& text :
       {saved, std::string(11, 'm'), std::string(11, '@'), std::string("a@b")}) {
    SCOPED_TRACE(text);
    gb::contact = text;
    EXPECT_EQ(gb::contact_misfit(), "");
    bgi::cleardevice();
    gb::hakkinda();
    snap("contact-" + std::to_string(text.size()) + "-" + text.substr(0, 1));
    EXPECT_GT(count({545, 70, 600, 449}, 15), 0);
    EXPECT_EQ(count({545, 450, 600, 479}, 15), 0);
  }
  gb::contact = saved;
}

}  // namespace gbtest
