// The file paths of a class of 32,767 records (1.1 MB), the largest the
// screens count: the delete's rewrite of the class file without one record
// (copied, flushed, put in place) and the delete form's search to the last
// record, both as the screens call them, and what --import writes once its
// roster is read. bench/files.sh prints them beside their baselines (a copy
// with dd conv=fsync, and 3 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gradebook/records/record_form.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "gradebook/tasks/roster.h"
#include "platform/files/dosfs.h"

namespace {

constexpr int kRecords = 32767;
namespace fs = std::filesystem;

// "c:\zermin\buyuk.dat" of kRecords students in a drive C of its own, made
// active; BENCH_FILES_DIR in the environment puts the drive there (the disk the
// baselines are measured on).
class BigClass {
 public:
  BigClass() {
    const char* where = std::getenv("BENCH_FILES_DIR");
    std::string pattern =
        ((where ? fs::path(where) : fs::temp_directory_path()) / "bench-files.XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "zermin");
    for (int i = 0; i < kRecords; ++i) {
      gb::ogr s;
      std::snprintf(s.ad, sizeof s.ad, "AD%d", i % 10000);
      std::snprintf(s.soyad, sizeof s.soyad, "SOYAD%d", i % 1000);
      s.nnot1 = static_cast<std::int16_t>(i % 101);
      std::snprintf(s.ogrno, sizeof s.ogrno, "%d", 1000000 + i);
      const auto record = gb::encode(s);
      bytes_.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    lay();
    dos::set_drive_c(root_);
    std::snprintf(gb::dnr, sizeof gb::dnr, "%s", "c:\\zermin\\buyuk.dat");
    std::snprintf(gb::dft, sizeof gb::dft, "%s", "buyuk.dat");
  }
  ~BigClass() {
    gb::close_all_files();
    std::error_code error;
    fs::remove_all(root_, error);
  }
  void lay() const {
    std::ofstream(root_ / "zermin" / "buyuk.dat", std::ios::binary | std::ios::trunc) << bytes_;
  }

 private:
  fs::path root_;
  std::string bytes_;
};

// Enter on the delete screen: the open class file rewritten without a
// record in the middle. The file is laid again, untimed, before each.
void BM_DeleteRewrite(benchmark::State& state) {
  BigClass big;
  for (auto _ : state) {
    state.PauseTiming();
    big.lay();
    gb::open_active_class();
    state.ResumeTiming();
    if (!gb::remove_record(kRecords / 2)) state.SkipWithError("the rewrite failed");
  }
}
BENCHMARK(BM_DeleteRewrite)->Unit(benchmark::kMillisecond);

// The delete form's search for the student number of the last record, the
// class file open as the form opens it.
void BM_DeleteSearch(benchmark::State& state) {
  BigClass big;
  gb::open_active_class();
  char number[8];
  std::snprintf(number, sizeof number, "%d", 1000000 + kRecords - 1);
  for (auto _ : state) {
    const std::int32_t found =
        gb::scan_records(gb::ls, gb::count(gb::ls, gb::kOgrSize),
                         [&](std::int32_t) { return gb::agrees("", "", number); });
    if (found != kRecords - 1) state.SkipWithError("the last record was not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_DeleteSearch)->Unit(benchmark::kMillisecond);

// What --import writes once the roster is read (its rows encoded as they
// were read): the class file of kRecords students and its weights record,
// put in place together.
void BM_ImportWrite(benchmark::State& state) {
  BigClass big;
  std::vector<std::uint8_t> records(kRecords * gb::kOgrSize);
  for (int i = 0; i < kRecords; ++i) {
    gb::ogr student;
    std::snprintf(student.ad, sizeof student.ad, "AD%d", i);
    gb::encode(student, &records[static_cast<std::size_t>(i) * gb::kOgrSize]);
  }
  gb::dyuz weights;
  weights.yuz3 = 100;
  std::snprintf(weights.dosis, sizeof weights.dosis, "%s", "BUYUK.dat");
  for (auto _ : state) {
    gb::StoreFailure failure;
    if (!gb::put_class("BUYUK.dat", records, weights, failure)) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_ImportWrite)->Unit(benchmark::kMillisecond);

// A number as letters (0 a, 25 z, 26 ba): names take no digits.
std::string letters(int n) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('a' + n % 26));
    n /= 26;
  } while (n > 0);
  return text;
}

// What --import does before it writes: the roster of kRecords rows (the
// one bench/files.sh imports, in BENCH_FILES_DIR/roster.csv when it is
// there) read whole from the disk and checked row by row.
void BM_ImportRead(benchmark::State& state) {
  const char* where = std::getenv("BENCH_FILES_DIR");
  const fs::path given = where ? fs::path(where) / "roster.csv" : fs::path();
  const fs::path made = fs::temp_directory_path() / "bench-files-roster.csv";
  const fs::path roster = !given.empty() && fs::exists(given) ? given : made;
  if (roster == made) {
    std::ofstream out(made, std::ios::binary);
    out << "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\n";
    for (int i = 0; i < kRecords; ++i) {
      out << "ad" << letters(i) << ",soyad" << letters(i % 100) << "," << 1000000 + i << ","
          << i % 101 << ",50,75\n";
    }
  }
  for (auto _ : state) {
    std::string error;
    const auto text = gb::tasks::read_whole_file(roster.string(), error);
    const gb::tasks::Students students = gb::tasks::read_students(text.value_or(""), "roster");
    if (students.count() != kRecords) state.SkipWithError("the roster was not taken");
  }
  if (roster == made) fs::remove(made);
}
BENCHMARK(BM_ImportRead)->Unit(benchmark::kMillisecond);

}  // namespace
