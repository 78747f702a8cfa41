/*
 * Stores a sheet's cells as ranges of one shared text, grouped by row, and fills that store from
 * the chosen sheet of an xlsx, ods or xls workbook. read_sheet turns the user's choice into a
 * Choice and picks the reader by file kind; the reader returns the sheet's name and cells, or
 * nothing and a reason in `error`. Cells that came late wait in late_ until settle merges them, so
 * settle has to run before row is asked for them. Under Emscripten the store remains, but
 * read_sheet refuses.
 */
#include "gradebook/tasks/sheets.h"

#include <algorithm>

#ifndef __EMSCRIPTEN__
#include <freexl.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>

#include "gradebook/tasks/cell_text.h"
#include "gradebook/tasks/workbook_module.h"
#endif

#include "gradebook/tasks/text.h"
#include "gradebook/tasks/xlsx.h"
#include "platform/files/host_file.h"

namespace gb::tasks {

// Counts rows that hold no cells, such as blank ones at the end; the count never shrinks.
void SheetCells::add_rows(std::size_t count) { rows_ = std::max(rows_, count); }

void SheetCells::settle() {
  if (late_.empty()) return;
  // Every cell with its row, in the order put: the late ones after the
  // rest, since none of the rest was put after a late one at its place.
  std::vector<Late> all;
  all.reserve(cells_.size() + late_.size());
  for (std::size_t r = 0; r < row_ends_.size(); ++r) {
    for (std::size_t c = begin_of(r); c < row_ends_[r]; ++c) {
      all.push_back({static_cast<std::uint32_t>(r), cells_[c]});
    }
  }
  all.insert(all.end(), late_.begin(), late_.end());
  late_.clear();
  // The sort must be stable: cells of one place stay in the order put, which is how the loop below
  // knows the newest. With "70" and then "80" at the same row and column, "70" is followed by its
  // own place and skipped, and "80" is kept. The text itself stays where it is in text_; just the
  // ranges are put again.
  std::stable_sort(all.begin(), all.end(), [](const Late& a, const Late& b) {
    return a.row != b.row ? a.row < b.row : a.cell.column < b.cell.column;
  });
  cells_.clear();
  row_ends_.clear();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const bool put_again = i + 1 < all.size() && all[i + 1].row == all[i].row &&
                           all[i + 1].cell.column == all[i].cell.column;
    if (!put_again) put(all[i].row, all[i].cell.column, all[i].cell.text);
  }
}

void SheetCells::reserve(std::size_t cells, std::size_t bytes) {
  cells_.reserve(cells);
  text_.reserve(bytes);
}

namespace {

// Maps the room past `used` bytes of `room` up to a block more, within its
// `capacity`; how far the room is mapped (or taken as such when it is
// full, so that a grown room is not asked about at each cell).
std::size_t map_room(char* room, std::size_t used, std::size_t capacity) {
  constexpr std::size_t kBlock = 256u << 10;
  // With 100 KiB used of 1 MiB, the room from 100 to 356 KiB is mapped; were the capacity 300 KiB,
  // it would stop there.
  const std::size_t end = std::min(capacity, used + kBlock);
  if (end <= used) return used + kBlock;
  platform::prefault(room + used, end - used);
  return end;
}

}  // namespace

void SheetCells::map_ahead() {
  mapped_bytes_ = map_room(text_.data(), text_.size(), text_.capacity());
  // The cells' room is measured in bytes for map_room and divided back, so mapped_cells_ counts
  // cells while mapped_bytes_ counts bytes of text.
  mapped_cells_ = map_room(reinterpret_cast<char*>(cells_.data()), cells_.size() * sizeof(Cell),
                           cells_.capacity() * sizeof(Cell)) /
                  sizeof(Cell);
}

void SheetCells::row(std::size_t row, std::vector<std::string_view>& out) const {
  out.clear();
  // A row known just from add_rows has no entry in row_ends_ and comes out empty.
  if (row >= row_ends_.size()) return;
  const std::size_t begin = begin_of(row), end = row_ends_[row];
  if (begin == end) return;
  // Relies on the row's cells being in column order, the last one giving the width: cells in
  // columns 0 and 3 make four entries, with 1 and 2 empty.
  out.resize(cells_[end - 1].column + 1);
  // Taking substr of a view gives views into text_, not temporary strings; they hold until text_
  // is changed or freed.
  const std::string_view text = text_;
  for (std::size_t c = begin; c < end; ++c) {
    out[cells_[c].column] = text.substr(cells_[c].text.begin, cells_[c].text.size);
  }
}

#ifndef __EMSCRIPTEN__
namespace {

// Rows of cells as SheetCells keeps them, their widths kept.
SheetCells cells_of(const std::vector<SheetRow>& rows) {
  SheetCells cells;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) cells.put(r, c, rows[r][c]);
  }
  // A row without cells puts nothing, so blank rows at the end are counted here.
  cells.add_rows(rows.size());
  cells.settle();
  return cells;
}

bool is_number(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Which of the sheets is chosen, by its place or name.
class Choice {
 public:
  explicit Choice(const std::string& choice) : choice_(choice) {
    // Places are typed from 1: "2" becomes index 1, and "0" becomes -1, which matches no sheet.
    // Fewer than six digits keeps stoi within range; a longer number is taken as a name.
    if (is_number(choice) && choice.size() < 6) place_ = std::stoi(choice) - 1;
    if (choice.empty()) place_ = 0;
  }
  bool chooses(std::size_t index, std::string_view name) const {
    // A number goes by place alone, even when some sheet is named "2".
    if (place_) return static_cast<std::size_t>(*place_) == index;
    return folded_header(name) == folded_header(choice_);
  }
  // "no sheet X in FILE (its sheets: A, B)".
  std::string missing(const std::vector<std::string>& names) const {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + in_quotes(n);
    // Starts with the verb because read_roster puts the file's label in front.
    return "has no sheet " + in_quotes(choice_) + " (its sheets: " + list + ")";
  }

 private:
  std::string choice_;
  std::optional<int> place_;
};

std::optional<SheetRows> read_ods(std::string_view bytes, const Choice& choice,
                                  std::string& error) {
  // The ods reader is looked up by name at run time, so the cast is unchecked: ReadOdsSheets has
  // to match the module's function exactly.
  const auto read = reinterpret_cast<ReadOdsSheets>(workbook_symbol(kReadOdsSheets));
  if (!read) {
    error = "cannot be read: the workbooks' module is missing";
    return std::nullopt;
  }
  std::vector<std::string> names;
  std::vector<SheetRow> rows;
  std::optional<std::size_t> chosen;
  const auto chooses = [&choice](std::size_t index, std::string_view name) {
    return choice.chooses(index, name);
  };
  if (!read(bytes, chooses, names, rows, chosen, error)) {
    error = "cannot be read as a workbook: " + shown(error, 200);
    return std::nullopt;
  }
  // The read can succeed with no sheet chosen; `names` then serves the message.
  if (!chosen) {
    error = choice.missing(names);
    return std::nullopt;
  }
  return SheetRows{names[*chosen], cells_of(rows)};
}

// ---- xlsx ----------------------------------------------------------------

std::optional<SheetRows> read_xlsx(std::string_view bytes, const Choice& choice,
                                   std::string& error) {
  const auto names = xlsx_sheet_names(bytes, error);
  if (!names) return std::nullopt;
  for (std::size_t i = 0; i < names->size(); ++i) {
    if (!choice.chooses(i, (*names)[i])) continue;
    // The place in the list of names is also the index the cells are asked by, so the two calls
    // must number the sheets alike.
    auto cells = xlsx_sheet_cells(bytes, i, error);
    if (!cells) return std::nullopt;
    return SheetRows{(*names)[i], std::move(*cells)};
  }
  error = choice.missing(*names);
  return std::nullopt;
}

// ---- xls -----------------------------------------------------------------

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using Xls = std::unique_ptr<const void, XlsCloser>;

// An empty result, as for the types not listed, makes xls_rows pass the cell over.
std::string xls_cell_text(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return number_text(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return one_line(cell.value.text_value ? cell.value.text_value : "");
    default:
      return "";
  }
}

std::vector<SheetRow> xls_rows(const void* handle) {
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) return {};
  // The dimensions come from the file, so they are capped before they size anything.
  std::vector<SheetRow> out(std::min<std::size_t>(rows, kMostRows + 1));
  const std::size_t kept_columns = std::min<std::size_t>(columns, kMostColumns);
  for (std::size_t r = 0; r < out.size(); ++r) {
    for (std::size_t c = 0; c < kept_columns; ++c) {
      FreeXL_CellValue cell{};
      if (freexl_get_cell_value(handle, static_cast<unsigned int>(r),
                                static_cast<unsigned short>(c), &cell) != FREEXL_OK) {
        continue;
      }
      std::string text = xls_cell_text(cell);
      if (text.empty()) continue;
      // Widened just for a cell with text, so a row ends at its last filled cell: text in columns
      // 0 and 2 gives a width of 3, with column 1 empty.
      out[r].resize(c + 1);
      out[r][c] = std::move(text);
    }
  }
  return out;
}

std::optional<SheetRows> read_xls(const std::string& path, const Choice& choice,
                                  std::string& error) {
  const void* opened = nullptr;
  const int status = freexl_open(path.c_str(), &opened);
  // Owned before the status is looked at, so every return below closes the workbook; unique_ptr
  // does not call the closer on null.
  Xls handle(opened);
  unsigned int count = 0, password = FREEXL_BIFF_PLAIN;
  if (status != FREEXL_OK ||
      freexl_get_info(opened, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
    error = "cannot be read as an Excel 97-2003 workbook (libfreexl error " +
            std::to_string(status) + ")";
    return std::nullopt;
  }
  if (freexl_get_info(opened, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
      password == FREEXL_BIFF_OBFUSCATED) {
    error = "bu dosya parolayla korunuyor; parolasız olarak .xlsx ya da .csv kaydedin";
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (unsigned int i = 0; i < count; ++i) {
    const char* name = nullptr;
    freexl_get_worksheet_name(opened, static_cast<unsigned short>(i), &name);
    names.emplace_back(name ? name : "");
    if (!choice.chooses(i, names.back())) continue;
    // libfreexl gives dimensions and cells of the active worksheet, so the sheet must be selected
    // before xls_rows runs.
    if (freexl_select_active_worksheet(opened, static_cast<unsigned short>(i)) != FREEXL_OK) break;
    return SheetRows{names.back(), cells_of(xls_rows(opened))};
  }
  error = choice.missing(names);
  return std::nullopt;
}

}  // namespace

std::optional<SheetRows> read_sheet(std::string_view bytes, FileKind kind, const std::string& path,
                                    const std::string& choice, std::string& error) {
  const Choice chosen(choice);
  // The xls reader opens the file by its path, while the other two work from `bytes`. Any kind but
  // kXls and kOds reaches the xlsx reader, so callers sort out text and unreadable files first, as
  // read_roster does.
  if (kind == FileKind::kXls) return read_xls(path, chosen, error);
  if (kind == FileKind::kOds) return read_ods(bytes, chosen, error);
  return read_xlsx(bytes, chosen, error);
}

#else
// The page reads a workbook in its own script and hands its rows on as text.
std::optional<SheetRows> read_sheet(std::string_view, FileKind, const std::string&,
                                    const std::string&, std::string& error) {
  error = "cannot read a workbook here; the page reads it";
  return std::nullopt;
}
#endif

}  // namespace gb::tasks
