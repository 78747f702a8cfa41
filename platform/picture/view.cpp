#include "platform/picture/view.h"

#include <algorithm>
#include <cstring>

namespace gfx {

View fit_view(int window_w, int window_h) {
  View v;
  v.window_w = std::max(window_w, 0);
  v.window_h = std::max(window_h, 0);
  v.scale = std::max(1, std::min(v.window_w / kWidth, v.window_h / kHeight));
  v.x = std::max(0, (v.window_w - kWidth * v.scale) / 2);
  v.y = std::max(0, (v.window_h - kHeight * v.scale) / 2);
  return v;
}

namespace {

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One screen row into the window row dst, window columns out.x .. out.x+w-1.
void convert_row(const std::uint8_t* src, const View& view, const WindowRect& out,
                 const std::array<std::uint32_t, 16>& lut, std::uint32_t* dst) {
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

}  // namespace

Point to_screen(const View& view, int window_x, int window_y) {
  return {std::clamp(floor_div(window_x - view.x, view.scale), 0, kWidth - 1),
          std::clamp(floor_div(window_y - view.y, view.scale), 0, kHeight - 1)};
}

Point to_window(const View& view, int x, int y) {
  return {view.x + x * view.scale + view.scale / 2, view.y + y * view.scale + view.scale / 2};
}

WindowRect window_rect(const View& view, const Dirty& region) {
  if (region.empty()) return {};
  const int s = view.scale;
  const int x1 = std::max(view.x + region.x1 * s, 0);
  const int y1 = std::max(view.y + region.y1 * s, 0);
  const int x2 = std::min(view.x + (region.x2 + 1) * s, view.window_w);
  const int y2 = std::min(view.y + (region.y2 + 1) * s, view.window_h);
  if (x1 >= x2 || y1 >= y2) return {};
  return {x1, y1, x2 - x1, y2 - y1};
}

void convert(const Bitmap& screen, const Dirty& region, const View& view,
             const std::array<std::uint32_t, 16>& lut, std::uint32_t* pixels, std::size_t pitch) {
  const WindowRect out = window_rect(view, region);
  if (out.w == 0) return;
  const int s = view.scale;
  for (int wy = out.y; wy < out.y + out.h;) {
    const int y = (wy - view.y) / s;
    std::uint32_t* dst = pixels + static_cast<std::size_t>(wy) * pitch;
    const std::uint8_t* src = screen.row(y);
    convert_row(src, view, out, lut, dst);
    // The other window rows of this screen row are copies of the first.
    const int last = std::min(view.y + (y + 1) * s, out.y + out.h);
    const std::size_t bytes = static_cast<std::size_t>(out.w) * sizeof(std::uint32_t);
    for (int copy = wy + 1; copy < last; ++copy) {
      std::memcpy(pixels + static_cast<std::size_t>(copy) * pitch + out.x, dst + out.x, bytes);
    }
    wy = last;
  }
}

}  // namespace gfx
