// The cells of an xlsx workbook's sheet, read straight from its zip and
// XML: a workbook is a zip of XML files whose cells are a small grammar
// (<row>, <c r t>, <v>, <is><t>), read here in one pass as the sheet
// inflates, a window at a time, never the whole sheet in memory. Shared strings,
// inline strings (what streaming writers save), numbers, booleans and the
// saved results of formulas are taken; styles, drawings and the rest are
// not read. Cells are written as sheets.h says.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/tasks/sheets.h"

namespace gb::tasks {

// The names of the workbook's sheets, in their order; nothing and one line
// in `error` when `bytes` is no xlsx workbook that can be read.
std::optional<std::vector<std::string>> xlsx_sheet_names(std::string_view bytes,
                                                         std::string& error);

// The cells of the sheet at `place` (from 0) of xlsx_sheet_names.
std::optional<SheetCells> xlsx_sheet_cells(std::string_view bytes, std::size_t place,
                                           std::string& error);

}  // namespace gb::tasks
