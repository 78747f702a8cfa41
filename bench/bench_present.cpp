// The cost of showing the screen on the real display path: the SDL back end
// in a window of an X server (run bench/present.sh, which starts a private
// Xvfb), at scales 1, 2 and 3. Without a display these benchmarks report an
// error instead of timing a driver that shows nothing.
//   BM_IndicesToArgb    the palette lookup of a whole screen, no window
//   BM_Convert          the whole screen into 32-bit pixels at the scale
//   BM_PresentFull      a whole new picture shown (convert + send)
//   BM_PresentPanel     a menu's highlight moved: two 100x25 panels shown
//   BM_KeyToPicture     a key event taken from SDL's queue, mapped to its
//                       getch bytes, the highlight moved, the picture shown
//   BM_ConvertFill      the whole screen into a 4:3 window picture of any
//                       size (nearest neighbour, then linear), no window;
//                       noise:1 is a screen where no blend can be skipped
//   BM_PresentFill      a whole new picture shown in the window the programs
//                       open by default: the largest 4:3 that fits the screen
//                       (bench/present.sh runs it at 1024x768 and 1920x1080)
//   BM_PresentFillNoise the same for the noise screen, where no blend can be
//                       skipped
//   BM_PresentFillPanel a menu's highlight moved in that window
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/sdl_backend.h"
#include "platform/picture/view.h"

namespace {

gfx::Bitmap test_screen() {
  gfx::Bitmap screen;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      screen.set(x, y, static_cast<std::uint8_t>((x / 7 + y / 5) & 15));
  return screen;
}

void fill(gfx::Bitmap& screen, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) screen.fill_span(y, x1, x2, static_cast<std::uint8_t>(colour));
}

// Two panels swap colours, as a menu's highlight moving down one entry.
void move_highlight(gfx::Bitmap& screen, bool down) {
  fill(screen, 100, 60, 199, 84, down ? 4 : 1);
  fill(screen, 100, 90, 199, 114, down ? 1 : 4);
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

void BM_Convert(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const gfx::Bitmap screen = test_screen();
  const gfx::View view = gfx::fit_view(gfx::kWidth * scale, gfx::kHeight * scale);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(view.window_w) * view.window_h);
  std::array<std::uint32_t, 16> lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = gfx::kPalette[i];
  const gfx::Dirty all{0, 0, gfx::kWidth - 1, gfx::kHeight - 1};
  for (auto _ : state) {
    gfx::convert(screen, all, view, lut, out.data(), static_cast<std::size_t>(view.window_w));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Convert)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The worst case for the blend: no two neighbours alike, so nothing is
// skipped (the programs' screens are panels, which the blend mostly skips).
gfx::Bitmap noise_screen() {
  gfx::Bitmap screen;
  unsigned seed = 1;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      screen.set(x, y, static_cast<std::uint8_t>((seed >> 16) & 15));
    }
  return screen;
}

void BM_ConvertFill(benchmark::State& state) {
  const gfx::Bitmap screen = state.range(2) ? noise_screen() : test_screen();
  const gfx::View view =
      gfx::fill_view(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const gfx::Scaler scaler(view);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(view.window_w) * view.window_h);
  const gfx::Dirty all{0, 0, gfx::kWidth - 1, gfx::kHeight - 1};
  for (auto _ : state) {
    scaler.convert(screen, all, gfx::kArgbPalette, out.data(),
                   static_cast<std::size_t>(view.window_w));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFill)
    ->Args({1024, 768, 0})
    ->Args({1440, 1080, 0})
    ->Args({1366, 768, 0})
    ->Args({1920, 1080, 0})
    ->Args({1024, 768, 1})
    ->Args({1440, 1080, 1})
    ->ArgNames({"w", "h", "noise"})
    ->Unit(benchmark::kMicrosecond);

// A window on the real display, or an error for the benchmark.
bool open_window(benchmark::State& state, platform::SdlBackend& backend) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run bench/present.sh, which starts Xvfb");
    return false;
  }
  std::string reason;
  if (!backend.open("bench", reason)) {
    state.SkipWithError(("no window: " + reason).c_str());
    return false;
  }
  return true;
}

// "picture WxH in window WxH", for the label of a benchmark.
std::string sizes(const platform::SdlBackend& backend) {
  const gfx::View& v = backend.view();
  return "picture " + std::to_string(v.w) + "x" + std::to_string(v.h) + " in window " +
         std::to_string(v.window_w) + "x" + std::to_string(v.window_h);
}

void BM_PresentFull(benchmark::State& state) {
  platform::SdlBackend backend({static_cast<int>(state.range(0)), {}, "bench"});
  if (!open_window(state, backend)) return;
  gfx::Bitmap screen = test_screen();
  for (auto _ : state) {
    screen.touch();
    backend.present(screen);
    screen.clear_dirty();
  }
  backend.close();
}
BENCHMARK(BM_PresentFull)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_PresentPanel(benchmark::State& state) {
  platform::SdlBackend backend({static_cast<int>(state.range(0)), {}, "bench"});
  if (!open_window(state, backend)) return;
  gfx::Bitmap screen = test_screen();
  backend.present(screen);
  bool down = false;
  for (auto _ : state) {
    screen.clear_dirty();
    move_highlight(screen, down = !down);
    backend.present(screen);
  }
  backend.close();
}
BENCHMARK(BM_PresentPanel)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_KeyToPicture(benchmark::State& state) {
  platform::SdlBackend backend({static_cast<int>(state.range(0)), {}, "bench"});
  if (!open_window(state, backend)) return;
  gfx::Bitmap screen = test_screen();
  backend.present(screen);
  screen.clear_dirty();
  platform::Input input;
  backend.pump(input, 0);  // what the window system sent at the start
  input.keys.clear();
  bool down = false;
  for (auto _ : state) {
    state.PauseTiming();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = down ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN;
    event.key.keysym.sym = down ? SDLK_UP : SDLK_DOWN;
    SDL_PushEvent(&event);
    state.ResumeTiming();
    backend.pump(input, 0);
    if (input.keys.size() != 2) {
      state.SkipWithError("the key did not arrive as 0 and its scan code");
      break;
    }
    input.keys.clear();
    move_highlight(screen, down = !down);
    backend.present(screen);
    screen.clear_dirty();
  }
  backend.close();
}
BENCHMARK(BM_KeyToPicture)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The default window: no scale given, so the largest 4:3 that fits.
void present_fill(benchmark::State& state, gfx::Bitmap screen) {
  platform::SdlBackend backend({0, {}, "bench"});
  if (!open_window(state, backend)) return;
  for (auto _ : state) {
    screen.touch();
    backend.present(screen);
    screen.clear_dirty();
  }
  state.SetLabel(sizes(backend));
  backend.close();
}

void BM_PresentFill(benchmark::State& state) { present_fill(state, test_screen()); }
BENCHMARK(BM_PresentFill)->Unit(benchmark::kMicrosecond);

// The same with the noise screen: no blend can be skipped.
void BM_PresentFillNoise(benchmark::State& state) { present_fill(state, noise_screen()); }
BENCHMARK(BM_PresentFillNoise)->Unit(benchmark::kMicrosecond);

void BM_PresentFillPanel(benchmark::State& state) {
  platform::SdlBackend backend({0, {}, "bench"});
  if (!open_window(state, backend)) return;
  gfx::Bitmap screen = test_screen();
  backend.present(screen);
  bool down = false;
  for (auto _ : state) {
    screen.clear_dirty();
    move_highlight(screen, down = !down);
    backend.present(screen);
  }
  state.SetLabel(sizes(backend));
  backend.close();
}
BENCHMARK(BM_PresentFillPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
