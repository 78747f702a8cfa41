// A sheet's cells as SheetCells keeps them: put in a sheet's order or in
// any other, put again, left out between others, and rows with none.
#include "gradebook/tasks/sheets.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gb::tasks::SheetCells;
using gb::tasks::SheetRow;

// One call of put(); a case lists them in the order they are made.
struct Put {
  std::size_t row, column;
  std::string text;
};

// Reads the cells back through row(), one row at a time. The vector `row` is filled anew by each
// call, so its cells are taken over into the result before the next one.
std::vector<SheetRow> rows_of(const SheetCells& cells) {
  std::vector<SheetRow> rows(cells.rows());
  std::vector<std::string_view> row;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    cells.row(r, row);
    rows[r].assign(row.begin(), row.end());
  }
  return rows;
}

TEST(SheetCells, CellsReadAsTheirPlacesWhateverTheOrderTheyCameIn) {
  struct Case {
    const char* what;
    std::vector<Put> puts;
    // A row reaches to its last column put, with "" in the gaps; a row that got no cell is empty
    // but still counted.
    std::vector<SheetRow> rows;
  };
  const Case cases[] = {
      {"a sheet's order, cells and rows left out",
       {{0, 0, "a"}, {0, 2, "c"}, {2, 1, "x"}},
       {{"a", "", "c"}, {}, {"", "x"}}},
      {"rows backwards", {{2, 0, "c"}, {0, 0, "a"}, {1, 1, "b"}}, {{"a"}, {"", "b"}, {"c"}}},
      {"a cell before the one put last in its row, then one after it",
       {{0, 0, "a"}, {0, 5, "b"}, {0, 2, "c"}, {0, 6, "d"}},
       {{"a", "", "c", "", "", "b", "d"}}},
      {"a cell put again keeps its last text",
       {{0, 1, "x"}, {0, 1, "y"}, {0, 0, "a"}, {1, 0, "b"}, {0, 0, "z"}, {0, 1, "w"}},
       {{"z", "w"}, {"b"}}},
      {"an empty text widens its row",
       {{0, 0, "a"}, {0, 3, ""}, {1, 0, ""}},
       {{"a", "", "", ""}, {""}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SheetCells cells;
    for (const Put& p : c.puts) cells.put(p.row, p.column, p.text);
    // The cells are read only after settle(), once every put is done. In the third case the
    // columns come as 0, 5, 2, 6 and must read as a, "", c, "", "", b, d.
    cells.settle();
    EXPECT_EQ(rows_of(cells), c.rows) << c.what;
  }
}

TEST(SheetCells, AKeptTextGoesInManyCellsAndEmptyRowsCountAtTheEnd) {
  SheetCells cells;
  const SheetCells::Kept name = cells.keep(
      "\xC5\x9E"
      "ule");
  cells.put(0, 0, name);
  // Column 2 comes before column 0 here, so a kept text and a plain one also meet out of order in
  // one row.
  cells.put(1, 2, name);
  cells.put(1, 0, "ad");
  // The number is the total wanted, not how many to add: rows 0 and 1 have cells, so 2 and 3 are
  // the new, empty ones.
  cells.add_rows(4);
  cells.settle();
  const std::vector<SheetRow> want = {{"\xC5\x9E"
                                       "ule"},
                                      {"ad", "",
                                       "\xC5\x9E"
                                       "ule"},
                                      {},
                                      {}};
  EXPECT_EQ(rows_of(cells), want);
  cells.add_rows(2);  // fewer than there are: none taken away
  EXPECT_EQ(cells.rows(), 4u);
}

}  // namespace
