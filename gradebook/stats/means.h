// The weighted mean of a student's exams, as the CSV export's Ortalama and
// the printed report give it: in hundredths of a grade, exact for any grades
// and weights a file can hold (64-bit sums), and its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gradebook/store/records.h"

namespace gb {

// (v1 w1 + v2 w2 + v3 w3) / 100 in hundredths: v1 w1 + v2 w2 + v3 w3.
std::int64_t weighted_mean(std::int16_t v1, std::int16_t v2, std::int16_t v3, const dyuz& w);
std::int64_t weighted_mean(const ogr& r, const dyuz& w);

// The weighted mean of every student, averaged, in hundredths rounded to
// the nearest (halves away from zero); nothing for an empty class.
std::optional<std::int64_t> mean_of_means(std::span<const ogr> students, const dyuz& w);

// A number of hundredths with two decimals after `mark`: 7220 -> "72.20"
// ('.') or "72,20" (','), -75 -> "-0.75".
std::string hundredths_text(std::int64_t hundredths, char mark);
// The same text written at `out` (room for kHundredthsRoom bytes); returns
// its end.
inline constexpr std::size_t kHundredthsRoom = 24;
char* write_hundredths(char* out, std::int64_t hundredths, char mark);

}  // namespace gb
