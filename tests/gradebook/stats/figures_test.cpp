// The statistics figures, each from one pass over the class file, against the
// old reading: the whole file once per grade value for the chart and four
// times per exam for the report, one seek and one record read at a time.
#include "gradebook/stats/figures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"
#include "tests/gradebook/stats/pass_by_pass.h"

namespace gbtest {
namespace {

constexpr std::array<gb::GradeField, 3> kFields = {&gb::ogr::nnot1, &gb::ogr::nnot2,
                                                   &gb::ogr::nnot3};

struct FileCase {
  const char* name;
  int records;
  int extra;               // stray bytes after the last record
  std::int16_t low, high;  // grades drawn from low to high
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FiguresTest : public GradebookTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FiguresTest, OnePassGivesWhatThePassesGave) {
  const FileCase& c = GetParam();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> grade(c.low, c.high);
  std::vector<Grades> grades;
  for (int i = 0; i < c.records; ++i)
    grades.push_back(
        {std::int16_t(grade(random)), std::int16_t(grade(random)), std::int16_t(grade(random))});
  put_class(drive_, "sinif.dat", grades);
  std::ofstream(data_dir(drive_) / "sinif.dat", std::ios::binary | std::ios::app)
      << std::string(std::size_t(c.extra), '\x7f');
  open_display();
  gb::ls = dos::fopen("c:\\zermin\\sinif.dat", "r+");
  ASSERT_TRUE(gb::ls.is_open());
  gb::ks = gb::count16(gb::ls, gb::kOgrSize);
  ASSERT_EQ(gb::ks, c.records);

  const auto summaries = gb::summarize_exams(gb::ls, gb::ks, kFields);
  for (std::size_t e = 0; e < 3; ++e) {
    SCOPED_TRACE(::testing::Message() << "exam " << e + 1);
    EXPECT_EQ(gb::count_grades(gb::ls, gb::ks, kFields[e]), chart_by_passes(kFields[e]));
    const gb::ExamSummary want = column_by_passes(kFields[e]);
    EXPECT_EQ(summaries[e].highest, want.highest);
    EXPECT_EQ(summaries[e].highest_count, want.highest_count);
    EXPECT_EQ(summaries[e].lowest, want.lowest);
    EXPECT_EQ(summaries[e].lowest_count, want.lowest_count);
    EXPECT_EQ(summaries[e].mean, want.mean);
  }
}

// Grades no screen stores may come with a foreign or damaged file.
const FileCase kFiles[] = {
    {"OnTheScale", 600, 0, 0, 100},
    {"AroundTheScale", 600, 0, -3, 103},
    {"AllBelowTheScale", 40, 0, -40, -1},
    {"AllAboveTheScale", 40, 0, 101, 140},
    {"SixteenBitExtremes", 600, 0, -32768, 32767},
    {"OneRecordAndAPartOfAnother", 1, 33, -1, 101},
};

INSTANTIATE_TEST_SUITE_P(Files, FiguresTest, ::testing::ValuesIn(kFiles),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gbtest
