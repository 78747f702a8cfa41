// The key strip of the desktop window: the keys the programs read as large
// buttons in a band under the picture, for a touch board without a keyboard
// (and for the mouse). Its layout, the key bytes a press on a button gives,
// and its picture as palette indices; the SDL back end puts it in the
// window, outside the picture, which keeps its own place and scale rules.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/picture/fonts.h"

namespace platform {

struct StripKey {
  const char* label;  // code page 857 (the arrows are the font's glyphs 0x18-0x1B)
  const char* under;  // a smaller line under it: F1-F5's menu, e's and h's answer
  const char* code;   // the key as a KeyboardEvent names it (web_keys.h's table)
  const char* key;
};
std::span<const StripKey> strip_keys();

constexpr int kStripColumns = 8, kStripRows = 2;

// The band's height in a window of w x h pixels: an eighth of the width
// (80 under a 640 x 480 picture), at most a third of the height.
int strip_height(int window_w, int window_h);

struct StripCell {
  int x = 0, y = 0, w = 0, h = 0;  // in the band
  friend bool operator==(const StripCell&, const StripCell&) = default;
};
// Button `index` of strip_keys() in a band of w x h pixels.
StripCell strip_cell(int index, int band_w, int band_h);
// The button whose cell holds band pixel (x, y), or -1 (the empty cell, outside).
int strip_key_at(int x, int y, int band_w, int band_h);
// The getch bytes of button `index`: those of its key on a keyboard.
std::vector<std::uint8_t> strip_key_bytes(int index);

// The band as palette indices, one byte a pixel, row after row: each
// button framed, its label in the 8x16 font and the line under it in the
// 8x8 font, both enlarged by whole steps as the buttons grow. Without menus
// (a program without gradebook's menu bar) F1-F5 carry no names.
std::vector<std::uint8_t> draw_strip(int band_w, int band_h, const gfx::BitmapFont& font8x16,
                                     const gfx::BitmapFont& font8x8, bool menus = true);

}  // namespace platform
