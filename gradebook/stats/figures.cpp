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

// The two figures over any source of records: `each` hands every record to
// the function it is given.
template <typename Each>
GradeCounts counts_of(Each each, GradeField grade) {
  GradeCounts counts{};
  each([&](const ogr& r) {
    const std::int16_t g = r.*grade;
    if (g >= 0 && g <= kTopGrade) ++counts[static_cast<std::size_t>(g)];
  });
  return counts;
}

template <typename Each>
std::array<ExamSummary, 3> summaries_of(Each each, std::int64_t n,
                                        const std::array<GradeField, 3>& grades) {
  std::array<Running, 3> running{};
  each([&](const ogr& r) {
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

auto from_file(dos::Stream& stream, std::int32_t n) {
  return [&stream, n](auto take) { scan(stream, n, take); };
}

auto from_memory(std::span<const ogr> records) {
  return [records](auto take) {
    for (const ogr& r : records) take(r);
  };
}

}  // namespace

GradeCounts count_grades(dos::Stream& stream, std::int32_t n, GradeField grade) {
  return counts_of(from_file(stream, n), grade);
}

std::array<ExamSummary, 3> summarize_exams(dos::Stream& stream, std::int32_t n,
                                           const std::array<GradeField, 3>& grades) {
  return summaries_of(from_file(stream, n), n, grades);
}

GradeCounts count_grades(std::span<const ogr> records, GradeField grade) {
  return counts_of(from_memory(records), grade);
}

std::array<ExamSummary, 3> summarize_exams(std::span<const ogr> records,
                                           const std::array<GradeField, 3>& grades) {
  return summaries_of(from_memory(records), static_cast<std::int64_t>(records.size()), grades);
}

}  // namespace gb
