// Where the screen stands in a window of any size, and how its pixels get
// there. Two ways of fitting: by the largest whole number (each screen pixel
// an exact block), or filling the window in 4:3, where the screen is first
// scaled by the whole factor below the wanted size with nearest neighbour and
// then the rest of the way with one linear pass: edges stay sharp (a blend
// only where two blocks meet) and no row is doubled more often than its
// neighbours. Both are centred on black. The conversion of screen pixels
// into the window's 32-bit pixels and the mapping of pointer positions go
// through the same view, so the picture and the mouse agree. No window
// system is seen here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picture/bitmap.h"

namespace gfx {

struct View {
  int x = 0, y = 0;  // window pixel of the picture's top left corner
  int scale = 1;     // the whole factor: nearest neighbour up to scale x scale blocks
  int window_w = kWidth, window_h = kHeight;
  int w = kWidth, h = kHeight;  // the picture's size in the window
  // Exact blocks of the whole factor, no linear pass.
  bool whole() const { return w == kWidth * scale && h == kHeight * scale; }
  friend bool operator==(const View&, const View&) = default;
};

// The largest whole scale (at least 1) at which the screen fits the window,
// centred; a window smaller than the screen shows its top left part.
View fit_view(int window_w, int window_h);
// The largest 4:3 picture that fits the window (within a pixel of 4:3),
// centred; its whole factor is the largest that fits that picture (at least
// 1, so a window smaller than the screen gets the screen scaled down).
View fill_view(int window_w, int window_h);

// A window pixel to the screen pixel under it, clamped to the screen (the
// black border belongs to the nearest edge pixel).
Point to_screen(const View& view, int window_x, int window_y);
// A screen pixel to the window pixel at the middle of its area.
Point to_window(const View& view, int x, int y);

// The window rectangle (x, y, w, h) that shows the given screen region,
// clipped to the window; w or h 0 when nothing of it is visible.
struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};
WindowRect window_rect(const View& view, const Dirty& region);

// The palette as opaque 0xAARRGGBB pixels.
constexpr std::array<std::uint32_t, 16> argb_palette() {
  std::array<std::uint32_t, 16> lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = 0xFF000000u | kPalette[i];
  return lut;
}
inline constexpr std::array<std::uint32_t, 16> kArgbPalette = argb_palette();

using Lut = std::array<std::uint32_t, 16>;

// One window pixel along one axis: the screen pixels a and b it is made of,
// b weighing w/256 (w 0: a alone).
struct Tap {
  std::uint16_t a = 0, b = 0, w = 0;
  friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps of every picture pixel along an axis of n screen pixels shown as
// size window pixels: nearest neighbour by factor, then linear. Sampling at
// pixel centres, the way a linear stretch of the whole-factor picture does.
std::vector<Tap> axis_taps(int n, int size, int factor);

// A view with what its conversion needs made once: when the view is not
// whole, the taps of both axes, and the colour tables of the columns'
// weights (made again only when the palette's pixel values change). The
// back ends keep one per window size.
class Scaler {
 public:
  explicit Scaler(const View& view = View{});
  const View& view() const { return view_; }
  // The window pixels that show the region: for a blended view also the
  // pixels next to it that take part of their colour from it.
  WindowRect window_rect(const Dirty& region) const;
  // Writes the region of the screen into 32-bit window pixels (pitch in
  // pixels), colours from lut (palette index to the window's pixel value,
  // 8 bits a channel). Only the visible part of window_rect(region) is
  // written.
  void convert(const Bitmap& screen, const Dirty& region, const Lut& lut, std::uint32_t* pixels,
               std::size_t pitch) const;

 private:
  void convert_blended(const Bitmap& screen, const WindowRect& out, const Lut& lut,
                       std::uint32_t* pixels, std::size_t pitch) const;
  const std::uint32_t* stretched(const Bitmap& screen, int y, int keep,
                                 const WindowRect& out) const;
  void stretch_row(const std::uint8_t* src, const WindowRect& out, std::uint32_t* row) const;
  void make_blends(const Lut& lut) const;
  View view_;
  std::vector<Tap> columns_, rows_;  // empty for a whole view
  // What the blend along a row reads for each picture column: the pair of
  // its first screen pixel (low 16 bits) in the table of the column's
  // weight (where that starts in blends_, high 16 bits). One word, one load.
  std::vector<std::uint32_t> reads_;
  std::vector<std::uint8_t> weights_;  // the columns' weights, each once, in table order
  // For each column weight, the 256 pairs of palette colours (the left
  // one's index in the high four bits) blended with it, made for blends_lut_.
  mutable std::vector<std::uint32_t> blends_;
  mutable Lut blends_lut_{};
  // The scratch of a conversion: the pair of each screen pixel of a row
  // (its index and its right neighbour's), and the last two screen rows
  // stretched to the picture's width (which rows, and where each starts).
  mutable std::vector<std::uint8_t> pairs_;
  mutable std::vector<std::uint32_t> cache_[2];
  mutable std::size_t start_[2] = {0, 0};
  mutable int cached_[2] = {-1, -1};
};

// The same as Scaler(view).convert: for one-off conversions.
void convert(const Bitmap& screen, const Dirty& region, const View& view, const Lut& lut,
             std::uint32_t* pixels, std::size_t pitch);

}  // namespace gfx
