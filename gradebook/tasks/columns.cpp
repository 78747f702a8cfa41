#include "gradebook/tasks/columns.h"

#include <algorithm>
#include <cstring>

#include "gradebook/stats/means.h"
#include "gradebook/tasks/classes.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"

namespace gb::tasks {
namespace {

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
  std::string keys(text.size(), '\0');  // one byte a character at least
  const NameScan scan = scan_name(text.data(), end, QuestionMark::kStops, keys.data(), keys.size());
  if (scan.stop != end) {
    return in_quotes(text) + " holds " + in_quotes(refused_at(scan.stop, end)) +
           ", which the name field does not take";
  }
  return in_quotes(text) + " is longer than 9 characters; --cut-names would store " +
         in_quotes(cut_name(text));
}

bool named_by(std::span<const char* const> spellings, const std::string& folded) {
  return std::any_of(spellings.begin(), spellings.end(),
                     [&](const char* name) { return name && folded_header(name) == folded; });
}

// The characters a spreadsheet starts a formula with (a tab or a CR before
// one hides it in the cell).
bool starts_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string guarded(std::string text) { return starts_formula(text) ? "'" + text : text; }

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
      return in_quotes(text) + " is not a number of 1 to 7 digits";
    case Kind::kGrade:
      if (says_absent(text)) {
        return in_quotes(text) +
               " says the student did not sit, which the class file cannot keep; --absent-as 0 "
               "stores such cells as 0";
      }
      return in_quotes(text) + " is not a grade from 0 to 100";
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
  switch (column.kind) {
    case Kind::kName:
      return guarded(name_in_capitals(field_text(column, record), Dotless::kKept));
    case Kind::kNumber:
      return guarded(cp857::to_utf8(field_text(column, record)));
    case Kind::kGrade:
      return std::to_string(get_int16(record + column.at));
    case Kind::kMean:
      return weights ? hundredths_text(weighted_mean(decode_ogr(record), *weights), mark) : "";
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
