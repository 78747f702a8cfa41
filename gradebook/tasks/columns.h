// The columns of a roster, in one table that the CSV export writes and the
// import reads: each column's header and the spellings an import takes for
// it, where its field lies in a student's record, how the export writes its
// cell and how an import reads a cell into the field. The readers are the
// import's only rules of names, numbers and grades: the row-at-once reading
// of plain rows and the reading of any other row both use them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "gradebook/store/records.h"
#include "gradebook/tasks/classes.h"

namespace gb::tasks {

// What a column holds: a name as the name field takes it (Ad, Soyad), a
// student number (Ogr No), a grade (the exams), the weighted mean (the
// export's last column, which an import passes over).
enum class Kind { kName, kNumber, kGrade, kMean };

struct Column {
  const char* header;  // as the CSV export writes it and messages name it
  // The headers an import takes for it, nullptr after the last: the program's
  // own first, then the spellings of spreadsheets and school lists (folded
  // as folded_header folds them, so "Öğr. No" is "Ogr No").
  std::array<const char*, 8> spellings;
  Kind kind;
  std::size_t at = 0;    // where its field lies in a student's kOgrSize bytes (ogr_at)
  std::size_t size = 0;  // the field's bytes: a text's terminator is one of them
};

inline constexpr std::size_t kNameSize = sizeof(ogr::ad), kNumberSize = sizeof(ogr::ogrno),
                             kGradeSize = 2;
static_assert(sizeof(ogr::soyad) == kNameSize);

// The export's columns in order.
inline constexpr Column kColumns[] = {
    {"Ad", {"Ad", "Ad\u0131", "\u0130sim"}, Kind::kName, ogr_at::kAd, kNameSize},
    {"Soyad", {"Soyad", "Soyad\u0131", "Soyisim"}, Kind::kName, ogr_at::kSoyad, kNameSize},
    {"Ogr No",
     {"Ogr No", "\u00D6\u011Fr. No", "\u00D6\u011Frenci No", "Okul No", "Numara", "No",
      "\u00D6\u011Frenci Numaras\u0131", "Okul Numaras\u0131"},
     Kind::kNumber,
     ogr_at::kOgrno,
     kNumberSize},
    {"Vize 1",
     {"Vize 1", "1. Vize", "1. Yaz\u0131l\u0131", "Yaz\u0131l\u0131 1", "1. S\u0131nav"},
     Kind::kGrade,
     ogr_at::kNnot1,
     kGradeSize},
    {"Vize 2",
     {"Vize 2", "2. Vize", "2. Yaz\u0131l\u0131", "Yaz\u0131l\u0131 2", "2. S\u0131nav"},
     Kind::kGrade,
     ogr_at::kNnot2,
     kGradeSize},
    {"Final",
     {"Final", "3. Yaz\u0131l\u0131", "Yaz\u0131l\u0131 3", "3. S\u0131nav",
      "Final S\u0131nav\u0131"},
     Kind::kGrade,
     ogr_at::kNnot3,
     kGradeSize},
    {"Ortalama", {"Ortalama"}, Kind::kMean},
};

// The headers of the export's columns as a workbook shows them, in Turkish
// letters, by the columns' order.
inline constexpr const char* kWorkbookHeaders[] = {
    "Ad", "Soyad", "\u00D6\u011Frenci No", "1. Vize", "2. Vize", "Final", "Ortalama",
};
static_assert(std::size(kWorkbookHeaders) == std::size(kColumns));

// One column that holds a student's whole name ("Ayşe Nur Yılmaz"), which
// an import splits at its last space: the first name, then the surname.
inline constexpr std::array<const char*, 6> kFullNameSpellings = {
    "Ad\u0131 Soyad\u0131",
    "Ad Soyad",
    "Ad\u0131 ve Soyad\u0131",
    "Ad Soyad\u0131",
    "\u00D6\u011Frenci Ad\u0131 Soyad\u0131",
    "\u0130sim Soyisim",
};

// The column a header names, in any of its spellings; nullptr for none.
const Column* column_named(std::string_view header);

// Does a header name the one column of whole names?
bool names_full_name(std::string_view header);

// Does a grade's cell say that the student did not sit ("G", "girmedi")?
bool says_absent(std::string_view text);

// A name cut to what its field holds (its first 9 characters, no space at
// the end), in UTF-8.
std::string cut_name(std::string_view utf8);

inline constexpr std::size_t kColumnCount = std::size(kColumns);
inline std::span<const Column> columns() { return kColumns; }

// Does an import read the column into the student (all but the mean)?
constexpr bool read_by_import(const Column& column) { return column.kind != Kind::kMean; }

// The headers of every column with `separator` between them.
std::string header_row(char separator);

// A cell read from `at` on: whether the bytes up to `stop` (the first byte
// the column's kind does not take, or `end`) are a whole value of the kind,
// were the cell to end there. A reader that finds the cell too long for its
// field stops there, not good.
struct CellRead {
  const char* stop;
  bool good;
};

// The cell of a column into its field of a student's record (zeros
// before). A name as fold_name folds it, at most 9 characters, "?" not
// taken (a letter a spreadsheet lost); a number of 1 to 7 digits; a grade
// of up to 3 digits (none is 0) of at most 100.
inline CellRead read_cell(const Column& column, const char* at, const char* end,
                          std::uint8_t* record);
// The rule of a grade alone (the weights of --weights follow it too).
inline CellRead read_grade(const char* at, const char* end, std::int16_t& out);

// What is wrong with a cell's text that read_cell does not take whole, as
// a message says it after the column's header ("\"1a\" is not a number of
// 1 to 7 digits").
std::string cell_problem(const Column& column, std::string_view text);

// The text of a name or number column's field in a student's record (as
// decode_ogr reads it: up to its terminator, never the field's last byte),
// in the record's bytes.
std::string_view field_text(const Column& column, const std::uint8_t* record);

// The cell the export writes for a student's record: a text in UTF-8 with
// the names in Turkish capitals and an apostrophe before what a
// spreadsheet would take for a formula, a grade in digits, the weighted
// mean with two decimals after `mark` (empty without weights).
std::string cell_text(const Column& column, const std::uint8_t* record, const dyuz* weights,
                      char mark);

// The export's row for a student's record written at `out`, which has room
// for kRowRoom bytes: each column's cell as cell_text gives it, `separator`
// between them, a cell that holds a quote, a line end or the separator in
// quotes (a quote inside doubled), CR LF after. Returns the row's end;
// `left_out` is set when a text held a byte that code page 857 leaves
// undefined (which the cell leaves out).
inline constexpr std::size_t kRowRoom = 512;
char* write_row(char* out, const std::uint8_t* record, const dyuz* weights, char separator,
                char mark, bool& left_out);

// A text cell as the export wrote it: the apostrophe it puts before what a
// spreadsheet would take for a formula comes off again.
std::string_view unguarded(std::string_view text);

// The readers, inline: they read every cell of a roster.
namespace cells {

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Digits into a text field of `size` bytes: 1 to size - 1 of them.
inline CellRead read_number(const char* at, const char* end, char* out, std::size_t size) {
  std::size_t length = 0;
  for (; at != end && is_digit(*at); ++at) {
    if (length + 1 == size) return {at, false};
    out[length++] = *at;
  }
  return {at, length > 0};
}

inline CellRead read_name(const char* at, const char* end, char* out, std::size_t size) {
  const NameScan scan = scan_name(at, end, QuestionMark::kStops, out, size - 1);
  return {scan.stop, scan.length > 0 && scan.length < size};
}

}  // namespace cells

inline CellRead read_grade(const char* at, const char* end, std::int16_t& out) {
  int value = 0;
  for (std::size_t length = 0; at != end && cells::is_digit(*at); ++at) {
    if (++length > 3) return {at, false};  // "0100" is no grade
    value = value * 10 + (*at - '0');
  }
  out = static_cast<std::int16_t>(value);
  return {at, value <= 100};
}

[[gnu::always_inline]] inline CellRead read_cell(const Column& column, const char* at,
                                                 const char* end, std::uint8_t* record) {
  char* const text = reinterpret_cast<char*>(record + column.at);
  switch (column.kind) {
    case Kind::kName:
      return cells::read_name(at, end, text, column.size);
    case Kind::kNumber:
      return cells::read_number(at, end, text, column.size);
    case Kind::kGrade: {
      std::int16_t grade = 0;
      const CellRead read = read_grade(at, end, grade);
      put_int16(record + column.at, grade);
      return read;
    }
    case Kind::kMean:
      break;
  }
  return {at, true};
}

}  // namespace gb::tasks
