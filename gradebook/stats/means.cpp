#include "gradebook/stats/means.h"

#include <charconv>

namespace gb {

std::int64_t weighted_mean(std::int16_t v1, std::int16_t v2, std::int16_t v3, const dyuz& w) {
  return std::int64_t{v1} * w.yuz1 + std::int64_t{v2} * w.yuz2 + std::int64_t{v3} * w.yuz3;
}

std::int64_t weighted_mean(const ogr& r, const dyuz& w) {
  return weighted_mean(r.nnot1, r.nnot2, r.nnot3, w);
}

std::optional<std::int64_t> mean_of_means(std::span<const ogr> students, const dyuz& w) {
  if (students.empty()) return std::nullopt;
  std::int64_t sum = 0;  // in hundredths of a grade
  for (const ogr& s : students) sum += weighted_mean(s, w);
  const auto n = static_cast<std::int64_t>(students.size());
  const std::int64_t size = (2 * (sum < 0 ? -sum : sum) + n) / (2 * n);
  return sum < 0 ? -size : size;
}

// As "%lld%c%02lld" writes it, by hand: a roster's export writes one a row.
char* write_hundredths(char* out, std::int64_t hundredths, char mark) {
  // Unsigned, so that the size of the most negative value is whole too.
  const std::uint64_t size = hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths)
                                            : static_cast<std::uint64_t>(hundredths);
  if (hundredths < 0) *out++ = '-';
  out = std::to_chars(out, out + kHundredthsRoom - 4, size / 100).ptr;
  *out++ = mark;
  *out++ = static_cast<char>('0' + size % 100 / 10);
  *out++ = static_cast<char>('0' + size % 10);
  return out;
}

std::string hundredths_text(std::int64_t hundredths, char mark) {
  char text[kHundredthsRoom];
  return std::string(text, write_hundredths(text, hundredths, mark));
}

}  // namespace gb
