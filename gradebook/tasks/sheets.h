// A workbook's sheet as rows of cell texts: xlsx read by xlsx.h (its zip
// and XML straight), ods by liborcus, xls (Excel 97-2003) by libfreexl
// (the file by its path). A number cell is written as the shortest text that reads back
// as the same number ("85", "72.5"), a date as "YYYY-MM-DD", a line break
// in a cell as a space, so that each row stays one line of a roster.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/tasks/file_kind.h"

namespace gb::tasks {

using SheetRow = std::vector<std::string>;

// The cells of a sheet, kept compactly: their texts one after another in
// one string, and for each cell its column and where its text is, so that
// a sheet of a few hundred thousand cells costs a few megabytes and no
// allocation a cell.
class SheetCells {
 public:
  // Where a text kept in the cells' string is.
  struct Kept {
    std::uint32_t begin = 0, size = 0;
  };
  // A text copied into the cells' string, to be put in one cell or many.
  Kept keep(std::string_view text);
  // Puts a text (an empty one too) at `row` and `column`, from 0; a cell
  // put again keeps its last text. Cells put in the order of a sheet (row
  // by row, each row from its left) cost nothing more; any other order is
  // sorted once, by settle().
  void put(std::size_t row, std::size_t column, Kept text);
  void put(std::size_t row, std::size_t column, std::string_view text) {
    put(row, column, keep(text));
  }
  // The rows are at least `count`, the last ones empty when none is put.
  void add_rows(std::size_t count);
  // Makes the cells put out of order ready to be read; the reader of a
  // sheet calls it once it has put every cell.
  void settle();
  // Room for about this many cells and bytes of their texts.
  void reserve(std::size_t cells, std::size_t bytes);

  std::size_t rows() const { return rows_; }
  // How many cells, and how many bytes their texts take.
  std::size_t size() const { return cells_.size() + late_.size(); }
  std::size_t text_bytes() const { return text_.size(); }
  // The cells of row `row` into `out`, up to its last cell put ("" where
  // none was put).
  void row(std::size_t row, std::vector<std::string_view>& out) const;

 private:
  struct Cell {
    std::uint32_t column;
    Kept text;
  };
  // The cells in cells_ of each row up to the last that has one.
  std::size_t begin_of(std::size_t row) const { return row == 0 ? 0 : row_ends_[row - 1]; }
  // Maps the next pages of the room reserve() made, a block at a time,
  // ahead of the cells and texts written into them: a page at a time as
  // each is first written costs several times more.
  void map_ahead();
  std::string text_;
  std::vector<Cell> cells_;
  std::size_t mapped_cells_ = 0, mapped_bytes_ = 0;  // how far map_ahead() went
  std::vector<std::uint32_t> row_ends_;
  std::size_t rows_ = 0;
  // The cells put out of their order, till settle() sorts them in.
  struct Late {
    std::uint32_t row;
    Cell cell;
  };
  std::vector<Late> late_;
};

// Inline: a sheet puts hundreds of thousands of cells.
inline SheetCells::Kept SheetCells::keep(std::string_view text) {
  const Kept kept{static_cast<std::uint32_t>(text_.size()),
                  static_cast<std::uint32_t>(text.size())};
  if (text_.size() + text.size() > mapped_bytes_) map_ahead();
  text_ += text;
  return kept;
}

inline void SheetCells::put(std::size_t row, std::size_t column, Kept text) {
  const Cell cell{static_cast<std::uint32_t>(column), text};
  rows_ = std::max(rows_, row + 1);
  if (row + 1 > row_ends_.size()) {
    row_ends_.resize(row + 1, static_cast<std::uint32_t>(cells_.size()));
  } else if (row + 1 < row_ends_.size() ||
             (begin_of(row) < row_ends_[row] && cells_.back().column >= column)) {
    late_.push_back({static_cast<std::uint32_t>(row), cell});
    return;
  }
  if (cells_.size() >= mapped_cells_) map_ahead();
  cells_.push_back(cell);
  row_ends_.back() = static_cast<std::uint32_t>(cells_.size());
}

struct SheetRows {
  std::string name;  // the sheet's own name
  SheetCells cells;  // from the sheet's first row, empty rows kept
};

// The sheet `choice` names (empty: the first; a number N: the Nth from 1;
// else its name, case and Turkish letters folded) of the workbook `bytes`
// of kind kXlsx, kOds or kXls (`path`, the file the bytes are of, for xls).
// Nothing and one line in `error` when the workbook cannot be read or has
// no such sheet.
std::optional<SheetRows> read_sheet(std::string_view bytes, FileKind kind, const std::string& path,
                                    const std::string& choice, std::string& error);

}  // namespace gb::tasks
