#include "gradebook/tasks/table.h"

#include <algorithm>

namespace csv {
namespace {

bool needs_quotes(std::string_view field, char separator) {
  return std::any_of(field.begin(), field.end(), [separator](char c) {
    return c == '"' || c == '\r' || c == '\n' || c == separator;
  });
}

}  // namespace

Reader::Reader(std::string_view text, char separator, std::size_t max_fields)
    : text_(text), separator_(separator), max_fields_(max_fields < 1 ? 1 : max_fields) {
  for (const char c : {separator, '\n', '\r'}) ends_field_[static_cast<unsigned char>(c)] = true;
}

inline void Reader::add_field(Record& record) {
  ++record.cells;
  joining_ = false;
  if (record.fields.size() < max_fields_) record.fields.emplace_back();
}

// Bytes of the text onto the field being read: the field stays a view of the
// text while they follow it there, and becomes a string of the record's own
// when they do not (join). Bytes of a field past the cap go nowhere.
inline void Reader::append(Record& record, std::string_view bytes) {
  if (record.cells != record.fields.size() || bytes.empty()) return;
  std::string_view& field = record.fields.back();
  if (joining_ || (!field.empty() && field.data() + field.size() != bytes.data())) {
    join(record, bytes);
  } else {
    field = {field.empty() ? bytes.data() : field.data(), field.size() + bytes.size()};
  }
}

void Reader::join(Record& record, std::string_view bytes) {
  std::string_view& field = record.fields.back();
  if (!joining_) {
    record.joined.push_back(std::make_unique<std::string>(field));
    joining_ = true;
  }
  std::string& joined = *record.joined.back();
  joined.append(bytes);
  field = joined;
}

// The rest of a field outside quotes, up to a separator, a line end or the
// end of the text; a quote there is a byte like any other.
inline void Reader::unquoted(Record& record) {
  std::size_t end = 0;
  while (end < text_.size() && !ends_field_[static_cast<unsigned char>(text_[end])]) ++end;
  append(record, text_.substr(0, end));
  text_.remove_prefix(end);
}

// A field's quoted part, from its opening quote through the closing one, a
// doubled quote inside it one quote. A line end inside counts as a line (CR
// LF as one). False when the text ends before the closing quote.
bool Reader::quoted(Record& record) {
  text_.remove_prefix(1);
  while (true) {
    const std::size_t quote = std::min(text_.find('"'), text_.size());
    for (std::size_t i = 0; i < quote; ++i) {
      const bool crlf = text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n';
      if (text_[i] == '\n' || (text_[i] == '\r' && !crlf)) ++line_;
    }
    // A doubled quote: the first of the two is the field's.
    const bool doubled = quote + 1 < text_.size() && text_[quote + 1] == '"';
    append(record, text_.substr(0, doubled ? quote + 1 : quote));
    if (quote == text_.size()) {
      text_ = {};
      return false;
    }
    text_.remove_prefix(doubled ? quote + 2 : quote + 1);
    if (!doubled) return true;
  }
}

bool Reader::next(Record& record) {
  if (text_.empty()) return false;
  record.line = line_;
  record.fields.clear();  // the vector keeps its room for the next record
  record.joined.clear();
  record.cells = 0;
  // The text in a local while the fields are read: a store into a field
  // could otherwise be taken to change the member, and make it read again.
  std::string_view text = text_;
  while (true) {
    add_field(record);
    if (!text.empty() && text.front() == '"') {
      text_ = text;
      if (!quoted(record)) {
        unclosed_quote_ = record.line;
        return false;
      }
      unquoted(record);
      text = text_;
    } else {
      // The common field, unquoted from its start: a view of the text as it
      // stands, found by one scan.
      std::size_t length = 0;
      while (length < text.size() && !ends_field_[static_cast<unsigned char>(text[length])]) {
        ++length;
      }
      if (record.cells == record.fields.size()) record.fields.back() = text.substr(0, length);
      text.remove_prefix(length);
    }
    if (text.empty()) break;
    const char c = text.front();
    text.remove_prefix(1);
    if (c == separator_) continue;
    if (c == '\r' && !text.empty() && text.front() == '\n') text.remove_prefix(1);
    ++line_;
    break;
  }
  text_ = text;
  return true;
}

Table read(std::string_view text, char separator) {
  Table table;
  Reader reader(text, separator);
  Record record;
  while (reader.next(record)) table.records.push_back(std::move(record));
  table.unclosed_quote = reader.unclosed_quote();
  return table;
}

void append_field(std::string& out, std::string_view field, char separator) {
  if (!needs_quotes(field, separator)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    out += c;
    if (c == '"') out += c;
  }
  out += '"';
}

std::string format(const Row& fields, char separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    append_field(out, fields[i], separator);
  }
  out += "\r\n";
  return out;
}

}  // namespace csv
