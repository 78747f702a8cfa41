// The figures of the statistics screens on the largest class ks can count
// (32,767 records, 1.1 MB): one chart and one report, each in its single
// pass, against the old pass-by-pass reading of the same file (one 34-byte
// seek and read per record, 101 passes for a chart, four per exam for a
// report), kept here only as the reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "gradebook/stats/figures.h"
#include "gradebook/store/files.h"
#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "platform/dosfs.h"

namespace {

constexpr int kRecords = 32767;
constexpr gb::GradeField kFields[3] = {&gb::ogr::nnot1, &gb::ogr::nnot2, &gb::ogr::nnot3};

// A drive C in a temporary folder with the class laid down once and active.
class BigClass {
 public:
  BigClass()
      : root_(std::filesystem::temp_directory_path() /
              ("velkora-bench-stats-" + std::to_string(::getpid()))) {
    dos::set_drive_c(root_);
    dos::mkdir("c:\\zermin");
    std::ofstream out(root_ / "zermin" / "big.dat", std::ios::binary);
    std::uint32_t seed = 12345;
    for (int i = 0; i < kRecords; ++i) {
      gb::ogr r;
      for (gb::GradeField f : kFields) {
        seed = seed * 1103515245u + 12345u;
        r.*f = static_cast<std::int16_t>((seed >> 16) % 101);
      }
      const auto bytes = gb::encode(r);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::snprintf(gb::dnr, sizeof gb::dnr, "%s", "c:\\zermin\\big.dat");
  }
  ~BigClass() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path root_;
};

void open_class() {
  static BigClass big;
  gb::ls = dos::fopen(gb::dnr, "r+");
  gb::ks = gb::count16(gb::ls, gb::kOgrSize);
}

// The reference readings.
gb::GradeCounts chart_pass_by_pass(gb::GradeField g) {
  gb::GradeCounts counts{};
  for (int kl = 0; kl <= gb::kTopGrade; ++kl) {
    std::int32_t sr = 0;
    for (std::int16_t i = 0; i < gb::ks; ++i) {
      gb::read_record(gb::ls, i);
      if (gb::ogrenci.*g == kl) ++sr;
    }
    counts[std::size_t(kl)] = sr;
  }
  return counts;
}

gb::ExamSummary column_pass_by_pass(gb::GradeField g) {
  gb::ExamSummary s;
  auto each = [&](auto take) {
    for (std::int16_t i = 0; i < gb::ks; ++i) {
      gb::read_record(gb::ls, i);
      take(gb::ogrenci.*g);
    }
  };
  std::int16_t ust = 0;
  each([&](std::int16_t v) { ust = v > ust ? v : ust; });
  s.highest = ust;
  each([&](std::int16_t v) { s.highest_count += v == ust; });
  ust = 100;
  each([&](std::int16_t v) { ust = v < ust ? v : ust; });
  s.lowest = ust;
  std::int32_t sum = 0;  // 32 bits, as the report now sums
  each([&](std::int16_t v) {
    sum += v;
    s.lowest_count += v == ust;
  });
  s.mean = static_cast<std::int16_t>(sum / gb::ks);
  return s;
}

std::array<gb::ExamSummary, 3> report_pass_by_pass() {
  std::array<gb::ExamSummary, 3> out;
  for (std::size_t c = 0; c < 3; ++c) {
    open_class();  // each column opened and counted the file afresh
    out[c] = column_pass_by_pass(kFields[c]);
    gb::ls.close();
  }
  return out;
}

std::array<gb::ExamSummary, 3> report_one_pass() {
  open_class();
  const auto out = gb::summarize_exams(gb::ls, gb::ks, {kFields[0], kFields[1], kFields[2]});
  gb::ls.close();
  return out;
}

gb::GradeCounts chart_one_pass() {
  open_class();
  const auto out = gb::count_grades(gb::ls, gb::ks, kFields[0]);
  gb::ls.close();
  return out;
}

bool same(const std::array<gb::ExamSummary, 3>& a, const std::array<gb::ExamSummary, 3>& b) {
  for (std::size_t c = 0; c < 3; ++c) {
    if (a[c].highest != b[c].highest || a[c].highest_count != b[c].highest_count ||
        a[c].lowest != b[c].lowest || a[c].lowest_count != b[c].lowest_count ||
        a[c].mean != b[c].mean)
      return false;
  }
  return true;
}

void BM_ChartFigures(benchmark::State& state) {
  open_class();
  const auto reference = chart_pass_by_pass(kFields[0]);
  gb::ls.close();
  if (chart_one_pass() != reference) state.SkipWithError("the one pass differs from the reference");
  for (auto _ : state) benchmark::DoNotOptimize(chart_one_pass());
}
BENCHMARK(BM_ChartFigures)->Unit(benchmark::kMillisecond);

void BM_ChartFiguresPassByPass(benchmark::State& state) {
  for (auto _ : state) {
    open_class();
    benchmark::DoNotOptimize(chart_pass_by_pass(kFields[0]));
    gb::ls.close();
  }
}
BENCHMARK(BM_ChartFiguresPassByPass)->Unit(benchmark::kMillisecond);

void BM_ReportFigures(benchmark::State& state) {
  if (!same(report_one_pass(), report_pass_by_pass()))
    state.SkipWithError("the one pass differs from the reference");
  for (auto _ : state) benchmark::DoNotOptimize(report_one_pass());
}
BENCHMARK(BM_ReportFigures)->Unit(benchmark::kMillisecond);

void BM_ReportFiguresPassByPass(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(report_pass_by_pass());
}
BENCHMARK(BM_ReportFiguresPassByPass)->Unit(benchmark::kMillisecond);

}  // namespace
