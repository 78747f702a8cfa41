// The parts of a workbook's import and export at the size of the largest
// class, in process: the sheet's cells read from the xlsx's bytes, the same
// with the roster made of them and checked, and the class written as a
// workbook. The xlsx is BENCH_WORKBOOK (bench/workbooks.sh gives its own),
// or none and the benchmarks that need it say so.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gradebook/tasks/file_kind.h"
#include "gradebook/tasks/school_roster.h"
#include "gradebook/tasks/sheets.h"

namespace {

constexpr std::size_t kRecords = 32767;

std::string workbook(benchmark::State& state) {
  const char* path = std::getenv("BENCH_WORKBOOK");
  std::string error;
  const auto bytes = path ? gb::tasks::read_whole_file(path, error) : std::nullopt;
  if (!bytes) state.SkipWithError("no BENCH_WORKBOOK to read");
  return bytes.value_or("");
}

void BM_SheetCells(benchmark::State& state) {
  const std::string bytes = workbook(state);
  for (auto _ : state) {
    std::string error;
    const auto sheet = gb::tasks::read_sheet(bytes, gb::tasks::FileKind::kXlsx, "", "", error);
    if (!sheet || sheet->cells.rows() != kRecords + 1)
      state.SkipWithError("the sheet was not read");
  }
}
BENCHMARK(BM_SheetCells)->Unit(benchmark::kMillisecond);

void BM_SheetRoster(benchmark::State& state) {
  const std::string bytes = workbook(state);
  for (auto _ : state) {
    const auto students = gb::tasks::read_roster(bytes, "roster.xlsx", {});
    if (students.count() != kRecords) state.SkipWithError("the roster was not taken");
  }
}
BENCHMARK(BM_SheetRoster)->Unit(benchmark::kMillisecond);

}  // namespace
