#include "gradebook/tasks/sheets.h"

#include <algorithm>

#ifndef __EMSCRIPTEN__
#include <freexl.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <orcus/orcus_ods.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/string_pool.hpp>
#endif

#include "gradebook/tasks/text.h"
#include "gradebook/tasks/xlsx.h"

namespace gb::tasks {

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

void SheetCells::row(std::size_t row, std::vector<std::string_view>& out) const {
  out.clear();
  if (row >= row_ends_.size()) return;
  const std::size_t begin = begin_of(row), end = row_ends_[row];
  if (begin == end) return;
  out.resize(cells_[end - 1].column + 1);
  const std::string_view text = text_;
  for (std::size_t c = begin; c < end; ++c) {
    out[cells_[c].column] = text.substr(cells_[c].text.begin, cells_[c].text.size);
  }
}

#ifndef __EMSCRIPTEN__
namespace {

namespace ss = orcus::spreadsheet;

// Cells past these are not kept: a roster has a few columns, and a class at
// most 32,767 rows and a title above its header (more rows than this are
// kept as one empty row more, so that the import still counts too many).
constexpr std::size_t kMostColumns = 256, kMostRows = 40000;

std::string number_text(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string date_text(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// A cell's text as one line.
std::string one_line(std::string_view text) {
  std::string out(text);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return out;
}

// The cells of one sheet as they come, or of none (a sheet not chosen).
class Cells {
 public:
  explicit Cells(bool kept) : kept_(kept) {}
  void put(ss::row_t row, ss::col_t col, std::string text) {
    if (!kept_ || row < 0 || col < 0 || static_cast<std::size_t>(col) >= kMostColumns) return;
    const std::size_t r = std::min(static_cast<std::size_t>(row), kMostRows);
    if (rows_.size() <= r) rows_.resize(r + 1);
    SheetRow& cells = rows_[r];
    if (cells.size() <= static_cast<std::size_t>(col)) cells.resize(col + 1);
    cells[col] = std::move(text);
  }
  const std::string* at(ss::row_t row, ss::col_t col) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const SheetRow& cells = rows_[row];
    return static_cast<std::size_t>(col) < cells.size() ? &cells[col] : nullptr;
  }
  std::vector<SheetRow> take() { return std::move(rows_); }

 private:
  bool kept_;
  std::vector<SheetRow> rows_;
};

class Strings final : public ss::iface::import_shared_strings {
 public:
  const std::string& at(std::size_t index) const {
    static const std::string none;
    return index < strings_.size() ? strings_[index] : none;
  }
  std::size_t append(std::string_view s) override {
    strings_.emplace_back(s);
    return strings_.size() - 1;
  }
  std::size_t add(std::string_view s) override { return append(s); }
  void set_segment_font(std::size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                              ss::color_elem_t) override {}
  void append_segment(std::string_view s) override { segments_ += s; }
  std::size_t commit_segments() override {
    const std::size_t index = append(segments_);
    segments_.clear();
    return index;
  }

 private:
  std::vector<std::string> strings_;
  std::string segments_;
};

// A formula cell: its result as the workbook saved it.
class Formula final : public ss::iface::import_formula {
 public:
  explicit Formula(Cells& cells) : cells_(cells) {}
  void set_position(ss::row_t row, ss::col_t col) override {
    row_ = row;
    col_ = col;
    result_.clear();
  }
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(std::size_t) override {}
  void set_result_string(std::string_view value) override { result_ = one_line(value); }
  void set_result_value(double value) override { result_ = number_text(value); }
  void set_result_bool(bool value) override { result_ = value ? "TRUE" : "FALSE"; }
  void set_result_empty() override { result_.clear(); }
  void commit() override { cells_.put(row_, col_, result_); }

 private:
  Cells& cells_;
  ss::row_t row_ = 0;
  ss::col_t col_ = 0;
  std::string result_;
};

class Sheet final : public ss::iface::import_sheet {
 public:
  Sheet(const Strings& strings, bool kept) : strings_(strings), cells_(kept), formula_(cells_) {}
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    cells_.put(row, col, one_line(s));
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override {
    cells_.put(row, col, one_line(strings_.at(id)));
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override {
    cells_.put(row, col, number_text(value));
  }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override {
    cells_.put(row, col, value ? "TRUE" : "FALSE");
  }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int,
                     double) override {
    cells_.put(row, col, date_text(year, month, day));
  }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
    const std::string* source = cells_.at(row, col);
    const std::string text = source ? *source : "";
    for (ss::row_t r = row + 1; r <= row + count; ++r) cells_.put(r, col, text);
  }
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
  ss::iface::import_formula* get_formula() override { return &formula_; }
  std::vector<SheetRow> take() { return cells_.take(); }

 private:
  const Strings& strings_;
  Cells cells_;
  Formula formula_;
};

// Rows of cells as SheetCells keeps them, their widths kept.
SheetCells cells_of(const std::vector<SheetRow>& rows) {
  SheetCells cells;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) cells.put(r, c, rows[r][c]);
  }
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
    if (is_number(choice) && choice.size() < 6) place_ = std::stoi(choice) - 1;
    if (choice.empty()) place_ = 0;
  }
  bool chooses(std::size_t index, std::string_view name) const {
    if (place_) return static_cast<std::size_t>(*place_) == index;
    return folded_header(name) == folded_header(choice_);
  }
  // "no sheet X in FILE (its sheets: A, B)".
  std::string missing(const std::vector<std::string>& names) const {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + in_quotes(n);
    return "has no sheet " + in_quotes(choice_) + " (its sheets: " + list + ")";
  }

 private:
  std::string choice_;
  std::optional<int> place_;
};

class Factory final : public ss::iface::import_factory {
 public:
  explicit Factory(const Choice& choice) : choice_(choice) {}
  ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
  // The styles are not used, but the ods reader wants somewhere to put them.
  ss::iface::import_styles* get_styles() override { return &style_import_; }
  ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
    const bool chosen = !chosen_ && choice_.chooses(static_cast<std::size_t>(index), name);
    sheets_.push_back(std::make_unique<Sheet>(strings_, chosen));
    names_.emplace_back(name);
    if (chosen) chosen_ = sheets_.size();
    return sheets_.back().get();
  }
  ss::iface::import_sheet* get_sheet(std::string_view name) override {
    const auto found = std::find(names_.begin(), names_.end(), name);
    return found == names_.end() ? nullptr : sheets_[found - names_.begin()].get();
  }
  ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
    return index >= 0 && static_cast<std::size_t>(index) < sheets_.size() ? sheets_[index].get()
                                                                          : nullptr;
  }
  void finalize() override {}

  std::optional<SheetRows> chosen(std::string& error) {
    if (!chosen_) {
      error = choice_.missing(names_);
      return std::nullopt;
    }
    return SheetRows{names_[chosen_ - 1], cells_of(sheets_[chosen_ - 1]->take())};
  }

 private:
  const Choice& choice_;
  Strings strings_;
  orcus::string_pool style_names_;
  ss::styles styles_;
  ss::import_styles style_import_{styles_, style_names_};
  std::vector<std::unique_ptr<Sheet>> sheets_;
  std::vector<std::string> names_;
  std::size_t chosen_ = 0;  // the chosen sheet's place from 1, 0 for none
};

std::optional<SheetRows> read_ods(std::string_view bytes, const Choice& choice,
                                  std::string& error) {
  Factory factory(choice);
  try {
    orcus::orcus_ods(&factory).read_stream(bytes);
  } catch (const std::exception& e) {
    error = "cannot be read as a workbook: " + shown(e.what(), 200);
    return std::nullopt;
  }
  return factory.chosen(error);
}

// ---- xlsx ----------------------------------------------------------------

std::optional<SheetRows> read_xlsx(std::string_view bytes, const Choice& choice,
                                   std::string& error) {
  const auto names = xlsx_sheet_names(bytes, error);
  if (!names) return std::nullopt;
  for (std::size_t i = 0; i < names->size(); ++i) {
    if (!choice.chooses(i, (*names)[i])) continue;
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
