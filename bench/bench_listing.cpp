// The Listing screens on the largest class the screens count (32,767
// records, 1.1 MB) on the test back end: one Down or Up key of the full
// list's long window (the rows blanked, eleven records read and drawn) and
// one Enter on a browser button (the form blanked, one record read and
// drawn). Each key goes through the screen's own key loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gradebook/listing/browser.h"
#include "gradebook/listing/class_list.h"
#include "gradebook/store/files.h"
#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "platform/backends/test_backend.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/runtime.h"
#include "platform/frame/start.h"

namespace {

constexpr int kRecords = 32767;

// A runtime on the test back end with the class "c:\zermin\buyuk.dat" of
// kRecords students and its weights, active and open in ls.
class BigClass {
 public:
  BigClass() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench-listing.XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    const std::filesystem::path dir = root_ / "c" / "zermin";
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "buyuk.dat", std::ios::binary);
    for (int i = 0; i < kRecords; ++i) {
      gb::ogr s;
      std::snprintf(s.ad, sizeof s.ad, "Ad%d", i % 10000);
      std::snprintf(s.soyad, sizeof s.soyad, "Soyad%d", i % 1000);
      s.nnot1 = static_cast<std::int16_t>(i % 101);
      std::snprintf(s.ogrno, sizeof s.ogrno, "%d", 1000000 + i);
      const auto bytes = gb::encode(s);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    platform::Settings settings;
    settings.title = "bench";
    settings.drive_c = root_ / "c";
    platform::start(backend, settings);
    dos::chdir("c:\\zermin");
    int gd = bgi::DETECT, gm = 0;
    bgi::initgraph(&gd, &gm, "");
    std::snprintf(gb::dnr, sizeof gb::dnr, "%s", "c:\\zermin\\buyuk.dat");
    gb::open_active_class();
  }
  ~BigClass() {
    gb::close_all_files();
    platform::stop();
    std::filesystem::remove_all(root_);
  }

  // Runs a screen's key loop until the script runs out.
  static void run(gb::Screen loop) {
    try {
      loop();
    } catch (const platform::ScriptEnded&) {
    }
  }

  platform::TestBackend backend;

 private:
  std::filesystem::path root_;
};

// The long list near the end of the class; Down and Up in turn.
void BM_ClassListArrowKey(benchmark::State& state) {
  BigClass big;
  gb::ks = gb::count16(gb::ls, gb::kOgrSize);
  gb::yeniden();
  gb::up = static_cast<std::int16_t>(gb::ks - 20);
  gb::sayfala();
  bool down = true;
  for (auto _ : state) {
    big.backend.ext(down ? dos::kDown : dos::kUp);
    down = !down;
    BigClass::run(gb::tusal);
  }
  if (gb::ks != kRecords) state.SkipWithError("the class was not counted whole");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassListArrowKey)->Unit(benchmark::kMicrosecond);

// The browser near the end of the class; Enter on "ILERI" and "GERI" in turn.
void BM_BrowserStep(benchmark::State& state) {
  BigClass big;
  gb::goster();
  gb::kayyer = static_cast<std::int16_t>(gb::kays - 100);
  big.backend.key(dos::kRight);  // "GERI" highlighted
  BigClass::run(gb::kontnav);
  bool forward = true;
  for (auto _ : state) {
    big.backend.key(forward ? dos::kRight : dos::kLeft).key(dos::kEnter);
    forward = !forward;
    BigClass::run(gb::kontnav);
  }
  if (gb::kays != kRecords) state.SkipWithError("the class was not counted whole");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BrowserStep)->Unit(benchmark::kMicrosecond);

}  // namespace
