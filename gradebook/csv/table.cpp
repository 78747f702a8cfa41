/*
 * Splits separated text into records and turns one record back into text. read drives a Reader,
 * which eats its view of the text from the front, one record for each call of next, until next
 * returns false; a quoted field left open is then reported in the table. format goes the other way
 * and quotes the fields that next would otherwise split.
 */
#include "gradebook/csv/table.h"

namespace csv {
namespace {

bool needs_quotes(const std::string& field, char separator) {
  return field.find_first_of(std::string{'"', '\r', '\n', separator}) != std::string::npos;
}

}  // namespace

Reader::Reader(std::string_view text, char separator, std::size_t max_fields)
    : text_(text), separator_(separator), max_fields_(max_fields < 1 ? 1 : max_fields) {}

void Reader::add_field(Record& record) const {
  // cells counts past the cap while fields stops growing, and next stores a byte only while the
  // two agree. With a cap of 2, "a,b,c" ends with cells 3 and fields a and b.
  ++record.cells;
  if (record.fields.size() < max_fields_) record.fields.emplace_back();
}

bool Reader::next(Record& record) {
  if (text_.empty()) return false;
  record = {line_, {""}, 1};
  // Bytes of a field past the cap go nowhere.
  bool quoted = false, field_empty = true;
  auto add = [&](char c) {
    field_empty = false;
    if (record.cells == record.fields.size()) record.fields.back() += c;
  };
  while (!text_.empty()) {
    const char c = text_.front();
    text_.remove_prefix(1);
    const bool crlf = c == '\r' && !text_.empty() && text_.front() == '\n';
    if (quoted) {
      if (c == '"' && !text_.empty() && text_.front() == '"') {
        add('"');
        text_.remove_prefix(1);
      } else if (c == '"') {
        quoted = false;
      } else {
        // Inside quotes a CRLF counts as one line: its CR is passed over here and its LF counted.
        if (c == '\n' || (c == '\r' && !crlf)) ++line_;
        add(c);
      }
    } else if (c == '"' && field_empty) {
      // Only a quote at the very start of a field opens it, so 5" keeps its quote as a plain byte.
      quoted = true;
      field_empty = false;
    } else if (c == separator_) {
      add_field(record);
      field_empty = true;
    } else if (c == '\n' || c == '\r') {
      if (crlf) text_.remove_prefix(1);
      ++line_;
      return true;
    } else {
      add(c);
    }
  }
  // The record left open is not handed out: next returns false, and the line kept is the one the
  // record starts on.
  if (quoted) unclosed_quote_ = record.line;
  return !quoted;
}

Table read(std::string_view text, char separator) {
  Table table;
  Reader reader(text, separator);
  Record record;
  while (reader.next(record)) table.records.push_back(std::move(record));
  table.unclosed_quote = reader.unclosed_quote();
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
