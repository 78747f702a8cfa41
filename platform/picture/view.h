// Where the screen stands in a window of any size: scaled by the largest
// whole number that fits and centred, on black. The conversion of screen
// pixels into the window's 32-bit pixels and the mapping of pointer
// positions both go through it, so the picture and the mouse agree. No
// window system is seen here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/picture/bitmap.h"

namespace gfx {

struct View {
  int x = 0, y = 0;  // window pixel of the screen's top left corner
  int scale = 1;     // each screen pixel is scale x scale window pixels
  int window_w = kWidth, window_h = kHeight;
  friend bool operator==(const View&, const View&) = default;
};

// The largest whole scale (at least 1) at which the screen fits the window,
// centred; a window smaller than the screen shows its top left part.
View fit_view(int window_w, int window_h);

// A window pixel to the screen pixel under it, clamped to the screen (the
// black border belongs to the nearest edge pixel).
Point to_screen(const View& view, int window_x, int window_y);
// A screen pixel to the window pixel at the middle of its block.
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

// Writes the region of the screen into 32-bit window pixels (pitch in
// pixels), each screen pixel a block of view.scale, colours from lut
// (palette index to the window's pixel value). Only the visible part of the
// region is written.
void convert(const Bitmap& screen, const Dirty& region, const View& view,
             const std::array<std::uint32_t, 16>& lut, std::uint32_t* pixels, std::size_t pitch);

}  // namespace gfx
