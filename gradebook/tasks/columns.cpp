#include "gradebook/tasks/columns.h"

#include <algorithm>
#include <cstring>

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
  return filled("%s is longer than 9 characters", {in_quotes(text)});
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
      return filled("%s is not a number of 1 to 7 digits", {in_quotes(text)});
    case Kind::kGrade:
      return filled("%s is not a grade from 0 to 100", {in_quotes(text)});
    case Kind::kMean:
      break;
  }
  return "";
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
