// The screen: 640x480 pixels, one palette index (0-15) per pixel.
#pragma once

#include <array>
#include <cstdint>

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

class Bitmap {
 public:
  Bitmap() { pixels_.fill(0); }
  static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
  // Out-of-screen reads give 0, writes are dropped.
  std::uint8_t get(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }
  void set(int x, int y, std::uint8_t c) {
    if (inside(x, y)) {
      pixels_[index(x, y)] = static_cast<std::uint8_t>(c & 15);
      ++generation_;
    }
  }
  std::uint8_t* row(int y) { return &pixels_[index(0, y)]; }
  const std::uint8_t* row(int y) const { return &pixels_[index(0, y)]; }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::uint8_t* data() { return pixels_.data(); }
  // Changes every time the picture may have changed; the display back end
  // presents only when it moved on.
  std::uint64_t generation() const { return generation_; }
  void touch() { ++generation_; }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; }
  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  std::uint64_t generation_ = 0;
};

}  // namespace gfx
