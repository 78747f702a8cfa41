// How a workbook's cell is written as text, the same for every reader (as
// sheets.h says), and how many of a sheet's cells are kept.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace gb::tasks {

// Cells past these are not kept: a roster has a few columns, and a class at
// most 32,767 rows and a title above its header (more rows than this are
// kept as one empty row more, so that the import still counts too many).
inline constexpr std::size_t kMostColumns = 256, kMostRows = 40000;

inline std::string number_text(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

inline std::string date_text(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// A cell's text as one line.
inline std::string one_line(std::string_view text) {
  std::string out(text);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return out;
}

}  // namespace gb::tasks
