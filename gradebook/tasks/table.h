// Comma-separated values as RFC 4180 has them: fields separated by one
// byte, records ended by CRLF (LF alone and CR alone are read too: the
// latter is what spreadsheets save as "CSV (Macintosh)"), a field in double
// quotes when it holds the separator, a quote or a line end, a quote inside
// it doubled.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

// The fields of a record as read: views of the text read, or of the
// record's own bytes for a field the text does not hold in one piece.
using Fields = std::vector<std::string_view>;
// The fields of a record to write.
using Row = std::vector<std::string>;

// A record keeps views of the text it was read from: it is valid while that
// text is. Moved, never copied (a copy's fields would view the bytes of the
// record copied).
struct Record {
  int line = 0;  // the line the record starts on, from 1
  Fields fields;
  // The number of cells the record holds; more than fields.size() when the
  // reader's cap on fields cut it.
  std::size_t cells = 0;
  // The bytes of the fields that are not one piece of the text (a doubled
  // quote made one, text after a closing quote); a string each, which stays
  // where it is when the record moves.
  std::vector<std::unique_ptr<std::string>> joined;
};

// Reads one record at a time, so a text of millions of lines never becomes
// millions of records in memory. At most max_fields fields of a record are
// kept (the rest only counted): a line of a million separators costs one
// count, not a million strings. A field is a view of the text wherever the
// text holds it in one piece, and a record given back to next() keeps its
// room, so reading row after row into one record copies no field and
// allocates nothing.
class Reader {
 public:
  Reader(std::string_view text, char separator, std::size_t max_fields = 1024);
  // The next record into `record`; false at the end of the text, and also
  // when the text ends inside a quoted field (then unclosed_quote is set).
  bool next(Record& record);
  std::optional<int> unclosed_quote() const { return unclosed_quote_; }
  // For a caller that reads a record of one line itself: the text not read
  // yet, the separator, and a step past the record and its line end.
  std::string_view rest() const { return text_; }
  char separator() const { return separator_; }
  void skip_line(std::size_t bytes) {
    text_.remove_prefix(bytes);
    ++line_;
  }

 private:
  void add_field(Record& record);
  void unquoted(Record& record);
  bool quoted(Record& record);
  void append(Record& record, std::string_view bytes);
  void join(Record& record, std::string_view bytes);
  std::string_view text_;
  char separator_;
  std::array<bool, 256> ends_field_{};  // the bytes that end a field outside quotes
  std::size_t max_fields_;
  int line_ = 1;
  std::optional<int> unclosed_quote_;
  bool joining_ = false;  // the field being read is the record's last joined string
};

struct Table {
  std::vector<Record> records;
  std::optional<int> unclosed_quote;  // the line of a quoted field the text ends in
};

// Every record of text (a trailing line end makes no empty record).
Table read(std::string_view text, char separator);

// One field onto `out`, in quotes when it needs them.
void append_field(std::string& out, std::string_view field, char separator = ',');
// One record with its CRLF.
std::string format(const Row& fields, char separator = ',');

}  // namespace csv
