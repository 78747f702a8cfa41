// The detailed report: the highest and lowest grade of each exam with how
// many students received them, and the mean, in three columns.
#pragma once

#include <array>
#include <cstdint>

#include "gradebook/kit/flow.h"
#include "gradebook/stats/figures.h"

namespace gb {

// What differs between the columns ayrinti1, ayrinti2 and ayrinti3.
struct ReportColumn {
  GradeField grade;
  std::int16_t panel_x1, panel_x2;  // the black value panels
  std::int16_t caption_x;
  std::int16_t value_x;
};
extern const ReportColumn kReportColumns[3];

// The report screen, started by the chart after it has closed its stream:
// the frame restored, the report frame, the three columns, the closing
// prompt; a key, then the main menu loop.
Next ayrinti1();

// One column, as ayrinti1, ayrinti2 and ayrinti3 each drew theirs: its
// panels and captions, then its figures when there are any.
int report_column(const ReportColumn& column, const ExamSummary* figures);

// The red strips and the grey work area back after the chart's black
// screen; the work area cleared.
void restore_frame();

// The report frame: the grey columns under their red headings.
int sunudayaz();

}  // namespace gb
