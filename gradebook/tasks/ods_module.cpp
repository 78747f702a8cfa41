// The ods reader of the workbook module (workbook_module.h): liborcus reads
// the workbook and hands each sheet's cells to the classes here, which keep
// those of the chosen sheet as sheets.h writes them.
#include <exception>
#include <memory>
#include <orcus/orcus_ods.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/string_pool.hpp>

#include "gradebook/tasks/cell_text.h"
#include "gradebook/tasks/workbook_module.h"

namespace gb::tasks {
namespace {

namespace ss = orcus::spreadsheet;

using Chooses = std::function<bool(std::size_t, std::string_view)>;

// The cells of one sheet as they come, or of none (a sheet not chosen).
class Cells {
 public:
  // A sheet that was not chosen gets kept false: put then stores nothing and at finds nothing, so
  // the reader can write to it at no cost in memory.
  explicit Cells(bool kept) : kept_(kept) {}
  // Cells past the column limit are dropped, but rows past the row limit all land on index
  // kMostRows. The table so never exceeds kMostRows + 1 rows, and that last row exists only when a
  // cell came from there or beyond.
  void put(ss::row_t row, ss::col_t col, std::string text) {
    if (!kept_ || row < 0 || col < 0 || static_cast<std::size_t>(col) >= kMostColumns) return;
    const std::size_t r = std::min(static_cast<std::size_t>(row), kMostRows);
    // Gaps are filled with empty rows and cells: put(2, 3) into an empty store makes rows 0 and 1
    // empty and row 2 four cells long.
    if (rows_.size() <= r) rows_.resize(r + 1);
    SheetRow& cells = rows_[r];
    if (cells.size() <= static_cast<std::size_t>(col)) cells.resize(col + 1);
    cells[col] = std::move(text);
  }
  // The pointer goes into rows_, so it holds only until the next put, which may move the rows. A
  // negative column turns into a huge size_t and fails the size test, so it gives nullptr too.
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

// The strings that cells refer to by index. Equal strings are not merged: each append or add takes
// the next index, counted from 0.
class Strings final : public ss::iface::import_shared_strings {
 public:
  // An index out of range reads as an empty text instead of failing the import. The reference is
  // good until the next append.
  const std::string& at(std::size_t index) const {
    static const std::string none;
    return index < strings_.size() ? strings_[index] : none;
  }
  std::size_t append(std::string_view s) override {
    strings_.emplace_back(s);
    return strings_.size() - 1;
  }
  std::size_t add(std::string_view s) override { return append(s); }
  // A string with mixed formatting arrives in segments; the fonts are ignored and just the text is
  // gathered.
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
    // Without this the next segmented string would begin with the text of this one.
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
    // One Formula serves the whole sheet, so the result of the cell before must go, or a formula
    // without a saved result would repeat it.
    result_.clear();
  }
  // The formula's own text is ignored and nothing is calculated here; the saved result is all that
  // reaches the cell.
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(std::size_t) override {}
  void set_result_string(std::string_view value) override { result_ = one_line(value); }
  void set_result_value(double value) override { result_ = number_text(value); }
  void set_result_bool(bool value) override { result_ = value ? "TRUE" : "FALSE"; }
  void set_result_empty() override { result_.clear(); }
  // An empty result is put as well and leaves an empty cell.
  void commit() override { cells_.put(row_, col_, result_); }

 private:
  Cells& cells_;
  ss::row_t row_ = 0;
  ss::col_t col_ = 0;
  std::string result_;
};

class Sheet final : public ss::iface::import_sheet {
 public:
  // formula_ holds a reference to this sheet's own cells_, so a Sheet must stay where it was made;
  // Factory keeps each behind a unique_ptr for that, and its vector may grow freely.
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
  // The time of day is dropped; the date alone becomes the text.
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int,
                     double) override {
    cells_.put(row, col, date_text(year, month, day));
  }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
    const std::string* source = cells_.at(row, col);
    // The text is copied first because put may resize the rows and leave source dangling. With row
    // 4 and count 3, rows 5, 6 and 7 get it; a missing source fills them with empty text.
    const std::string text = source ? *source : "";
    for (ss::row_t r = row + 1; r <= row + count; ++r) cells_.put(r, col, text);
  }
  // Rows and columns the reader is told the sheet has; how much is kept is decided in Cells::put.
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
  ss::iface::import_formula* get_formula() override { return &formula_; }
  std::vector<SheetRow> take() { return cells_.take(); }

 private:
  const Strings& strings_;
  Cells cells_;
  Formula formula_;
};

class Factory final : public ss::iface::import_factory {
 public:
  explicit Factory(const Chooses& chooses) : chooses_(chooses) {}
  ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
  // The styles are not used, but the ods reader wants somewhere to put them.
  ss::iface::import_styles* get_styles() override { return &style_import_; }
  // chooses_ is asked sheet by sheet until it accepts one and is not called after that. A sheet
  // not chosen still gets a Sheet, so the reader has somewhere to write.
  ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
    const bool chosen = !chosen_ && chooses_(static_cast<std::size_t>(index), name);
    sheets_.push_back(std::make_unique<Sheet>(strings_, chosen));
    names_.emplace_back(name);
    if (chosen) chosen_ = sheets_.size() - 1;
    return sheets_.back().get();
  }
  ss::iface::import_sheet* get_sheet(std::string_view name) override {
    // names_ and sheets_ grow together, so a position in one fits the other; of equal names the
    // first is found.
    const auto found = std::find(names_.begin(), names_.end(), name);
    return found == names_.end() ? nullptr : sheets_[found - names_.begin()].get();
  }
  ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
    return index >= 0 && static_cast<std::size_t>(index) < sheets_.size() ? sheets_[index].get()
                                                                          : nullptr;
  }
  void finalize() override {}

  void take(std::vector<std::string>& names, std::vector<SheetRow>& rows,
            std::optional<std::size_t>& chosen) {
    names = std::move(names_);
    // When no sheet was chosen, rows stays as the caller passed it and chosen comes back empty.
    if (chosen_) rows = sheets_[*chosen_]->take();
    chosen = chosen_;
  }

 private:
  const Chooses& chooses_;
  Strings strings_;
  orcus::string_pool style_names_;
  ss::styles styles_;
  // Built from styles_ and style_names_, so it has to be declared after both.
  ss::import_styles style_import_{styles_, style_names_};
  std::vector<std::unique_ptr<Sheet>> sheets_;
  std::vector<std::string> names_;
  std::optional<std::size_t> chosen_;
};

bool read_ods_sheets(std::string_view bytes, const Chooses& chooses,
                     std::vector<std::string>& names, std::vector<SheetRow>& rows,
                     std::optional<std::size_t>& chosen, std::string& error) {
  try {
    Factory factory(chooses);
    orcus::orcus_ods(&factory).read_stream(bytes);
    // The results are handed over only after the whole stream was read, so a failure leaves names,
    // rows and chosen untouched. True with chosen empty means a readable workbook in which no
    // sheet was accepted.
    factory.take(names, rows, chosen);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace
}  // namespace gb::tasks

// The module's entry, by the name the program looks it up by.
extern "C" [[gnu::visibility("default")]] bool velkora_read_ods_sheets(
    std::string_view bytes, const gb::tasks::Chooses& chooses, std::vector<std::string>& names,
    std::vector<gb::tasks::SheetRow>& rows, std::optional<std::size_t>& chosen,
    std::string& error) {
  // A lookup by name checks no types, so the compiler compares the signature with ReadOdsSheets
  // here; a change to one alone then fails to build.
  static_assert(std::is_same_v<decltype(&velkora_read_ods_sheets), gb::tasks::ReadOdsSheets>);
  return gb::tasks::read_ods_sheets(bytes, chooses, names, rows, chosen, error);
}
