#include "gradebook/stats/figures.h"

#include <algorithm>
#include <cstddef>

#include "gradebook/store/state.h"

namespace gb {
namespace {

constexpr std::int32_t kBlockRecords = 1024;
// One block of records; the program allocates nothing dynamically.
std::uint8_t block[kBlockRecords * kOgrSize];

// Reads records 0 .. n-1 in blocks of whole records and hands each decoded
// record to `take`; ogrenci ends up holding the last one.
template <typename Take>
void scan(dos::Stream& stream, std::int32_t n, Take take) {
  if (stream.seek(0) != 0) return;
  for (std::int32_t done = 0; done < n;) {
    const std::int32_t count = std::min(kBlockRecords, n - done);
    if (stream.read(block, static_cast<std::size_t>(count) * kOgrSize) != 1) return;
    for (std::int32_t i = 0; i < count; ++i) {
      ogrenci = decode_ogr(block + static_cast<std::size_t>(i) * kOgrSize);
      take(ogrenci);
    }
    done += count;
  }
}

// The running figures of one exam. The highest grade starts at 0 and the
// lowest at 100, and a grade equal to either is counted, so the result is
// what a pass for the extreme and a second pass for its count give.
struct Running {
  ExamSummary s;
  std::int64_t sum = 0;

  void add(std::int16_t g) {
    if (g > s.highest) {
      s.highest = g;
      s.highest_count = 0;
    }
    if (g == s.highest) ++s.highest_count;
    if (g < s.lowest) {
      s.lowest = g;
      s.lowest_count = 0;
    }
    if (g == s.lowest) ++s.lowest_count;
    sum += g;
  }
};

}  // namespace

GradeCounts count_grades(dos::Stream& stream, std::int32_t n, GradeField grade) {
  GradeCounts counts{};
  scan(stream, n, [&](const ogr& r) {
    const std::int16_t g = r.*grade;
    if (g >= 0 && g <= kTopGrade) ++counts[static_cast<std::size_t>(g)];
  });
  return counts;
}

std::array<ExamSummary, 3> summarize_exams(dos::Stream& stream, std::int32_t n,
                                           const std::array<GradeField, 3>& grades) {
  std::array<Running, 3> running{};
  scan(stream, n, [&](const ogr& r) {
    for (std::size_t e = 0; e < running.size(); ++e) running[e].add(r.*grades[e]);
  });
  std::array<ExamSummary, 3> out{};
  for (std::size_t e = 0; e < out.size(); ++e) {
    out[e] = running[e].s;
    // Between the lowest and the highest grade, so it fits.
    out[e].mean = static_cast<std::int16_t>(running[e].sum / n);
  }
  return out;
}

}  // namespace gb
