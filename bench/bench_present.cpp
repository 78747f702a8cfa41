// The cost of showing one frame: the palette lookup alone, and the whole
// present of the SDL back end (lookup, texture upload, render) on SDL's
// software renderer. Without a display the dummy video driver stands in.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl_backend.h"

namespace {

gfx::Bitmap test_screen() {
  gfx::Bitmap screen;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      screen.set(x, y, static_cast<std::uint8_t>((x / 7 + y / 5) & 15));
  return screen;
}

void BM_IndicesToArgb(benchmark::State& state) {
  const gfx::Bitmap screen = test_screen();
  std::vector<std::uint32_t> out(static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight);
  for (auto _ : state) {
    platform::indices_to_argb(screen, out.data(), gfx::kWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndicesToArgb);

void BM_PresentSoftwareRenderer(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  platform::SdlBackend backend({1, {}, "bench"});
  std::string reason;
  if (!backend.open("bench", reason)) {
    state.SkipWithError(("no window: " + reason).c_str());
    return;
  }
  gfx::Bitmap screen = test_screen();
  for (auto _ : state) {
    screen.touch();
    backend.present(screen);
  }
  state.SetItemsProcessed(state.iterations());
  backend.close();
}
BENCHMARK(BM_PresentSoftwareRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
