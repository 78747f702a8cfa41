// Comma-separated values as RFC 4180 has them: fields separated by one
// byte, records ended by CRLF (LF alone is read too), a field in double
// quotes when it holds the separator, a quote or a line end, a quote inside
// it doubled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

using Fields = std::vector<std::string>;

struct Record {
  int line = 0;  // the line the record starts on, from 1
  Fields fields;
};

struct Table {
  std::vector<Record> records;
  std::optional<int> unclosed_quote;  // the line of a quoted field the text ends in
};

// Every record of text (a trailing line end makes no empty record).
Table read(std::string_view text, char separator);

// One record with its CRLF.
std::string format(const Fields& fields, char separator = ',');

}  // namespace csv
