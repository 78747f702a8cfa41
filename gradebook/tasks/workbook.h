// A class as an xlsx workbook (libxlsxwriter): the export's columns under
// their Turkish headers, the student number as text (its zeros kept), the
// grades and the weighted mean as numbers with two decimals, the header
// row bold and frozen, each column as wide as its widest cell.
#pragma once

#include <cstdint>
#include <string>

#include "gradebook/tasks/columns.h"
#include "gradebook/tasks/roster.h"

namespace gb::tasks {

// The class file "c:\zermin\" + file as a workbook: Result::csv holds the
// workbook's bytes. Without weights the mean's cells are empty, a note on
// its header says why, and a message says it too.
//
// In the web build, where the page writes the workbook in its script, it
// holds the workbook's cells instead, as CSV: a row of each column's type
// (s a text, n a number shown with two decimals), the headers, the note on
// the mean's header (empty with weights), then a row a student.
Result export_xlsx(const std::string& file);

// One cell of a student's row in the workbook.
struct WorkbookCell {
  bool number = false;
  std::string text;  // a text cell's text; "" for an empty cell
  double value = 0;  // a number cell's value
};
WorkbookCell workbook_cell(const Column& column, const std::uint8_t* record, const dyuz* weights);

// The note on the mean's header of a class without weights.
extern const char kNoWeightsNote[];

}  // namespace gb::tasks
