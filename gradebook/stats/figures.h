// The figures of the statistics screens, each computed in one pass over the
// class file: the chart's count of every grade of one exam, and the report's
// highest and lowest grade with their counts and the mean of all three
// exams. The screens draw them in the order of their old pass-by-pass
// reading, which read the whole file once per grade value (101 times) or
// four times per exam.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gradebook/store/records.h"
#include "platform/files/dosfs.h"

namespace gb {

// A grade field of ogr: &ogr::nnot1, &ogr::nnot2 or &ogr::nnot3.
using GradeField = std::int16_t ogr::*;

inline constexpr int kTopGrade = 100;

// How many of the records hold each grade 0-100 in one exam; grades outside
// 0-100 are not counted.
using GradeCounts = std::array<std::int32_t, kTopGrade + 1>;

// One exam's column of the report.
struct ExamSummary {
  std::int16_t highest = 0;         // the highest grade, at least 0
  std::int32_t highest_count = 0;   // records holding it
  std::int16_t lowest = kTopGrade;  // the lowest grade, at most 100
  std::int32_t lowest_count = 0;
  std::int16_t mean = 0;  // the sum divided by the record count, fraction dropped
  friend bool operator==(const ExamSummary&, const ExamSummary&) = default;
};

// Records 0 .. n-1 of the open class file. A record that cannot be read ends
// the pass; ogrenci holds the last record read, as after a record-by-record
// reading.
GradeCounts count_grades(dos::Stream& stream, std::int32_t n, GradeField grade);

// The summaries of three exams (grade fields) over records 0 .. n-1 (n > 0). The sums are
// 64-bit, so a class of any size has its true mean.
std::array<ExamSummary, 3> summarize_exams(dos::Stream& stream, std::int32_t n,
                                           const std::array<GradeField, 3>& grades);

// The same figures over records already in memory (the printed report's).
GradeCounts count_grades(std::span<const ogr> records, GradeField grade);
std::array<ExamSummary, 3> summarize_exams(std::span<const ogr> records,
                                           const std::array<GradeField, 3>& grades);

}  // namespace gb
