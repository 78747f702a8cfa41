#include "gradebook/csv/table.h"

namespace csv {
namespace {

// Reads one record from the front of text, moving text and line past it.
// False when the text ends inside a quoted field.
bool next_record(std::string_view& text, char separator, int& line, Fields& fields) {
  fields.assign(1, "");
  bool quoted = false;
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    if (quoted) {
      if (c == '"' && !text.empty() && text.front() == '"') {
        fields.back() += '"';
        text.remove_prefix(1);
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        fields.back() += c;
      }
    } else if (c == '"' && fields.back().empty()) {
      quoted = true;
    } else if (c == separator) {
      fields.emplace_back();
    } else if (c == '\n' || (c == '\r' && !text.empty() && text.front() == '\n')) {
      if (c == '\r') text.remove_prefix(1);
      ++line;
      return true;
    } else {
      fields.back() += c;
    }
  }
  return !quoted;
}

bool needs_quotes(const std::string& field, char separator) {
  return field.find_first_of(std::string{'"', '\r', '\n', separator}) != std::string::npos;
}

}  // namespace

Table read(std::string_view text, char separator) {
  Table table;
  int line = 1;
  while (!text.empty()) {
    Record record{line, {}};
    if (!next_record(text, separator, line, record.fields)) {
      table.unclosed_quote = record.line;
      break;
    }
    table.records.push_back(std::move(record));
  }
  return table;
}

std::string format(const Fields& fields, char separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    if (!needs_quotes(fields[i], separator)) {
      out += fields[i];
      continue;
    }
    out += '"';
    for (char c : fields[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += '"';
  }
  return out + "\r\n";
}

}  // namespace csv
