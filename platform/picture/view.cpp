#include "platform/picture/view.h"

#include <algorithm>
#include <cstring>

#include "platform/picture/row_loops.h"

namespace gfx {

View fit_view(int window_w, int window_h) {
  View v;
  v.window_w = std::max(window_w, 0);
  v.window_h = std::max(window_h, 0);
  v.scale = std::max(1, std::min(v.window_w / kWidth, v.window_h / kHeight));
  v.w = kWidth * v.scale;
  v.h = kHeight * v.scale;
  v.x = std::max(0, (v.window_w - v.w) / 2);
  v.y = std::max(0, (v.window_h - v.h) / 2);
  return v;
}

View fill_view(int window_w, int window_h) {
  View v;
  v.window_w = std::max(window_w, 1);
  v.window_h = std::max(window_h, 1);
  v.w = std::max(1, std::min(v.window_w, v.window_h * 4 / 3));
  v.h = std::clamp((v.w * 3 + 2) / 4, 1, v.window_h);
  v.scale = std::max(1, std::min(v.w / kWidth, v.h / kHeight));
  v.x = (v.window_w - v.w) / 2;
  v.y = (v.window_h - v.h) / 2;
  return v;
}

namespace {

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One screen row into the window row dst, window columns out.x .. out.x+w-1.
void convert_row(const std::uint8_t* src, const View& view, const WindowRect& out, const Lut& lut,
                 std::uint32_t* dst) {
  const int s = view.scale;
  const int end = out.x + out.w;
  int wx = out.x;
  int x = (wx - view.x) / s;
  if (s == 1) {
    for (; wx < end; ++wx, ++x) dst[wx] = lut[src[x] & 15];
    return;
  }
  // The first block may be cut by the window's edge; the rest are whole
  // until the last.
  for (int block_end = view.x + (x + 1) * s; wx < end; ++x, block_end += s) {
    const std::uint32_t c = lut[src[x] & 15];
    for (const int stop = std::min(block_end, end); wx < stop; ++wx) dst[wx] = c;
  }
}

WindowRect whole_rect(const View& view, const Dirty& region) {
  if (region.empty()) return {};
  const int s = view.scale;
  const int x1 = std::max(view.x + region.x1 * s, 0);
  const int y1 = std::max(view.y + region.y1 * s, 0);
  const int x2 = std::min(view.x + (region.x2 + 1) * s, view.window_w);
  const int y2 = std::min(view.y + (region.y2 + 1) * s, view.window_h);
  if (x1 >= x2 || y1 >= y2) return {};
  return {x1, y1, x2 - x1, y2 - y1};
}

void convert_whole(const Bitmap& screen, const Dirty& region, const View& view, const Lut& lut,
                   std::uint32_t* pixels, std::size_t pitch) {
  const WindowRect out = whole_rect(view, region);
  if (out.w == 0) return;
  const int s = view.scale;
  for (int wy = out.y; wy < out.y + out.h;) {
    const int y = (wy - view.y) / s;
    std::uint32_t* dst = pixels + static_cast<std::size_t>(wy) * pitch;
    convert_row(screen.row(y), view, out, lut, dst);
    // The other window rows of this screen row are copies of the first.
    const int last = std::min(view.y + (y + 1) * s, out.y + out.h);
    const std::size_t bytes = static_cast<std::size_t>(out.w) * sizeof(std::uint32_t);
    for (int copy = wy + 1; copy < last; ++copy) {
      std::memcpy(pixels + static_cast<std::size_t>(copy) * pitch + out.x, dst + out.x, bytes);
    }
    wy = last;
  }
}

std::uint8_t* bytes(std::uint32_t* pixels) { return reinterpret_cast<std::uint8_t*>(pixels); }
const std::uint8_t* bytes(const std::uint32_t* pixels) {
  return reinterpret_cast<const std::uint8_t*>(pixels);
}

int last_used(const Tap& t) { return t.w ? t.b : t.a; }

// Whether the screen rows a and b (-1: none) hold the same pixels.
bool same_row(const Bitmap& screen, int a, int b) {
  return a >= 0 && b >= 0 && std::memcmp(screen.row(a), screen.row(b), kWidth) == 0;
}

// The picture pixels [first, end) whose taps read any of the screen pixels
// lo .. hi; both ends of a tap only grow along the axis.
std::pair<int, int> taps_reading(const std::vector<Tap>& taps, int lo, int hi) {
  const auto first = std::partition_point(taps.begin(), taps.end(),
                                          [lo](const Tap& t) { return last_used(t) < lo; });
  const auto end =
      std::partition_point(first, taps.end(), [hi](const Tap& t) { return t.a <= hi; });
  return {static_cast<int>(first - taps.begin()), static_cast<int>(end - taps.begin())};
}

}  // namespace

std::vector<Tap> axis_taps(int n, int size, int factor) {
  // The window pixel p's centre in the whole-factor picture of n * factor
  // pixels: u = (p + 1/2) * n * factor / size - 1/2, kept as a fraction
  // num / den so that every size gives exact, repeatable taps.
  const long long big = static_cast<long long>(n) * factor;
  const long long den = 2LL * size;
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(size, 0)));
  for (int p = 0; p < size; ++p) {
    const long long num = (2LL * p + 1) * big - size;
    long long i0 = num < 0 ? 0 : num / den;
    long long rem = num < 0 ? 0 : num % den;
    if (i0 >= big - 1) i0 = big - 1, rem = 0;
    Tap& t = taps[static_cast<std::size_t>(p)];
    t.a = static_cast<std::uint16_t>(i0 / factor);
    t.b = static_cast<std::uint16_t>(std::min<long long>((i0 + 1) / factor, n - 1));
    const long long w = (rem * 256 + den / 2) / den;
    if (t.a == t.b || w == 0) {
      t.b = t.a;
    } else if (w >= 256) {
      t.a = t.b;
    } else {
      t.w = static_cast<std::uint16_t>(w);
    }
  }
  return taps;
}

// Row storage that begins at the same place within a 4 KiB page as the
// window row it is copied to: when a copy's source lies a few bytes below
// its destination modulo 4 KiB, every load waits on the stores before it
// (measured here at a third of the speed, for windows 1024 pixels wide).
constexpr std::size_t kPage = 4096;

Scaler::Scaler(const View& view) : view_(view) {
  if (view_.whole()) return;
  columns_ = axis_taps(kWidth, view_.w, view_.scale);
  rows_ = axis_taps(kHeight, view_.h, view_.scale);
  std::array<int, 256> table_of{};
  table_of.fill(-1);
  for (const Tap& t : columns_) {
    if (table_of[t.w] < 0) {
      table_of[t.w] = static_cast<int>(weights_.size()) * 256;
      weights_.push_back(static_cast<std::uint8_t>(t.w));
    }
    reads_.push_back(static_cast<std::uint32_t>(table_of[t.w]) << 16 | t.a);
  }
  pairs_.resize(kWidth);
  for (std::vector<std::uint32_t>& row : cache_) {
    row.resize(columns_.size() + kPage / sizeof(std::uint32_t));
  }
}

WindowRect Scaler::window_rect(const Dirty& region) const {
  if (view_.whole()) return whole_rect(view_, region);
  if (region.empty()) return {};
  auto [c0, c1] = taps_reading(columns_, region.x1, region.x2);
  auto [r0, r1] = taps_reading(rows_, region.y1, region.y2);
  // Clipped to the window (the picture lies inside it unless the window
  // shrank under it).
  const int x1 = std::max(view_.x + c0, 0), x2 = std::min(view_.x + c1, view_.window_w);
  const int y1 = std::max(view_.y + r0, 0), y2 = std::min(view_.y + r1, view_.window_h);
  if (x1 >= x2 || y1 >= y2) return {};
  return {x1, y1, x2 - x1, y2 - y1};
}

void Scaler::convert(const Bitmap& screen, const Dirty& region, const Lut& lut,
                     std::uint32_t* pixels, std::size_t pitch) const {
  if (view_.whole()) {
    convert_whole(screen, region, view_, lut, pixels, pitch);
    return;
  }
  const WindowRect out = window_rect(region);
  if (out.w > 0) convert_blended(screen, out, lut, pixels, pitch);
}

// Each screen row that a window row reads is first stretched along the row
// into one of two buffers (a window row reads at most two screen rows, and
// the rows go down in order); each window row is then one of them copied,
// or the two blended. The screens are mostly panels of one colour, so a row
// whose pixels equal those of a row already stretched is not stretched
// again, and a window row between two equal rows is a copy.
void Scaler::convert_blended(const Bitmap& screen, const WindowRect& out, const Lut& lut,
                             std::uint32_t* pixels, std::size_t pitch) const {
  if (blends_.empty() || lut != blends_lut_) make_blends(lut);
  const auto first =
      reinterpret_cast<std::uintptr_t>(pixels + static_cast<std::size_t>(out.y) * pitch + out.x);
  for (int slot = 0; slot < 2; ++slot) {
    const auto at = reinterpret_cast<std::uintptr_t>(cache_[slot].data());
    start_[slot] = (first - at) % kPage / sizeof(std::uint32_t);
    cached_[slot] = -1;
  }
  const std::size_t n = static_cast<std::size_t>(out.w) * sizeof(std::uint32_t);
  for (int wy = out.y; wy < out.y + out.h; ++wy) {
    const Tap& t = rows_[static_cast<std::size_t>(wy - view_.y)];
    std::uint32_t* dst = pixels + static_cast<std::size_t>(wy) * pitch + out.x;
    const bool alone = !t.w || same_row(screen, t.a, t.b);
    const std::uint32_t* upper = stretched(screen, t.a, alone ? -2 : t.b, out);
    if (alone) {
      std::memcpy(dst, upper, n);
      continue;
    }
    const std::uint32_t* lower = stretched(screen, t.b, t.a, out);
    blend_bytes(bytes(upper), bytes(lower), t.w, bytes(dst), n);
  }
}

// The screen row y stretched to the window columns of out, from a buffer
// that holds it (or a row of the same pixels) or else into the buffer that
// does not hold the row keep, still needed.
const std::uint32_t* Scaler::stretched(const Bitmap& screen, int y, int keep,
                                       const WindowRect& out) const {
  for (int slot = 0; slot < 2; ++slot) {
    if (cached_[slot] == y || same_row(screen, cached_[slot], y)) {
      cached_[slot] = y;  // the same pixels: the slot now stands for y
      return cache_[slot].data() + start_[slot];
    }
  }
  // Not the row still needed; else the older one (rows only go down).
  const int slot = cached_[0] == keep   ? 1
                   : cached_[1] == keep ? 0
                                        : (cached_[0] < cached_[1] ? 0 : 1);
  std::uint32_t* row = cache_[slot].data() + start_[slot];
  stretch_row(screen.row(y), out, row);
  cached_[slot] = y;
  return row;
}

// One screen row to the window columns of out: each column one look-up of
// the pair of screen pixels it reads in its weight's table. No blend is
// left to do per pixel, whatever the colours.
void Scaler::stretch_row(const std::uint8_t* src, const WindowRect& out, std::uint32_t* row) const {
  const std::uint32_t* reads = reads_.data() + (out.x - view_.x);
  const auto width = static_cast<std::size_t>(out.w);
  const std::size_t first = reads[0] & 0xFFFF, last = reads[width - 1] & 0xFFFF;
  std::uint8_t* pairs = pairs_.data();
  pair_indices(src, first, last, pairs);
  // The last screen pixel, with no right neighbour, reads itself.
  const std::size_t right = std::min<std::size_t>(last + 1, kWidth - 1);
  pairs[last] = static_cast<std::uint8_t>((src[last] & 15) << 4 | (src[right] & 15));
  const std::uint32_t* blends = blends_.data();
  // Unrolled, the look-ups of four columns are under way at once.
#pragma GCC unroll 4
  for (std::size_t i = 0; i < width; ++i) {
    const std::uint32_t r = reads[i];
    row[i] = blends[(r >> 16) + pairs[r & 0xFFFF]];
  }
}

void Scaler::make_blends(const Lut& lut) const {
  std::array<std::uint32_t, 256> left{}, right{};
  for (std::size_t pair = 0; pair < 256; ++pair) {
    left[pair] = lut[pair >> 4];
    right[pair] = lut[pair & 15];
  }
  blends_.resize(weights_.size() * 256);
  for (std::size_t k = 0; k < weights_.size(); ++k) {
    blend_bytes(bytes(left.data()), bytes(right.data()), weights_[k], bytes(&blends_[k * 256]),
                sizeof(left));
  }
  blends_lut_ = lut;
}

Point to_screen(const View& view, int window_x, int window_y) {
  // The screen pixel under the window pixel's centre.
  return {
      std::clamp(floor_div((2 * (window_x - view.x) + 1) * kWidth, 2 * view.w), 0, kWidth - 1),
      std::clamp(floor_div((2 * (window_y - view.y) + 1) * kHeight, 2 * view.h), 0, kHeight - 1)};
}

Point to_window(const View& view, int x, int y) {
  return {view.x + (2 * x + 1) * view.w / (2 * kWidth),
          view.y + (2 * y + 1) * view.h / (2 * kHeight)};
}

WindowRect window_rect(const View& view, const Dirty& region) {
  return view.whole() ? whole_rect(view, region) : Scaler(view).window_rect(region);
}

void convert(const Bitmap& screen, const Dirty& region, const View& view, const Lut& lut,
             std::uint32_t* pixels, std::size_t pitch) {
  if (view.whole()) {
    convert_whole(screen, region, view, lut, pixels, pitch);
  } else {
    Scaler(view).convert(screen, region, lut, pixels, pitch);
  }
}

}  // namespace gfx
