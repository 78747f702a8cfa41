// The statistics chart: the explanation, the no-data notice, the bars and
// their counts at their coordinates, and the report question's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/stats/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

constexpr Box kWorkArea = {20, 49, 619, 446};  // inside the work area's bevel
constexpr int kWorkAreaPixels = 600 * 398;
constexpr Box kGeneralFirst = {342, 55, 550, 85};  // the General information menu's first entry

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

  // The bar of grade g, n students high at miktar pixels each, its count at
  // the axis beside its top.
  static void expect_bar(int g, int n, int miktar) {
    SCOPED_TRACE(::testing::Message() << "grade " << g << ", " << n << " students");
    const int x = 6 * g + 10, top = 420 - miktar * n;
    EXPECT_EQ(count({x, top, x + 6, 420}, 14), 7 * (421 - top)) << "the front face";
    EXPECT_NE(px(x, top - 1), 14) << "nothing above the front face";
    EXPECT_EQ(px(x + 3, top - 3), 14) << "the top face";
    EXPECT_EQ(px(x + 9, top - 3), 14) << "the side";
    EXPECT_TRUE(text_at(1, top - 2, std::to_string(n), 4));
  }
  // The bottom of grade g's bar, over the axis (clear of its neighbours'
  // sides); a flat bar has only its bottom.
  static bool has_bar(int g) { return px(6 * g + 12, 420) == 14; }
};

TEST_F(ChartTest, ExplanationScreenWaitsForAKey) {
  put_class(drive_, "sinif.dat", {{73, 0, 0}});
  make_active("sinif.dat");
  open_menu_entry(1);
  run();
  snap("chart-explanation");
  EXPECT_EQ(gb::menu.exam, 0) << "the chart has not started";
  EXPECT_EQ(px(100, 150), 1) << "vertical axis";
  EXPECT_EQ(px(200, 280), 1) << "horizontal axis";
  EXPECT_EQ(px(150, 200), 2) << "level line";
  EXPECT_EQ(px(180, 250), 14) << "sample bar";
  EXPECT_EQ(px(85, 195), 0) << "ring around the count";
  EXPECT_EQ(px(180, 305), 0) << "ring around the grade";
  EXPECT_EQ(px(92, 200), 0) << "pointer to the first caption";
  EXPECT_EQ(px(250, 160), 0);
  EXPECT_EQ(px(187, 290), 0) << "pointer to the second caption";
  EXPECT_EQ(px(250, 320), 0);
  EXPECT_TRUE(text_at(96, 99, "\x1E", 1));
  EXPECT_TRUE(text_at(277, 277, "\x10", 1));
  EXPECT_TRUE(text_at(255, 160, "Belirtilen Notu Alan Ogrenci Sayisi", 14));
  EXPECT_TRUE(text_at(255, 320, "Alinan Not", 14));
  EXPECT_TRUE(text_at(120, 100, "Ogrenci Sayisi", 14));
  EXPECT_TRUE(text_at(80, 200, "i", 14));
  EXPECT_TRUE(text_at(175, 290, "j", 14));
  EXPECT_TRUE(text_at(290, 280, "Not", 14));
}

// One student: the bar of the chosen exam's grade is the whole 360 pixels.
TEST_F(ChartTest, OneStudentFillsTheHeightInTheChosenExam) {
  const int grade[] = {73, 20, 100};
  for (int exam = 1; exam <= 3; ++exam) {
    SCOPED_TRACE(::testing::Message() << "exam " << exam);
    restart();
    chart({{73, 20, 100}}, exam);
    run();
    snap("chart-one-student-" + std::to_string(exam));
    EXPECT_EQ(gb::menu.exam, exam);
    expect_bar(grade[exam - 1], 1, 360);
    for (int g = 0; g <= 100; ++g) {
      if (g != grade[exam - 1]) {
        EXPECT_FALSE(has_bar(g)) << "grade " << g;
      }
    }
  }
  // The case the chart was drawn to: x 448-454 from y 60, "1" at (1,58).
  restart();
  chart({{73, 0, 0}}, 1);
  run();
  EXPECT_EQ(count({448, 60, 454, 420}, 14), 7 * 361);
  EXPECT_NE(px(447, 200), 14);
  EXPECT_NE(px(455, 200), 14);
  EXPECT_TRUE(only_text(1, 58, "1", 4));
}

TEST_F(ChartTest, EmptyChartHasItsAxesAndLabels) {
  chart({{100, 0, 0}}, 1);
  run();
  snap("chart-axes");
  EXPECT_EQ(px(5, 200), 0) << "left strip black";
  EXPECT_EQ(px(632, 200), 0) << "right strip black";
  EXPECT_EQ(px(300, 300), 0) << "work area black";
  EXPECT_EQ(px(10, 439), 1) << "vertical axis to y 439";
  EXPECT_EQ(px(10, 100), 1);
  EXPECT_EQ(px(0, 420), 1) << "horizontal axis from x 0";
  EXPECT_EQ(px(628, 420), 1) << "to x 628";
  EXPECT_TRUE(text_at(8, 50, "\x1E", 14));
  EXPECT_TRUE(text_at(630, 420, "\x10", 14));
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(text_at(70 + 60 * k, 430, std::to_string(10 * k + 10), 14));
    EXPECT_TRUE(text_at(40 + 60 * k, 435, std::to_string(10 * k + 5), 15));
  }
  expect_bar(100, 1, 360);
  EXPECT_EQ(px(616, 300), 14) << "grade 100 ends at x 616";
}

struct BarsCase {
  const char* name;
  std::vector<Grades> grades;
  int exam;
  int miktar;
  std::vector<std::pair<int, int>> bars;  // grade, students
};

void PrintTo(const BarsCase& c, std::ostream* os) { *os << c.name; }

class ChartBarsTest : public ChartTest, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(ChartBarsTest, OneBarPerGradeReceived) {
  const BarsCase& c = GetParam();
  chart(c.grades, c.exam);
  run();
  snap(std::string("chart-") + c.name);
  for (const auto& [g, n] : c.bars) expect_bar(g, n, c.miktar);
  int bars = 0;
  for (int g = 0; g <= 100; ++g) bars += has_bar(g);
  EXPECT_EQ(bars, static_cast<int>(c.bars.size()));
}

const BarsCase kBars[] = {
    // 360 / 7 = 51: seven students reach y 63, not 60.
    {"SevenShareAGrade", times(7, {88, 0, 0}), 1, 51, {{88, 7}}},
    {"SevenOnTwoGrades", times(4, {0, 0, 0}) + times(3, {0, 50, 0}), 2, 51, {{0, 4}, {50, 3}}},
    {"GradesOutsideTheScaleHaveNoBar",
     times(2, {0, 0, 101}) + times(2, {0, 0, -1}) + times(2, {0, 0, 100}),
     3,
     60,
     {{100, 2}}},
    {"ThreeHundredSixty", times(360, {55, 0, 0}), 1, 1, {{55, 360}}},
    // Past 360 students a student is 0 pixels: flat bars, every count at y 418.
    {"ThreeHundredSixtyOneFlat",
     times(300, {30, 0, 0}) + times(61, {90, 0, 0}),
     1,
     0,
     {{30, 300}, {90, 61}}},
};

INSTANTIATE_TEST_SUITE_P(Classes, ChartBarsTest, ::testing::ValuesIn(kBars),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ChartTest, FlatBarsLieOnTheAxis) {
  chart(times(361, {50, 0, 0}), 1);
  run();
  EXPECT_EQ(count({310, 420, 316, 420}, 14), 7) << "the bar is the axis";
  EXPECT_EQ(count({310, 60, 319, 416}, 14), 0) << "nothing above it";
  EXPECT_TRUE(only_text(1, 418, "361", 4));
}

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
        snap("chart-no-data");
        EXPECT_TRUE(plain({100, 100, 600, 150})) << "the red panel, raised";
        EXPECT_TRUE(text_at(120, 125, "Herhangi Bir Aktif Dosya Yok Yada Dosyada Kayit Yok", 14));
        continue;
      }
      EXPECT_FALSE(gb::ls.is_open());
      EXPECT_EQ(gb::menu.bar_left, 335);
      EXPECT_EQ(gb::menu.bar_right, 465);
      EXPECT_TRUE(lit(kGeneralFirst)) << "Enter in the main loop opened General information";
      EXPECT_EQ(px(300, 200), 8) << "the notice is gone";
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
  snap("chart-question");
  EXPECT_TRUE(text_at(120, 150, "Ayrintili Bir Rapor Istiyor musunuz ?[e/h]", 14));
  EXPECT_EQ(px(110, 110), 8) << "grey box";
  EXPECT_TRUE(gb::ls.is_open()) << "the chart holds the class file while it asks";

  restart();
  chart({{40, 50, 60}}, 2);
  gb::menu.bar_left = 20;
  backend_.key(' ').key('x').key(c.key);
  run();
  EXPECT_FALSE(gb::ls.is_open());
  if (c.report) {
    EXPECT_TRUE(text_at(50, 75, "1.Vize", 15)) << "the report";
    EXPECT_TRUE(text_at(210, 420, "Devam Icin Bir Tusa Basiniz", 14));
  } else {
    EXPECT_EQ(gb::menu.bar_left, 335);
    EXPECT_EQ(px(5, 200), 4) << "left strip red again";
    EXPECT_EQ(px(632, 200), 4) << "right strip red again";
    EXPECT_EQ(count(kWorkArea, 8), kWorkAreaPixels) << "work area cleared";
  }
}

const AnswerCase kAnswers[] = {
    {"e", 'e', true}, {"E", 'E', true}, {"h", 'h', false}, {"H", 'H', false}, {"Esc", 27, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, ChartAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gbtest
