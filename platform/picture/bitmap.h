// The screen: 640x480 pixels, one palette index (0-15) per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace gfx {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Corners are inclusive, as the program gives them; x1 > x2 is allowed
// and means the same rectangle.
struct Rect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The standard EGA/VGA palette, 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The region of the screen changed since the back end last showed it: one
// rectangle around every changed pixel, inclusive corners; empty when
// x1 > x2.
struct Dirty {
  int x1 = kWidth, y1 = kHeight, x2 = -1, y2 = -1;
  bool empty() const { return x1 > x2; }
  int width() const { return empty() ? 0 : x2 - x1 + 1; }
  int height() const { return empty() ? 0 : y2 - y1 + 1; }
  void add(int xa, int ya, int xb, int yb) {
    x1 = xa < x1 ? xa : x1;
    y1 = ya < y1 ? ya : y1;
    x2 = xb > x2 ? xb : x2;
    y2 = yb > y2 ? yb : y2;
  }
  friend bool operator==(const Dirty&, const Dirty&) = default;
};

class Bitmap {
 public:
  Bitmap() { pixels_.fill(0); }
  static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
  // Out-of-screen reads give 0, writes are dropped. A pixel written with the
  // value it has already is no change.
  std::uint8_t get(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }
  void set(int x, int y, std::uint8_t c) {
    if (!inside(x, y)) return;
    std::uint8_t& p = pixels_[index(x, y)];
    c = static_cast<std::uint8_t>(c & 15);
    if (p == c) return;
    p = c;
    changed(x, y, x, y);
  }
  // Row y from x1 to x2 (inclusive, clipped) in one colour.
  void fill_span(int y, int x1, int x2, std::uint8_t c);
  // Row y from x on: n pixels from src (values & 15), clipped.
  void write_span(int y, int x, const std::uint8_t* src, int n);
  void fill(std::uint8_t c);  // the whole screen

  const std::uint8_t* row(int y) const { return &pixels_[index(0, y)]; }
  const std::uint8_t* data() const { return pixels_.data(); }
  // Raw access for whole-picture loads; call touch() after writing.
  std::uint8_t* data() { return pixels_.data(); }
  void touch() { changed(0, 0, kWidth - 1, kHeight - 1); }

  // Changes every time a pixel changes; the runtime presents only when it
  // moved on.
  std::uint64_t generation() const { return generation_; }
  const Dirty& dirty() const { return dirty_; }
  void clear_dirty() { dirty_ = Dirty{}; }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; }
  void changed(int x1, int y1, int x2, int y2) {
    dirty_.add(x1, y1, x2, y2);
    ++generation_;
  }
  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  std::uint64_t generation_ = 0;
  Dirty dirty_;
};

inline void Bitmap::write_span(int y, int x, const std::uint8_t* src, int n) {
  if (y < 0 || y >= kHeight) return;
  int first = -1, last = -1;
  for (int i = x < 0 ? -x : 0; i < n && x + i < kWidth; ++i) {
    std::uint8_t& p = pixels_[index(x + i, y)];
    const auto c = static_cast<std::uint8_t>(src[i] & 15);
    if (p == c) continue;
    p = c;
    if (first < 0) first = x + i;
    last = x + i;
  }
  if (first >= 0) changed(first, y, last, y);
}

inline void Bitmap::fill_span(int y, int x1, int x2, std::uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y < 0 || y >= kHeight || x2 < 0 || x1 >= kWidth) return;
  x1 = x1 < 0 ? 0 : x1;
  x2 = x2 >= kWidth ? kWidth - 1 : x2;
  c = static_cast<std::uint8_t>(c & 15);
  std::uint8_t* p = &pixels_[index(0, y)];
  while (x1 <= x2 && p[x1] == c) ++x1;
  while (x2 >= x1 && p[x2] == c) --x2;
  if (x1 > x2) return;
  std::memset(p + x1, c, static_cast<std::size_t>(x2 - x1 + 1));
  changed(x1, y, x2, y);
}

inline void Bitmap::fill(std::uint8_t c) {
  for (int y = 0; y < kHeight; ++y) fill_span(y, 0, kWidth - 1, c);
}

}  // namespace gfx
