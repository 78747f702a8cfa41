#include "gradebook/stats/means.h"

#include <charconv>

namespace gb {

std::int64_t weighted_mean(const ogr& r, const dyuz& w) {
  return std::int64_t{r.nnot1} * w.yuz1 + std::int64_t{r.nnot2} * w.yuz2 +
         std::int64_t{r.nnot3} * w.yuz3;
}

std::optional<std::int64_t> mean_of_means(std::span<const ogr> students, const dyuz& w) {
  if (students.empty()) return std::nullopt;
  std::int64_t sum = 0;  // in hundredths of a grade
  for (const ogr& s : students) sum += weighted_mean(s, w);
  const auto n = static_cast<std::int64_t>(students.size());
  const std::int64_t size = (2 * (sum < 0 ? -sum : sum) + n) / (2 * n);
  return sum < 0 ? -size : size;
}

std::string hundredths_text(std::int64_t hundredths, char mark) {
  const std::int64_t size = hundredths < 0 ? -hundredths : hundredths;
  // As "%lld%c%02lld" writes it, by hand: a roster's export writes one a row.
  char text[32];
  char* at = text;
  if (hundredths < 0) *at++ = '-';
  at = std::to_chars(at, text + sizeof text, size / 100).ptr;
  *at++ = mark;
  *at++ = static_cast<char>('0' + size % 100 / 10);
  *at++ = static_cast<char>('0' + size % 10);
  return std::string(text, at);
}

}  // namespace gb
