// The printed class report of the largest class the screens count (32,767
// records, 1.1 MB) beside the CSV export of the same class: each read from
// drive C and made into its text, as --report and --export do before they
// write it. The report's size is the counter "html_bytes" (it must stay
// under 10 MB) and the time under 0.5 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gradebook/store/records.h"
#include "gradebook/tasks/print.h"
#include "gradebook/tasks/roster.h"
#include "platform/files/dosfs.h"

namespace {

constexpr int kRecords = 32767;

// A drive C in a temporary folder with the class and its weights laid down
// once: Turkish names of full length, grades spread over 0-100.
class BigClass {
 public:
  BigClass()
      : root_(std::filesystem::temp_directory_path() /
              ("velkora-bench-report-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "zermin");
    dos::set_drive_c(root_);
    std::ofstream out(root_ / "zermin" / "BUYUK.dat", std::ios::binary);
    std::uint32_t seed = 12345;
    for (int i = 0; i < kRecords; ++i) {
      gb::ogr r;
      std::snprintf(r.ad, sizeof r.ad,
                    "\x9F"
                    "ULE%05d",
                    i % 100000);
      std::snprintf(r.soyad, sizeof r.soyad,
                    "\x87"
                    "A\xA7LAR%03d",
                    i % 1000);
      std::snprintf(r.ogrno, sizeof r.ogrno, "%07d", i);
      for (std::int16_t* g : {&r.nnot1, &r.nnot2, &r.nnot3}) {
        seed = seed * 1103515245u + 12345u;
        *g = static_cast<std::int16_t>((seed >> 16) % 101);
      }
      const auto bytes = gb::encode(r);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    gb::dyuz w;
    w.yuz1 = 30;
    w.yuz2 = 30;
    w.yuz3 = 40;
    std::snprintf(w.dosis, sizeof w.dosis, "BUYUK.dat");
    const auto bytes = gb::encode(w);
    std::ofstream(root_ / "zermin" / "yuzde1.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ~BigClass() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path root_;
};

void big_class() { static BigClass big; }

void BM_Report(benchmark::State& state) {
  big_class();
  std::size_t size = 0;
  for (auto _ : state) {
    const auto loaded = gb::print::load("BUYUK.dat", "31.12.2026");
    const std::string html = gb::print::html(loaded.report);
    size = html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.counters["html_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
  big_class();
  std::size_t size = 0;
  for (auto _ : state) {
    const auto result = gb::tasks::export_class("BUYUK.dat");
    size = result.csv.size();
    benchmark::DoNotOptimize(result.csv.data());
  }
  state.counters["csv_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

}  // namespace
