// The figures of the statistics screens on the largest class ks can count
// (32,767 records, 1.1 MB): one chart and one report, each in its single
// pass, against the old pass-by-pass reading of the same file (one 34-byte
// seek and read per record, 101 passes for a chart, four per exam for a
// report), the reference the tests check the single pass against.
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
#include "platform/files/dosfs.h"
#include "tests/gradebook/stats/pass_by_pass.h"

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

std::array<gb::ExamSummary, 3> report_pass_by_pass() {
  std::array<gb::ExamSummary, 3> out;
  for (std::size_t c = 0; c < 3; ++c) {
    open_class();  // each column opened and counted the file afresh
    out[c] = gbtest::column_by_passes(kFields[c]);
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

void BM_ChartFigures(benchmark::State& state) {
  open_class();
  const auto reference = gbtest::chart_by_passes(kFields[0]);
  gb::ls.close();
  if (chart_one_pass() != reference) state.SkipWithError("the one pass differs from the reference");
  for (auto _ : state) benchmark::DoNotOptimize(chart_one_pass());
}
BENCHMARK(BM_ChartFigures)->Unit(benchmark::kMillisecond);

void BM_ChartFiguresPassByPass(benchmark::State& state) {
  for (auto _ : state) {
    open_class();
    benchmark::DoNotOptimize(gbtest::chart_by_passes(kFields[0]));
    gb::ls.close();
  }
}
BENCHMARK(BM_ChartFiguresPassByPass)->Unit(benchmark::kMillisecond);

void BM_ReportFigures(benchmark::State& state) {
  if (report_one_pass() != report_pass_by_pass())
    state.SkipWithError("the one pass differs from the reference");
  for (auto _ : state) benchmark::DoNotOptimize(report_one_pass());
}
BENCHMARK(BM_ReportFigures)->Unit(benchmark::kMillisecond);

void BM_ReportFiguresPassByPass(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(report_pass_by_pass());
}
BENCHMARK(BM_ReportFiguresPassByPass)->Unit(benchmark::kMillisecond);

}  // namespace
