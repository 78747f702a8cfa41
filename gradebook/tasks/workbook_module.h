// The workbooks' libraries as a module of their own (libvelkora_workbooks.so),
// loaded at the first task that reads an ods or xls workbook or writes an
// xlsx one: liborcus (with the shared C++ library, Boost and its
// compressors), libfreexl and libxlsxwriter (with OpenSSL's libcrypto) were
// most of the start of every other task (--export, --list, a CSV --import).
// The module holds the ods reader, which is written against liborcus's
// classes; the C functions of libfreexl and libxlsxwriter that the tasks
// call are found in its libraries by name (workbook_libraries.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/tasks/sheets.h"

namespace gb::tasks {

// The sheets of the ods workbook `bytes`: every sheet's name into `names`,
// and the rows of the first sheet `chooses` (its place from 0, its name)
// into `rows` with its place into `chosen`. False and liborcus's reason in
// `error` when the workbook cannot be read. Nothing is thrown out of it.
using ReadOdsSheets = bool (*)(std::string_view bytes,
                               const std::function<bool(std::size_t, std::string_view)>& chooses,
                               std::vector<std::string>& names, std::vector<SheetRow>& rows,
                               std::optional<std::size_t>& chosen, std::string& error);
inline constexpr char kReadOdsSheets[] = "velkora_read_ods_sheets";
inline constexpr char kWorkbookModule[] = "libvelkora_workbooks.so";

// The symbol `name` of the workbook module or of its libraries, the module
// loaded the first time; nullptr, and the reason said once on the standard
// error, when it cannot be had.
void* workbook_symbol(const char* name);

}  // namespace gb::tasks
