// The columns of a roster, in one table that the CSV export writes and the
// import reads: each column's header and the spellings an import takes for
// it, how the export writes its cell and how an import reads a cell into the
// student's field. The readers are the import's only rules of names,
// numbers and grades: the row-at-once reading of plain rows and the reading
// of any other row both use them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "gradebook/store/records.h"

namespace gb::tasks {

// What a column holds: a name as the name field takes it (Ad, Soyad), a
// student number (Ogr No), a grade (the exams), the weighted mean (the
// export's last column, which an import passes over).
enum class Kind { kName, kNumber, kGrade, kMean };

struct Column {
  const char* header;                    // as the export writes it and messages name it
  std::array<const char*, 5> spellings;  // what an import takes for it; nullptr after the last
  Kind kind;
  std::span<char> (*text)(ogr&);  // the field of a name or a number
  std::int16_t ogr::*grade;       // the field of a grade
};

// The export's columns in order.
std::span<const Column> columns();

// Does an import read the column into the student (all but the mean)?
inline bool read_by_import(const Column& column) { return column.kind != Kind::kMean; }

// The headers of every column with `separator` between them.
std::string header_row(char separator);

// A cell read from `at` on: where the reading stopped (at the first byte
// the column's kind does not take, or `end`), and whether the bytes before
// it are a whole value of the kind, were the cell to end there.
struct CellRead {
  const char* stop;
  bool good;
};

// The cell of a name or number column into its field of `r` (zeros before
// it), or of a grade column into its grade. A name as fold_name folds it, at
// most 9 characters, "?" not taken (a letter a spreadsheet lost); a number
// of 1 to 7 digits; a grade of up to 3 digits (none is 0) of at most 100.
CellRead read_cell(const Column& column, const char* at, const char* end, ogr& r);
// The rule of a grade alone (the weights of --weights follow it too).
CellRead read_grade(const char* at, const char* end, std::int16_t& out);

// What is wrong with a cell's text that read_cell does not take whole, as
// a message says it after the column's header ("\"1a\" is not a number of
// 1 to 7 digits").
std::string cell_problem(const Column& column, std::string_view text);

// The cell the export writes for the student: a text in UTF-8 with the
// names in Turkish capitals and an apostrophe before what a spreadsheet
// would take for a formula, a grade in digits, the weighted mean with two
// decimals after `mark` (empty without weights).
std::string cell_text(const Column& column, ogr& r, const dyuz* weights, char mark);

// A text cell as the export wrote it: the apostrophe it puts before what a
// spreadsheet would take for a formula comes off again.
std::string_view unguarded(std::string_view text);

}  // namespace gb::tasks
