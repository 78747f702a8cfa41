// What speech costs a key: gradebook's menu bar and File menu on the test
// back end, one arrow key each (the highlight and the labels redrawn, the
// picture presented), with speech off (Arg 0), on (Arg 1: the text model
// kept by the painter and the console, the narrator's announcement at the
// wait, into a sink that keeps nothing) and with the text model alone
// (Arg 2: kept, never read). The back end's present converts
// the changed rectangle to 32-bit pixels as the window surface path does,
// so the time per key is drawing + announcing + presenting; compare the two
// arguments' times for the cost of speech.
//   build/bench_speech --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gradebook/kit/spoken.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/shell/startup.h"
#include "gradebook/store/state.h"
#include "platform/backends/test_backend.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/runtime.h"
#include "platform/frame/speech.h"
#include "platform/frame/start.h"
#include "platform/picture/view.h"

namespace {

// The test back end with the window surface's share of a present: the
// changed rectangle through the palette into 32-bit pixels.
class ConvertingBackend : public platform::TestBackend {
 public:
  ConvertingBackend() : pixels_(std::size_t(gfx::kWidth) * gfx::kHeight) {
    for (std::size_t i = 0; i < lut_.size(); ++i) lut_[i] = gfx::kPalette[i];
  }
  void present(const gfx::Bitmap& screen) override {
    if (!screen.dirty().empty())
      gfx::convert(screen, screen.dirty(), view_, lut_, pixels_.data(), gfx::kWidth);
    benchmark::DoNotOptimize(pixels_.data());
    TestBackend::present(screen);
  }

 private:
  gfx::View view_ = gfx::fit_view(gfx::kWidth, gfx::kHeight);
  std::array<std::uint32_t, 16> lut_{};
  std::vector<std::uint32_t> pixels_;
};

class Silent : public speech::Sink {
 public:
  void say(const std::string& utf8) override { benchmark::DoNotOptimize(utf8.data()); }
};

enum Speech { kOff = 0, kOn = 1, kModelOnly = 2 };

// gradebook's main menu drawn on a fresh drive C, speech on or off.
class Menus {
 public:
  explicit Menus(std::int64_t speech) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-speech.XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    platform::Settings settings;
    settings.title = "bench";
    settings.drive_c = root_ / "c";
    platform::start(backend, settings);
    if (speech == kModelOnly) platform::painter().set_text_model(&model_);
    if (speech == kOn) {
      std::vector<std::unique_ptr<speech::Sink>> sinks;
      sinks.push_back(std::make_unique<Silent>());
      platform::enable_speech(std::move(sinks));
      speech::set_words(gb::spoken_words());
    }
    gb::reset_shell_state();
    dos::mkdir("c:\\zermin");
    dos::chdir("c:\\zermin");
    int gd = bgi::DETECT, gm = 0;
    bgi::initgraph(&gd, &gm, "");
    gb::menuciz();
    settle();
  }
  // The whole first screen shown and said before the keys are timed.
  static void settle() {
    platform::present();
    platform::announce();
  }
  ~Menus() {
    platform::painter().set_text_model(nullptr);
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

  ConvertingBackend backend;

 private:
  std::filesystem::path root_;
  gfx::TextModel model_;
};

// Right and Left in turn on the menu bar: two entries and the labels redrawn.
void BM_MenuBarKey(benchmark::State& state) {
  Menus menus(state.range(0));
  bool right = true;
  for (auto _ : state) {
    menus.backend.wait(1).ext(right ? dos::kRight : dos::kLeft);
    right = !right;
    Menus::run(gb::kontrol);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MenuBarKey)->Arg(kOff)->Arg(kOn)->Arg(kModelOnly)->Unit(benchmark::kMicrosecond);

// Down and Up in turn in the open File menu.
void BM_FileMenuKey(benchmark::State& state) {
  Menus menus(state.range(0));
  gb::open_menu(20);
  Menus::settle();
  bool down = true;
  for (auto _ : state) {
    menus.backend.wait(1).ext(down ? dos::kDown : dos::kUp);
    down = !down;
    Menus::run(gb::kontrol1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileMenuKey)->Arg(kOff)->Arg(kOn)->Arg(kModelOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
