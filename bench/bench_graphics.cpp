// Costs of the painter's heaviest primitives: the full-screen fills every
// screen change starts with, and a line of text in each kind of font.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/picture/painter.h"

namespace {

const gfx::FontSet& fonts() {
  static const gfx::FontSet set = gfx::load_fonts(gfx::FontPaths{});
  return set;
}

constexpr const char* kLine = "Yazdiginiz Dosya C:\\zermin Dizininde Bulunmuyor";

// The baseline a full-screen bar cannot beat.
void BM_MemsetFullScreen(benchmark::State& state) {
  gfx::Bitmap screen;
  int c = 0;
  for (auto _ : state) {
    std::memset(screen.data(), ++c & 15, std::size_t(gfx::kWidth) * gfx::kHeight);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * gfx::kWidth * gfx::kHeight);
}
BENCHMARK(BM_MemsetFullScreen);

void BM_BarFullScreen(benchmark::State& state) {
  gfx::Bitmap screen;
  gfx::Painter p(screen, fonts());
  int c = 0;
  for (auto _ : state) {
    p.set_fill(++c);
    p.bar({0, 0, 650, 480});  // as the programs pass it, beyond the edges
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * gfx::kWidth * gfx::kHeight);
}
BENCHMARK(BM_BarFullScreen);

void BM_FloodFillFullScreen(benchmark::State& state) {
  gfx::Bitmap screen;
  gfx::Painter p(screen, fonts());
  int c = 0;
  for (auto _ : state) {
    p.set_fill(++c & 7);  // never the border colour 15
    p.flood_fill({320, 240}, 15);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * gfx::kWidth * gfx::kHeight);
}
BENCHMARK(BM_FloodFillFullScreen);

void text_line(benchmark::State& state, gfx::TextStyle style) {
  gfx::Bitmap screen;
  gfx::Painter p(screen, fonts());
  p.set_text_style(style);
  int c = 0;
  for (auto _ : state) {
    p.set_color(++c);
    p.text({10, 100}, kLine);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::strlen(kLine)));
}

void BM_Text8x8Line(benchmark::State& state) { text_line(state, {gfx::kDefaultFont, 0, 0}); }
BENCHMARK(BM_Text8x8Line);

void BM_TextTriplexLine(benchmark::State& state) { text_line(state, {gfx::kTriplexFont, 0, 4}); }
BENCHMARK(BM_TextTriplexLine);

}  // namespace
