// A class as CSV, and CSV as a class: the class file's students as rows of
// a spreadsheet, and a spreadsheet's rows checked as the entry fields check
// what is typed, then stored as the program stores a new class.
//
// Texts inside the program are code page 857; the CSV is UTF-8 (a roster
// that is not is read as Windows-1254, one with a UTF-16 byte-order mark as
// UTF-16). Messages are single lines without
// the program's name in front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/store/records.h"
#include "gradebook/tasks/classes.h"

namespace gb::tasks {

// The export's header row ("Ad,Soyad,Ogr No,Vize 1,Vize 2,Final,Ortalama"),
// from the table of columns (columns.h).
extern const std::string kHeader;

// The most students a class can have: the screens count them in 16 bits.
inline constexpr std::size_t kMaxStudents = 32767;
// The largest roster read: 1 KiB a row for the students and the header, room
// enough for any columns a spreadsheet adds. A larger file is refused unread.
inline constexpr std::size_t kMaxRosterBytes = (kMaxStudents + 1) * 1024;
// The problems of a roster listed one by one; the rest only counted.
inline constexpr std::size_t kMaxProblems = 100;

struct Result {
  bool ok = false;
  std::string csv;                    // the export's text
  std::vector<std::string> messages;  // the errors, or notes when ok
};

// The whole of a file (a pipe or a device too), or nothing and "cannot
// read PATH: why" in `error`; never throws. At most `limit` bytes are read:
// a file that holds more is refused ("... is larger than ...").
std::optional<std::string> read_whole_file(const std::string& path, std::string& error,
                                           std::size_t limit = SIZE_MAX);

// How an export is written. kPlain: RFC 4180, commas, "72.20". kExcel: what
// spreadsheets in a Turkish locale open as numbers and letters: a UTF-8
// byte-order mark, semicolons, "72,20".
enum class Style { kPlain, kExcel };

// The class file "c:\zermin\" + file as CSV with its header row, CRLF line
// ends, names in Turkish capitals. A text cell that a spreadsheet would take
// for a formula (= + - @, a tab or a CR first) gets an apostrophe in front.
// Ortalama is left empty (with a note) when the class has no weights; a byte
// code page 857 leaves undefined is left out, with a note naming the row.
Result export_class(const std::string& file, Style style = Style::kPlain);

// "30,30,40" as a weights record for the class file; each 0-100, sum 100.
std::optional<dyuz> parse_weights(std::string_view text, const std::string& file,
                                  std::string& error);

// The students of a CSV text (header row required, its names in the usual
// spellings; comma, semicolon or tab; optional byte-order mark; UTF-16
// after its mark and a text that is not UTF-8 read as Windows-1254, each
// with a note; UTF-32 refused). Every problem is a message
// "label:LINE: ...", the first kMaxProblems of them and then their count;
// more than kMaxStudents students is one. The students come encoded, as
// the class file holds them; none when there is a problem. `line_offset`
// is added to each line a problem names (the rows above the header of a
// sheet that the text leaves out).
struct Students {
  std::vector<std::uint8_t> records;  // kOgrSize bytes a student
  std::vector<std::string> problems;
  std::vector<std::string> notes;
  std::size_t count() const { return records.size() / kOgrSize; }
};
Students read_students(std::string_view text, const std::string& label, int line_offset = 0);

// Makes the class of these records (as Students holds them): refused when
// it exists (a class file or a weights record) unless `replace`. The class file and its weights
// record are put in place together by the store (put_class), so the class keeps its old pair or
// gets the new one; a failure is "cannot write FILE: reason".
Result store_class(const std::string& file, std::span<const std::uint8_t> records,
                   const dyuz& weights, bool replace);

}  // namespace gb::tasks
