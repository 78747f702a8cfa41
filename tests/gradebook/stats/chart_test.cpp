// The statistics chart: the explanation, the no-data notice, the bars and
// their counts, and the report question's answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/settings.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/stats/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

class ChartTest : public GradebookTest {
 protected:
  // The class laid down and made active, then F4, the exam's entry, Enter
  // and the explanation's key: the script runs out on the chart's key.
  void chart(const std::vector<Grades>& grades, int exam) {
    put_class(drive_, "sinif.dat", grades);
    make_active("sinif.dat");
    open_menu_entry(exam);
    backend_.key(' ');
  }
  void open_menu_entry(int exam) {
    backend_.ext(dos::kF4);
    for (int i = 1; i < exam; ++i) backend_.ext(dos::kDown);
    backend_.key(13);
  }
  void run() { run_screens_from(gb::menuciz); }
};

// The axes, the arrows, the sample bar, the captions and their pointers.
TEST_F(ChartTest, ExplanationScreenWaitsForAKey) {
  put_class(drive_, "sinif.dat", {{73, 0, 0}});
  make_active("sinif.dat");
  open_menu_entry(1);
  run();
  EXPECT_EQ(gb::menu.exam, 0) << "the chart has not started";
  EXPECT_TRUE(shows("chart-explanation"));
}

// A class and the exam chosen, against the chart's screen: the axes and
// their labels, one bar per grade received (6 pixels a grade from x 10,
// 360 / students pixels a student), its count beside its top.
struct BarsCase {
  const char* name;
  const char* screen;  // chart-<screen>.png
  std::vector<Grades> grades;
  int exam;
};

void PrintTo(const BarsCase& c, std::ostream* os) { *os << c.name; }

class ChartBarsTest : public ChartTest, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(ChartBarsTest, OneBarPerGradeReceived) {
  const BarsCase& c = GetParam();
  chart(c.grades, c.exam);
  run();
  EXPECT_EQ(gb::menu.exam, c.exam);
  EXPECT_TRUE(shows(std::string("chart-") + c.screen));
}

const BarsCase kBars[] = {
    // One student: the bar of the chosen exam's grade is the whole 360 pixels.
    {"OneStudentFirstExam", "one-student-exam-1", {{73, 20, 100}}, 1},
    {"OneStudentSecondExam", "one-student-exam-2", {{73, 20, 100}}, 2},
    {"OneStudentFinal", "one-student-exam-3", {{73, 20, 100}}, 3},
    // The case the chart was drawn to: x 448-454 from y 60, "1" at (1,58).
    {"OneStudentAt73", "one-student-exam-1", {{73, 0, 0}}, 1},
    // Grade 100 ends at x 616, beside the arrow of the axis.
    {"OneStudentAt100", "one-student-exam-3", {{100, 0, 0}}, 1},
    // 360 / 7 = 51: seven students reach y 63, not 60.
    {"SevenShareAGrade", "seven-share-a-grade", times(7, {88, 0, 0}), 1},
    {"SevenOnTwoGrades", "seven-on-two-grades", times(4, {0, 0, 0}) + times(3, {0, 50, 0}), 2},
    {"GradesOutsideTheScaleHaveNoBar", "grades-outside-the-scale-have-no-bar",
     times(2, {0, 0, 101}) + times(2, {0, 0, -1}) + times(2, {0, 0, 100}), 3},
    {"ThreeHundredSixty", "three-hundred-sixty", times(360, {55, 0, 0}), 1},
    // Past 360 students a student is 0 pixels: flat bars on the axis, every
    // count at y 418.
    {"ThreeHundredSixtyOneFlat", "three-hundred-sixty-one-flat",
     times(300, {30, 0, 0}) + times(61, {90, 0, 0}), 1},
    {"FlatBarsLieOnTheAxis", "flat-bar-lies-on-the-axis", times(361, {50, 0, 0}), 1},
};

INSTANTIATE_TEST_SUITE_P(Classes, ChartBarsTest, ::testing::ValuesIn(kBars),
                         [](const auto& p) { return std::string(p.param.name); });

// No class, a file that is not there, an empty class, a file shorter than
// one record: the notice, then the main menu loop with General information
// current.
TEST_F(ChartTest, NoDataNotice) {
  for (const char* what : {"none", "missing", "empty", "partial"}) {
    for (bool answered : {false, true}) {
      SCOPED_TRACE(::testing::Message() << what << (answered ? ", answered" : ""));
      restart();
      const std::string name = what;
      if (name == "missing") make_active("yok.dat");
      if (name == "empty" || name == "partial") {
        put_class(drive_, "sinif.dat", {});
        make_active("sinif.dat");
      }
      if (name == "partial") {
        std::ofstream(drive_ / "zermin" / "sinif.dat", std::ios::binary) << std::string(33, 'x');
      }
      gb::menu.bar_left = 20;
      gb::menu.bar_right = 115;
      gb::menu.exam = 1;
      if (answered) backend_.key(' ').key(13);
      run_screens_from(gb::cizist);
      if (!answered) {
        EXPECT_TRUE(shows("chart-no-data"));
        continue;
      }
      EXPECT_FALSE(gb::ls.is_open());
      EXPECT_EQ(gb::menu.bar_left, 335);
      EXPECT_EQ(gb::menu.bar_right, 465);
      // The notice is gone; Enter in the main loop opened General information.
      EXPECT_TRUE(shows("chart-no-data-then-general-menu"));
    }
  }
}

// The question after the chart's key: e or E, h, H or Esc; the rest is ignored.
struct AnswerCase {
  const char* name;
  std::uint8_t key;
  bool report;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ChartAnswerTest : public ChartTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ChartAnswerTest, QuestionTakesOnlyItsAnswers) {
  const AnswerCase& c = GetParam();
  chart({{40, 50, 60}}, 2);
  backend_.key(' ');  // the chart's key
  for (char ignored : std::string("xy1 \r")) backend_.key(static_cast<std::uint8_t>(ignored));
  run();
  EXPECT_TRUE(shows("chart-question"));
  EXPECT_TRUE(gb::ls.is_open()) << "the chart holds the class file while it asks";

  restart();
  chart({{40, 50, 60}}, 2);
  gb::menu.bar_left = 20;
  backend_.key(' ').key('x').key(c.key);
  run();
  EXPECT_FALSE(gb::ls.is_open());
  if (c.report) {
    EXPECT_TRUE(shows("chart-answered-report"));
  } else {
    EXPECT_EQ(gb::menu.bar_left, 335);
    // The strips red again, the work area cleared.
    EXPECT_TRUE(shows("chart-answered-no-report"));
  }
}

const AnswerCase kAnswers[] = {
    {"e", 'e', true}, {"E", 'E', true}, {"h", 'h', false}, {"H", 'H', false}, {"Esc", 27, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, ChartAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// --high-contrast for the duration of a test.
struct HighContrast {
  HighContrast() { gb::high_contrast = "1"; }
  ~HighContrast() { gb::high_contrast.clear(); }
};

// The axes: blue by default (the reviewed screens), white in high contrast;
// nothing else of the chart changes.
TEST_F(ChartTest, HighContrastDrawsTheAxesWhite) {
  for (const bool high : {false, true}) {
    SCOPED_TRACE(high ? "high contrast" : "default");
    restart();
    std::optional<HighContrast> contrast;
    if (high) contrast.emplace();
    chart({{73, 0, 0}}, 1);
    run();
    const int axis = high ? 15 : 1;
    EXPECT_EQ(px(10, 300), axis);   // the vertical axis
    EXPECT_EQ(px(300, 420), axis);  // the horizontal one
    EXPECT_EQ(px(450, 200), 14);    // the bar stays yellow
  }
}

}  // namespace
}  // namespace gbtest
