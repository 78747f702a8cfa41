#include "gradebook/tasks/columns.h"

#include <algorithm>

#include "gradebook/stats/means.h"
#include "gradebook/tasks/classes.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"

namespace gb::tasks {
namespace {

constexpr Column kColumns[] = {
    {"Ad", {"Ad", "Ad\u0131"}, Kind::kName, [](ogr& r) { return std::span<char>(r.ad); }, nullptr},
    {"Soyad",
     {"Soyad", "Soyad\u0131"},
     Kind::kName,
     [](ogr& r) { return std::span<char>(r.soyad); },
     nullptr},
    {"Ogr No",
     {"Ogr No", "\u00D6\u011Fr No", "\u00D6\u011Frenci No", "Numara", "No"},
     Kind::kNumber,
     [](ogr& r) { return std::span<char>(r.ogrno); },
     nullptr},
    {"Vize 1", {"Vize 1", "1. Vize", "1.Vize"}, Kind::kGrade, nullptr, &ogr::nnot1},
    {"Vize 2", {"Vize 2", "2. Vize", "2.Vize"}, Kind::kGrade, nullptr, &ogr::nnot2},
    {"Final", {"Final"}, Kind::kGrade, nullptr, &ogr::nnot3},
    {"Ortalama", {"Ortalama"}, Kind::kMean, nullptr, nullptr},
};

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Digits into `out`, at most its size less the terminator (the rest only
// counted).
CellRead read_number(const char* at, const char* end, std::span<char> out) {
  std::size_t length = 0;
  for (; at != end && is_digit(*at); ++at, ++length) {
    if (length + 1 < out.size()) out[length] = *at;
  }
  return {at, length > 0 && length < out.size()};
}

CellRead read_name(const char* at, const char* end, std::span<char> out) {
  const NameScan scan = scan_name(at, end, QuestionMark::kStops, out.data(), out.size() - 1);
  return {scan.stop, scan.length > 0 && scan.length < out.size()};
}

// A spreadsheet that cannot save a letter in the code page it writes puts
// "?" in its place, so a "?" is taken for a lost letter, not for itself.
bool holds_lost_letter(std::string_view text) { return text.find('?') != std::string_view::npos; }

std::string lost_letter(std::string_view text) {
  return in_quotes(text) +
         " holds \"?\", which a spreadsheet writes for a letter it could not save";
}

std::string name_problem(std::string_view text) {
  if (text.empty()) return "is empty";
  if (holds_lost_letter(text)) return lost_letter(text);
  const char* const end = text.data() + text.size();
  const NameScan scan = scan_name(text.data(), end, QuestionMark::kStops, nullptr, 0);
  if (scan.stop != end) {
    return in_quotes(text) + " holds " + in_quotes(refused_at(scan.stop, end)) +
           ", which the name field does not take";
  }
  return in_quotes(text) + " is longer than 9 characters";
}

// The characters a spreadsheet starts a formula with (a tab or a CR before
// one hides it in the cell).
bool starts_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string guarded(std::string text) { return starts_formula(text) ? "'" + text : text; }

}  // namespace

std::span<const Column> columns() { return kColumns; }

std::string header_row(char separator) {
  std::string row;
  for (const Column& c : kColumns) {
    if (!row.empty()) row += separator;
    row += c.header;
  }
  return row;
}

CellRead read_grade(const char* at, const char* end, std::int16_t& out) {
  int value = 0;
  std::size_t length = 0;
  for (; at != end && is_digit(*at); ++at) {
    if (++length <= 3) value = value * 10 + (*at - '0');
  }
  out = static_cast<std::int16_t>(value);
  return {at, length <= 3 && value <= 100};  // "0100" is no grade
}

CellRead read_cell(const Column& column, const char* at, const char* end, ogr& r) {
  switch (column.kind) {
    case Kind::kName:
      return read_name(at, end, column.text(r));
    case Kind::kNumber:
      return read_number(at, end, column.text(r));
    case Kind::kGrade:
      return read_grade(at, end, r.*column.grade);
    case Kind::kMean:
      break;
  }
  return {at, true};
}

std::string cell_problem(const Column& column, std::string_view text) {
  switch (column.kind) {
    case Kind::kName:
      return name_problem(text);
    case Kind::kNumber:
      if (holds_lost_letter(text)) return lost_letter(text);
      return in_quotes(text) + " is not a number of 1 to 7 digits";
    case Kind::kGrade:
      return in_quotes(text) + " is not a grade from 0 to 100";
    case Kind::kMean:
      break;
  }
  return "";
}

std::string cell_text(const Column& column, ogr& r, const dyuz* weights, char mark) {
  switch (column.kind) {
    case Kind::kName:
      return guarded(name_in_capitals(column.text(r).data(), Dotless::kKept));
    case Kind::kNumber:
      return guarded(cp857::to_utf8(column.text(r).data()));
    case Kind::kGrade:
      return std::to_string(r.*column.grade);
    case Kind::kMean:
      return weights ? hundredths_text(weighted_mean(r, *weights), mark) : "";
  }
  return "";
}

std::string_view unguarded(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && starts_formula(text.substr(1))) {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace gb::tasks
