// A class as CSV, and CSV as a class: the class file's students as rows of
// a spreadsheet, and a spreadsheet's rows checked as the entry fields check
// what is typed, then stored as the program stores a new class.
//
// Texts inside the program are code page 857; the CSV is UTF-8 (a roster
// that is not is read as Windows-1254). Messages are single lines without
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

namespace gb::tasks {

inline constexpr char kHeader[] = "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final,Ortalama";

// The most students a class can have: the screens count them in 16 bits.
inline constexpr std::size_t kMaxStudents = 32767;
// The largest roster read: 1 KiB a row for the students and the header, room
// enough for any columns a spreadsheet adds. A larger file is refused unread.
inline constexpr std::size_t kMaxRosterBytes = (kMaxStudents + 1) * 1024;
// The problems of a roster listed one by one; the rest only counted.
inline constexpr std::size_t kMaxProblems = 100;

// What the name field stores for a UTF-8 text: a-z as capitals, the Turkish
// capitals Ç Ğ Ö Ş Ü as the lower-case letters it takes and İ as I, a space
// (and the "_" it stores for one) as "_". Nothing, and the first character
// it does not take in `refused`, when it holds one.
std::optional<std::string> fold_name(std::string_view utf8, std::string& refused);

// A stored name as people write it, in UTF-8: the lower-case letters the
// name field keeps for the Turkish capitals (ç ğ ö ş ü, and ı) as Ç Ğ Ö Ş Ü
// and I; everything else as it is ("şULE" -> "ŞULE"). fold_name takes it back,
// except for ı: the field stores i and I both as I, so an I read back is I.
// A text that is read back (the CSV export) keeps ı as it is, so that the
// class made from it holds the same bytes.
enum class Dotless { kAsI, kKept };
std::string name_in_capitals(const char* stored, Dotless dotless = Dotless::kAsI);

// The class file name ("7A" -> nothing; "ali" -> "ALI.dat") of a class
// name as typed: at most 8 characters the name field takes, that DOS can
// create, not a name the program keeps for its own files (DEGISIM).
// Nothing, and the reason in `error`, otherwise.
std::optional<std::string> class_file_name(std::string_view typed, std::string& error);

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

// The bytes of the class file "c:\zermin\" + file (found whatever the case),
// or nothing and why in `error` ("no class ALI (no file ALI.dat in ...)").
std::optional<std::string> read_class_file(const std::string& file, std::string& error);

// Every whole record of the weights file, read without opening it for
// writing (a read-only drive has its weights too); none when it is missing.
std::vector<dyuz> weights_records();

// The first of them naming the class file, as the program finds it.
std::optional<dyuz> weights_record(const std::string& file);

// The class file "c:\zermin\" + file as CSV with its header row, CRLF line
// ends, names in Turkish capitals. A text cell that a spreadsheet would take
// for a formula (= + - @, a tab or a CR first) gets an apostrophe in front.
// Ortalama is left empty (with a note) when the class has no weights; a byte
// code page 857 leaves undefined is left out, with a note naming the row.
Result export_class(const std::string& file, Style style = Style::kPlain);

// The weighted mean of a record as "72.40": (v1 w1 + v2 w2 + v3 w3) / 100.
std::string mean(const ogr& r, const dyuz& w);

// "30,30,40" as a weights record for the class file; each 0-100, sum 100.
std::optional<dyuz> parse_weights(std::string_view text, const std::string& file,
                                  std::string& error);

// The students of a CSV text (header row required, its names in the usual
// spellings; comma or semicolon; optional byte-order mark; a text that is
// not UTF-8 read as Windows-1254, with a note). Every problem is a message
// "label:LINE: ...", the first kMaxProblems of them and then their count;
// more than kMaxStudents students is one. The students come encoded, as
// the class file holds them; none when there is a problem.
struct Students {
  std::vector<std::uint8_t> records;  // kOgrSize bytes a student
  std::vector<std::string> problems;
  std::vector<std::string> notes;
  std::size_t count() const { return records.size() / kOgrSize; }
};
Students read_students(std::string_view text, const std::string& label);

// Makes the class of these records (as Students holds them): refused when
// it exists (a class file or a weights record) unless `replace`. The class file and its weights
// record are put in place together by the store (put_class), so the class keeps its old pair or
// gets the new one; a failure is "cannot write FILE: reason".
Result store_class(const std::string& file, std::span<const std::uint8_t> records,
                   const dyuz& weights, bool replace);

}  // namespace gb::tasks
