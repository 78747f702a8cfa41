// The statistics figures read as the old screens read them, kept as the
// reference the single pass is checked and timed against: the active class
// (ls, ks) once per grade value for the chart and four times per exam for
// the report, one seek and one record read at a time.
#pragma once

#include <cstdint>

#include "gradebook/stats/figures.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"

namespace gbtest {

// Every record of the class, read again for each use.
template <typename Take>
void each(gb::GradeField g, Take take) {
  for (std::int16_t i = 0; i < gb::ks; ++i) {
    gb::read_record(gb::ls, i);
    take(gb::ogrenci.*g);
  }
}

inline gb::GradeCounts chart_by_passes(gb::GradeField g) {
  gb::GradeCounts counts{};
  for (int kl = 0; kl <= gb::kTopGrade; ++kl)
    each(g, [&](std::int16_t v) { counts[std::size_t(kl)] += v == kl; });
  return counts;
}

inline gb::ExamSummary column_by_passes(gb::GradeField g) {
  gb::ExamSummary s;
  std::int16_t ust = 0;
  each(g, [&](std::int16_t v) { ust = v > ust ? v : ust; });
  s.highest = ust;
  each(g, [&](std::int16_t v) { s.highest_count += v == ust; });
  ust = 100;
  each(g, [&](std::int16_t v) { ust = v < ust ? v : ust; });
  s.lowest = ust;
  std::int64_t aort = 0;
  each(g, [&](std::int16_t v) {
    aort += v;
    s.lowest_count += v == ust;
  });
  s.mean = static_cast<std::int16_t>(aort / gb::ks);
  return s;
}

}  // namespace gbtest
