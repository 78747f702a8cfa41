// The detailed report: each exam's highest and lowest grade with their
// counts and the mean in the columns, reached from the chart.
#include "gradebook/stats/report.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

constexpr int kValueX[] = {150, 355, 555};
constexpr int kValueY[] = {150, 180, 225, 255, 305};

// The five values of a column, top to bottom.
using Column = std::array<const char*, 5>;

class ReportTest : public GradebookTest {
 protected:
  // The class laid down and made active; the exam's chart answered with e.
  void report(const std::vector<Grades>& grades, int exam = 1) {
    put_class(drive_, "sinif.dat", grades);
    make_active("sinif.dat");
    backend_.ext(dos::kF4);
    for (int i = 1; i < exam; ++i) backend_.ext(dos::kDown);
    backend_.key(13).key(' ').key(' ').key('e');
  }
  void run() { run_screens_from(gb::menuciz); }

  static void expect_column(int c, const Column& values) {
    for (int row = 0; row < 5; ++row)
      EXPECT_TRUE(only_text(kValueX[c], kValueY[row], values[row], 14)) << "column " << c + 1;
  }
};

struct ReportCase {
  const char* name;
  const char* screen;  // report-<screen>.png
  std::vector<Grades> grades;
  std::array<Column, 3> columns;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportValuesTest : public ReportTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportValuesTest, HighestLowestAndMeanOfEachExam) {
  const ReportCase& c = GetParam();
  report(c.grades);
  run();
  for (int col = 0; col < 3; ++col) expect_column(col, c.columns[col]);
  EXPECT_TRUE(shows(std::string("report-") + c.screen)) << "the columns' frame, the prompt";
}

const ReportCase kReports[] = {
    // The fraction of the mean is dropped: 50 and 51 give 50.
    {"FiftyAndFiftyOne",
     "fifty-and-fifty-one",
     {{50, 0, 77}, {51, 100, 77}},
     {{{"51", "1 Kisi", "50", "1 Kisi", "50"},
       {"100", "1 Kisi", "0", "1 Kisi", "50"},
       {"77", "2 Kisi", "77", "2 Kisi", "77"}}}},
    {"ZeroZeroHundred",
     "zero-zero-hundred",
     {{0, 0, 100}, {0, 0, 100}, {100, 0, 100}},
     {{{"100", "1 Kisi", "0", "2 Kisi", "33"},
       {"0", "3 Kisi", "0", "3 Kisi", "0"},
       {"100", "3 Kisi", "100", "3 Kisi", "100"}}}},
    // 328 full marks sum to 32800, past 16 bits: the mean is still 100.
    {"FullMarks328",
     "full-marks-328",
     times(328, {100, 100, 100}),
     {{{"100", "328 Kisi", "100", "328 Kisi", "100"},
       {"100", "328 Kisi", "100", "328 Kisi", "100"},
       {"100", "328 Kisi", "100", "328 Kisi", "100"}}}},
    {"ThousandOfNinetyNineAndOne",
     "thousand-of-ninety-nine-and-one",
     times(999, {99, 1, 60}) + times(1, {1, 99, 61}),
     {{{"99", "999 Kisi", "1", "1 Kisi", "98"},
       {"99", "1 Kisi", "1", "999 Kisi", "1"},
       {"61", "1 Kisi", "60", "999 Kisi", "60"}}}},
    // Grades no screen stores, as a foreign file may hold them: the highest
    // starts at 0 and the lowest at 100, as the old passes did.
    {"OutsideTheScale",
     "outside-the-scale",
     {{-5, 101, 100}, {-7, 101, 100}, {-6, 50, 100}},
     {{{"0", "0 Kisi", "-7", "1 Kisi", "-6"},
       {"101", "2 Kisi", "50", "1 Kisi", "84"},
       {"100", "3 Kisi", "100", "3 Kisi", "100"}}}},
};

INSTANTIATE_TEST_SUITE_P(Classes, ReportValuesTest, ::testing::ValuesIn(kReports),
                         [](const auto& p) { return std::string(p.param.name); });

// The same numbers whichever exam's chart led to the report.
TEST_F(ReportTest, SameFromEveryChart) {
  for (int exam = 1; exam <= 3; ++exam) {
    SCOPED_TRACE(::testing::Message() << "from exam " << exam);
    restart();
    report({{50, 0, 77}, {51, 100, 77}}, exam);
    run();
    expect_column(0, {"51", "1 Kisi", "50", "1 Kisi", "50"});
    expect_column(1, {"100", "1 Kisi", "0", "1 Kisi", "50"});
    expect_column(2, {"77", "2 Kisi", "77", "2 Kisi", "77"});
  }
}

// A key ends the report: the work area cleared, the main menu loop with
// General information current, no file open.
TEST_F(ReportTest, KeyEndsInTheMainMenuLoop) {
  put_class(drive_, "sinif.dat", {{50, 60, 70}});
  make_active("sinif.dat");
  gb::menu.bar_left = 20;
  gb::menu.bar_right = 115;
  backend_.key('x').key(13);
  run_screens_from(gb::ayrinti1);
  EXPECT_EQ(gb::menu.bar_left, 335);
  EXPECT_EQ(gb::menu.bar_right, 465);
  EXPECT_FALSE(gb::ls.is_open());
  // The report is gone; Enter in the main loop opened General information.
  EXPECT_TRUE(shows("report-then-general-menu"));
}

// The class removed or emptied while the question waits: the columns show
// their panels without values and the report goes on to its prompt.
TEST_F(ReportTest, ClassGoneSinceTheChart) {
  for (bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "removed" : "emptied");
    restart();
    put_class(drive_, "sinif.dat", times(3, {10, 20, 30}));
    make_active("sinif.dat");
    // The answer comes later, so the program waits for it at the question.
    backend_.ext(dos::kF4).key(13).key(' ').key(' ').wait(10).key('e');
    const auto file = drive_ / "zermin" / "sinif.dat";
    backend_.on_pump = [&] {
      if (!text_at(120, 150, "Ayrintili", 14)) return;
      if (removed) {
        std::filesystem::remove(file);
      } else {
        std::filesystem::resize_file(file, 0);
      }
    };
    run();
    EXPECT_TRUE(shows("report-without-values"));
    EXPECT_FALSE(gb::ls.is_open());
  }
}

// Entered directly with no class at all: the same empty columns.
TEST_F(ReportTest, NoClassShowsEmptyColumns) {
  run_screens_from(gb::ayrinti1);
  EXPECT_TRUE(shows("report-no-class"));
}

}  // namespace
}  // namespace gbtest
