#include "gradebook/tasks/columns.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "gradebook/stats/means.h"
#include "gradebook/tasks/classes.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"
#include "platform/frame/messages.h"

namespace gb::tasks {

using platform::_;
using platform::filled;
namespace {

// A spreadsheet that cannot save a letter in the code page it writes puts
// "?" in its place, so a "?" is taken for a lost letter, not for itself.
bool holds_lost_letter(std::string_view text) { return text.find('?') != std::string_view::npos; }

std::string lost_letter(std::string_view text) {
  return filled("%s holds \"?\", which a spreadsheet writes for a letter it could not save",
                {in_quotes(text)});
}

std::string name_problem(std::string_view text) {
  if (text.empty()) return _("is empty");
  if (holds_lost_letter(text)) return lost_letter(text);
  const char* const end = text.data() + text.size();
  std::string keys(text.size(), '\0');  // one byte a character at least
  const NameScan scan = scan_name(text.data(), end, QuestionMark::kStops, keys.data(), keys.size());
  if (scan.stop != end) {
    return filled("%s holds %s, which the name field does not take",
                  {in_quotes(text), in_quotes(refused_at(scan.stop, end))});
  }
  return filled("%s is longer than 9 characters; --cut-names would store %s",
                {in_quotes(text), in_quotes(cut_name(text))});
}

bool named_by(std::span<const char* const> spellings, const std::string& folded) {
  return std::any_of(spellings.begin(), spellings.end(),
                     [&](const char* name) { return name && folded_header(name) == folded; });
}

// The characters a spreadsheet starts a formula with (a tab or a CR before
// one hides it in the cell).
constexpr bool starts_formula(char first) {
  return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
         first == '\r';
}
bool starts_formula(std::string_view text) { return !text.empty() && starts_formula(text.front()); }

// The UTF-8 of each byte of a text field as the export writes it: up to 3
// bytes, and in the fourth their count (its low bits), kMayQuote for a byte
// a quoted cell may be needed for and kUndefined for a byte the code page
// leaves undefined (it has none), so that one 4-byte copy writes any of
// them.
constexpr char kCountBits = 3, kMayQuote = 4, kUndefined = 8;
struct Utf8Table {
  std::array<std::array<char, 4>, 256> of{};
};

Utf8Table table_of(std::string (*text)(std::string_view)) {
  Utf8Table table;
  for (std::size_t b = 0; b < table.of.size(); ++b) {
    const std::string utf8 = text(std::string(1, static_cast<char>(b)));
    std::copy(utf8.begin(), utf8.end(), table.of[b].begin());
    const bool may_quote = utf8.find_first_of("\"\r\n,;") != std::string::npos;
    table.of[b][3] = static_cast<char>(utf8.size() | (may_quote ? kMayQuote : 0) |
                                       (utf8.empty() ? kUndefined : 0));
  }
  return table;
}

// Names in Turkish capitals; a student number as it is. Inline, the
// tables made at the first call: its guard is a test a cell.
struct Utf8Tables {
  Utf8Table capitals, plain;
};
[[gnu::always_inline]] inline const Utf8Table& table_for(Kind kind) {
  static const Utf8Tables tables{
      table_of([](std::string_view b) { return name_in_capitals(b, Dotless::kKept); }),
      table_of(&cp857::to_utf8)};
  return kind == Kind::kName ? tables.capitals : tables.plain;
}

// A grade in digits, perhaps after a minus: those of 0 to 999 (every grade
// a class holds but a damaged one) from a table of their digits and, in the
// fourth byte, their count; the others by to_chars.
constexpr int kTabledGrades = 1000;
constexpr auto kGradeDigits = [] {
  std::array<std::array<char, 4>, kTabledGrades> digits{};
  for (int g = 0; g < kTabledGrades; ++g) {
    std::size_t n = 0;
    if (g >= 100) digits[g][n++] = static_cast<char>('0' + g / 100);
    if (g >= 10) digits[g][n++] = static_cast<char>('0' + g / 10 % 10);
    digits[g][n++] = static_cast<char>('0' + g % 10);
    digits[g][3] = static_cast<char>(n);
  }
  return digits;
}();

char* write_grade(char* out, std::int16_t grade) {
  if (grade < 0 || grade >= kTabledGrades) return std::to_chars(out, out + 8, grade).ptr;
  const std::array<char, 4>& digits = kGradeDigits[static_cast<std::size_t>(grade)];
  std::memcpy(out, digits.data(), digits.size());
  return out + digits[3];
}

// Room for a text field's cell: an apostrophe, 3 bytes a character, and
// the table's fourth byte after the last.
constexpr std::size_t kTextRoom = 1 + 3 * kNameSize + 1;
static_assert(kNameSize >= kNumberSize);

bool needs_quotes(const char* first, const char* last, char separator) {
  for (const char* p = first; p != last; ++p) {
    if (*p == '"' || *p == '\r' || *p == '\n' || *p == separator) return true;
  }
  return false;
}

// The cell at first..last in quotes, a quote inside doubled; returns its
// new end.
char* quote(char* first, char* last) {
  const std::string cell(first, last);
  *first++ = '"';
  for (const char c : cell) {
    if (c == '"') *first++ = '"';
    *first++ = c;
  }
  *first++ = '"';
  return first;
}

// A name or a number cell: the field up to its terminator (never its last
// byte) through the table, an apostrophe before what a spreadsheet would
// take for a formula. `seen` gathers the table's marks of its bytes. Each
// of the field's bytes is looked up and its 4 bytes copied, with no branch:
// from the terminator on, the count and marks are masked to nothing.
[[gnu::always_inline]] inline char* write_text(char* out, const Column& column,
                                               const std::uint8_t* record, char& seen) {
  const auto& of = table_for(column.kind).of;
  const std::uint8_t* const field = record + column.at;
  char* const start = out;
  char marks = 0;   // a local: the writes through out could change seen
  char going = -1;  // all ones till the terminator
  for (std::size_t i = 0; i + 1 < column.size; ++i) {
    going = static_cast<char>(going & -static_cast<char>(field[i] != 0));
    const std::array<char, 4> utf8 = of[field[i]];
    std::memcpy(out, utf8.data(), utf8.size());
    const char mark = static_cast<char>(utf8[3] & going);
    out += mark & kCountBits;
    marks = static_cast<char>(marks | mark);
  }
  seen = static_cast<char>(seen | marks);
  if (out != start && starts_formula(*start)) {
    std::memmove(start + 1, start, static_cast<std::size_t>(out - start));
    *start = '\'';
    ++out;
  }
  return out;
}

[[gnu::always_inline]] inline char* write_cell(char* out, const Column& column,
                                               const std::uint8_t* record, const dyuz* weights,
                                               char separator, char mark, bool& left_out) {
  switch (column.kind) {
    case Kind::kName:
    case Kind::kNumber: {
      // In quotes when it holds a quote, a line end or the separator.
      char seen = 0;
      char* const start = out;
      out = write_text(out, column, record, seen);
      left_out |= (seen & kUndefined) != 0;
      return (seen & kMayQuote) && needs_quotes(start, out, separator) ? quote(start, out) : out;
    }
    case Kind::kGrade:
      // Digits and perhaps a minus, which no separator is.
      return write_grade(out, get_int16(record + column.at));
    case Kind::kMean: {
      if (!weights) return out;
      char* const start = out;
      out = write_hundredths(
          out,
          weighted_mean(get_int16(record + ogr_at::kNnot1), get_int16(record + ogr_at::kNnot2),
                        get_int16(record + ogr_at::kNnot3), *weights),
          mark);
      // Digits, a minus and the mark: quoted when the mark is the separator.
      return mark == separator ? quote(start, out) : out;
    }
  }
  return out;
}

// Each cell's room, quoted: its longest text with every byte doubled, the
// quotes and the table's spare byte.
constexpr std::size_t room_of(const Column& column) {
  const std::size_t longest = column.kind == Kind::kMean    ? kHundredthsRoom
                              : column.kind == Kind::kGrade ? 8
                                                            : kTextRoom;
  return 2 * longest + 3;
}

constexpr std::size_t row_room() {
  std::size_t room = 2;  // CR LF
  for (const Column& c : kColumns) room += room_of(c) + 1;
  return room;
}
static_assert(row_room() <= kRowRoom);

}  // namespace

std::string header_row(char separator) {
  std::string row;
  for (const Column& c : kColumns) {
    if (!row.empty()) row += separator;
    row += c.header;
  }
  return row;
}

std::string cell_problem(const Column& column, std::string_view text) {
  switch (column.kind) {
    case Kind::kName:
      return name_problem(text);
    case Kind::kNumber:
      if (holds_lost_letter(text)) return lost_letter(text);
      return filled("%s is not a number of 1 to 7 digits", {in_quotes(text)});
    case Kind::kGrade:
      if (says_absent(text)) {
        return filled(
            "%s says the student did not sit, which the class file cannot keep; "
            "--absent-as 0 stores such cells as 0",
            {in_quotes(text)});
      }
      return filled("%s is not a grade from 0 to 100", {in_quotes(text)});
    case Kind::kMean:
      break;
  }
  return "";
}

const Column* column_named(std::string_view header) {
  const std::string folded = folded_header(header);
  for (const Column& c : kColumns) {
    if (named_by(c.spellings, folded)) return &c;
  }
  return nullptr;
}

bool says_absent(std::string_view text) {
  const std::string folded = folded_header(text);
  return folded == "g" || folded == "girmedi";
}

bool names_full_name(std::string_view header) {
  return named_by(kFullNameSpellings, folded_header(header));
}

std::string cut_name(std::string_view text) {
  std::string_view rest = text;
  for (std::size_t count = 0; count < kNameSize - 1 && !rest.empty(); ++count) {
    cp857::next_utf8(rest);
  }
  std::string cut(text.substr(0, text.size() - rest.size()));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut;
}

std::string_view field_text(const Column& column, const std::uint8_t* record) {
  const auto* text = reinterpret_cast<const char*>(record + column.at);
  return std::string_view(text, strnlen(text, column.size - 1));
}

std::string cell_text(const Column& column, const std::uint8_t* record, const dyuz* weights,
                      char mark) {
  char text[kRowRoom];
  bool left_out = false;
  char seen = 0;
  // The cell alone, never in quotes: no separator, and a text as it is.
  const bool is_text = column.kind == Kind::kName || column.kind == Kind::kNumber;
  char* const end = is_text ? write_text(text, column, record, seen)
                            : write_cell(text, column, record, weights, 0, mark, left_out);
  return std::string(text, end);
}

namespace {

// Each column's cell, the column known where it is written.
template <std::size_t... I>
char* write_cells(char* out, const std::uint8_t* record, const dyuz* weights, char separator,
                  char mark, bool& left_out, std::index_sequence<I...>) {
  ((out = write_cell(I == 0 ? out : (*out = separator, out + 1), kColumns[I], record, weights,
                     separator, mark, left_out)),
   ...);
  return out;
}

}  // namespace

char* write_row(char* out, const std::uint8_t* record, const dyuz* weights, char separator,
                char mark, bool& left_out) {
  out = write_cells(out, record, weights, separator, mark, left_out,
                    std::make_index_sequence<std::size(kColumns)>());
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

std::string_view unguarded(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && starts_formula(text.substr(1))) {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace gb::tasks
