/*
 * Exports a class as a spreadsheet, with one row for each fixed-size student record. One function
 * decides what a cell holds, and both builds call it, so their columns and values agree. The
 * native build has libxlsxwriter write a file in a temporary folder, then reads its bytes back
 * before the folder is removed. The Emscripten build instead returns CSV text with three leading
 * rows: column types, headers and a note. A class without weights still exports, with its mean
 * cells empty and a message added to the result.
 */
#include "gradebook/tasks/workbook.h"

#include "gradebook/stats/means.h"
#include "gradebook/tasks/classes.h"
#include "platform/files/cp857.h"

namespace gb::tasks {

// Goes on the mean column's header as a cell comment in the xlsx, and into the third row of the
// CSV.
const char kNoWeightsNote[] =
    "Bu s\u0131n\u0131f\u0131n a\u011F\u0131rl\u0131k kayd\u0131 yok; Ortalama bo\u015F "
    "b\u0131rak\u0131ld\u0131.";

// `weights` may be null: a mean then falls out of the switch to the empty cell at the end, while
// grades are unaffected.
WorkbookCell workbook_cell(const Column& column, const std::uint8_t* record, const dyuz* weights) {
  switch (column.kind) {
    case Kind::kName:
      return {false, name_in_capitals(field_text(column, record), Dotless::kKept)};
    case Kind::kNumber:
      return {false, cp857::to_utf8(field_text(column, record))};
    case Kind::kGrade:
      return {true, "", static_cast<double>(get_int16(record + column.at))};
    case Kind::kMean:
      if (!weights) break;
      // The mean is held in hundredths, so 7250 becomes 72.5.
      return {true, "", static_cast<double>(weighted_mean(decode_ogr(record), *weights)) / 100.0};
  }
  return {};
}

}  // namespace gb::tasks

#ifndef __EMSCRIPTEN__
#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "gradebook/stats/means.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/classes.h"
#include "gradebook/tasks/columns.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"
#include "platform/frame/messages.h"

namespace gb::tasks {
namespace {

using platform::_;
using platform::filled;

// A folder of our own for the workbook as it is written (libxlsxwriter
// writes to a file), removed with what is in it.
class PrivateFolder {
 public:
  // An empty TMPDIR counts as unset. On failure path_ stays empty, which the caller must test
  // before using the folder.
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velkora-xlsx.XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real name only after the call.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  // A copy would remove the same folder a second time, perhaps while the other still uses it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder() {
    // A failed removal is dropped here, as a destructor must not throw it.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The width of a column: its widest text, in characters, and a little room.
class Widths {
 public:
  // Counts characters, not bytes: "Yazılı" is 6 wide though it takes 8 bytes in UTF-8.
  void see(std::size_t column, std::string_view utf8) {
    std::size_t characters = 0;
    for (std::string_view rest = utf8; !rest.empty(); ++characters) cp857::next_utf8(rest);
    widths_[column] = std::max(widths_[column], characters);
  }
  // Call it after the last row, when the widest texts are known; "100.00" gives a width of 8.
  void apply(lxw_worksheet* sheet) const {
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      const auto column = static_cast<lxw_col_t>(c);
      worksheet_set_column(sheet, column, column, static_cast<double>(widths_[c]) + 2, nullptr);
    }
  }

 private:
  std::size_t widths_[kColumnCount] = {};
};

// Both formats belong to the workbook and are freed when it closes.
struct Formats {
  lxw_format* header;
  lxw_format* hundredths;
};

// One student's cells in row `row`.
void write_student(lxw_worksheet* sheet, lxw_row_t row, const std::uint8_t* record,
                   const dyuz* weights, const Formats& formats, Widths& widths) {
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const auto at = static_cast<lxw_col_t>(c);
    const WorkbookCell cell = workbook_cell(kColumns[c], record, weights);
    if (cell.number) {
      worksheet_write_number(sheet, row, at, cell.value, formats.hundredths);
      // The cell stores a double, so its width is taken from a fixed sample in the 0.00 format,
      // not from the value.
      widths.see(c, "100.00");
    } else if (!cell.text.empty()) {
      worksheet_write_string(sheet, row, at, cell.text.c_str(), nullptr);
      widths.see(c, cell.text);
    }
  }
}

void write_header(lxw_worksheet* sheet, bool weighted, const Formats& formats, Widths& widths) {
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const auto at = static_cast<lxw_col_t>(c);
    worksheet_write_string(sheet, 0, at, kWorkbookHeaders[c], formats.header);
    widths.see(c, kWorkbookHeaders[c]);
    if (!weighted && kColumns[c].kind == Kind::kMean) {
      worksheet_write_comment(sheet, 0, at, kNoWeightsNote);
    }
  }
  worksheet_freeze_panes(sheet, 1, 0);
}

// The workbook of the records, written to `path`; its error's text or "".
std::string write_workbook(const std::string& path, const std::vector<std::uint8_t>& records,
                           const dyuz* weights, const std::string& sheet_name,
                           const std::string& folder) {
  lxw_workbook_options options{};
  // The library's own temporary files go into the private folder too, and so are removed with it.
  options.tmpdir = const_cast<char*>(folder.c_str());
  // Each row written out as the next starts, its strings inline: a large
  // class costs a fraction of the time and memory of the whole sheet kept.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (!book) return _("cannot make a workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_name.c_str());
  // Excel refuses some names, such as those over 31 characters or with a slash; a null name makes
  // the library choose its default.
  if (!sheet) sheet = workbook_add_worksheet(book, nullptr);
  const Formats formats{workbook_add_format(book), workbook_add_format(book)};
  format_set_bold(formats.header);
  format_set_num_format(formats.hundredths, "0.00");
  Widths widths;
  // The header must come first: in constant-memory mode a row can't be written once a later one
  // has begun.
  write_header(sheet, weights != nullptr, formats, widths);
  lxw_row_t row = 1;
  // Stops before an incomplete record at the end: two and a half records give two rows.
  for (std::size_t at = 0; at + kOgrSize <= records.size(); at += kOgrSize, ++row) {
    write_student(sheet, row, records.data() + at, weights, formats, widths);
  }
  widths.apply(sheet);
  // The file is put together here, so failures to write it show up now; the call also frees the
  // workbook, even on error.
  const lxw_error error = workbook_close(book);
  return error == LXW_NO_ERROR ? "" : lxw_strerror(error);
}

Result failure(const std::string& message) { return {false, "", {message}}; }

}  // namespace

Result export_xlsx(const std::string& file) {
  std::string error;
  const auto records = read_class_file(file, error);
  if (!records) return failure(error);
  const std::optional<dyuz> weights = weights_record(file.c_str());
  // Must live until the file has been read back; its destructor runs on each return below.
  const PrivateFolder folder;
  if (folder.path().empty()) return failure(_("cannot make a folder for the workbook"));
  const std::string path = folder.path() + "/class.xlsx";
  const std::string class_name = class_of(file);
  error = write_workbook(path, *records, weights ? &*weights : nullptr, class_name, folder.path());
  if (!error.empty())
    return failure(filled("cannot write the workbook of class %s: %s", {class_name, error}));
  const auto bytes = read_whole_file(path, error);
  if (!bytes) return failure(error);
  Result result{true, *bytes, {}};
  if (!weights) {
    result.messages.push_back(no_weights_note(class_name));
  }
  return result;
}

}  // namespace gb::tasks
#else
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/table.h"

namespace gb::tasks {

Result export_xlsx(const std::string& file) {
  std::string error;
  const auto records = read_class_file(file, error);
  if (!records) return {false, "", {error}};
  const std::optional<dyuz> weights = weights_record(file.c_str());
  csv::Row types, headers;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    // Grades and means are marked "n", the other columns "s", in the same order as the headers.
    types.push_back(kColumns[c].kind == Kind::kGrade || kColumns[c].kind == Kind::kMean ? "n"
                                                                                        : "s");
    headers.push_back(kWorkbookHeaders[c]);
  }
  // The note row is written even when weights exist, as an empty line, so students always start on
  // the fourth row.
  Result result{
      true,
      csv::format(types) + csv::format(headers) + csv::format({weights ? "" : kNoWeightsNote}),
      {}};
  for (std::size_t at = 0; at + kOgrSize <= records->size(); at += kOgrSize) {
    csv::Row row;
    for (const Column& c : kColumns) {
      const WorkbookCell cell =
          workbook_cell(c, records->data() + at, weights ? &*weights : nullptr);
      // Adding 0.5 before the cast keeps a product just under a whole number from losing a
      // hundredth: 0.29 * 100 is slightly below 29, yet gives 29.
      row.push_back(cell.number
                        ? hundredths_text(static_cast<std::int64_t>(cell.value * 100 + 0.5), '.')
                        : cell.text);
    }
    result.csv += csv::format(row);
  }
  if (!weights) {
    result.messages.push_back(no_weights_note(class_of(file)));
  }
  return result;
}

}  // namespace gb::tasks
#endif
