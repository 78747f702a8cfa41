// The statistics chart of one exam: the explanation screen and the chart
// (acikla and cizist, in stats/entries.h), then its question, which leads to
// the detailed report or back to the main menu loop.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"
#include "gradebook/stats/entries.h"
#include "gradebook/stats/figures.h"

namespace gb {

// One exam's chart: what differs between viz1ist, viz2ist and viz3ist.
struct ChartExam {
  std::int16_t exam;  // the General information menu's entry number, as tut holds it
  GradeField grade;
};
extern const ChartExam kChartExams[3];

// viz1ist, viz2ist, viz3ist: the bars of one exam over the empty chart,
// with ls open and ks counted, then the report question and its answer.
Next chart_of(const ChartExam& exam);

}  // namespace gb
