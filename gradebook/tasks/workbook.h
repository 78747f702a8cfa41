// A class as an xlsx workbook (libxlsxwriter): the export's columns under
// their Turkish headers, the student number as text (its zeros kept), the
// grades and the weighted mean as numbers with two decimals, the header
// row bold and frozen, each column as wide as its widest cell.
#pragma once

#include <string>

#include "gradebook/tasks/roster.h"

namespace gb::tasks {

// The class file "c:\zermin\" + file as a workbook: Result::csv holds the
// workbook's bytes. Without weights the mean's cells are empty, a note on
// its header says why, and a message says it too.
Result export_xlsx(const std::string& file);

}  // namespace gb::tasks
