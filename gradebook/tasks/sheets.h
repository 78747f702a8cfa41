// A workbook's sheet as rows of cell texts: xlsx read by xlsx.h (its zip
// and XML straight), ods by liborcus, xls (Excel 97-2003) by libfreexl
// (the file by its path). A number cell is written as the shortest text that reads back
// as the same number ("85", "72.5"), a date as "YYYY-MM-DD", a line break
// in a cell as a space, so that each row stays one line of a roster.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/tasks/file_kind.h"

namespace gb::tasks {

using SheetRow = std::vector<std::string>;

struct SheetRows {
  std::string name;            // the sheet's own name
  std::vector<SheetRow> rows;  // from the sheet's first row, empty rows kept
};

// The sheet `choice` names (empty: the first; a number N: the Nth from 1;
// else its name, case and Turkish letters folded) of the workbook `bytes`
// of kind kXlsx, kOds or kXls (`path`, the file the bytes are of, for xls).
// Nothing and one line in `error` when the workbook cannot be read or has
// no such sheet.
std::optional<SheetRows> read_sheet(std::string_view bytes, FileKind kind, const std::string& path,
                                    const std::string& choice, std::string& error);

}  // namespace gb::tasks
