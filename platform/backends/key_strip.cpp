#include "platform/backends/key_strip.h"

#include <algorithm>
#include <cstring>

#include "platform/backends/web_keys.h"

namespace platform {
namespace {

// Two rows: the menus and the keys that end things, then the arrows and the
// answers. Texts in code page 857, as the programs' own screens write them.
constexpr StripKey kKeys[] = {
    {"F1", "Dosya", "F1", "F1"},
    {"F2", "\x99\xa7renci", "F2", "F2"},
    {"F3", "Listeleme", "F3", "F3"},
    {"F4", "Gen.Bilgi", "F4", "F4"},
    {"F5", "Hakk\x8dnda", "F5", "F5"},
    {"Esc", "", "Escape", "Escape"},
    {"Enter", "", "Enter", "Enter"},
    {"\x11 Sil", "", "Backspace", "Backspace"},
    {"\x18", "", "ArrowUp", "ArrowUp"},
    {"\x19", "", "ArrowDown", "ArrowDown"},
    {"\x1b", "", "ArrowLeft", "ArrowLeft"},
    {"\x1a", "", "ArrowRight", "ArrowRight"},
    {"Bo\x9fluk", "", "Space", " "},
    {"e", "evet", "KeyE", "e"},
    {"h", "hay\x8dr", "KeyH", "h"},
};
static_assert(std::size(kKeys) <= kStripColumns * kStripRows);
constexpr int kMenuKeys = 5;  // F1-F5, first

// The colours: buttons in the screens' blue on black, white labels, the
// lines under them yellow.
constexpr std::uint8_t kGround = 0, kFace = 1, kFrame = 7, kLabel = 15, kUnder = 14;

struct Band {
  std::vector<std::uint8_t>& pixels;
  int w, h;
  void fill(int x, int y, int fw, int fh, std::uint8_t c) {
    for (int row = std::max(y, 0); row < std::min(y + fh, h); ++row) {
      const int from = std::max(x, 0), to = std::min(x + fw, w);
      if (from < to) std::memset(&pixels[static_cast<std::size_t>(row) * w + from], c, to - from);
    }
  }
  // Text centred on x, its top at y, each font pixel a k x k block.
  void text(const char* s, int x, int y, int k, const gfx::BitmapFont& font, std::uint8_t c) {
    const int n = static_cast<int>(std::strlen(s));
    int left = x - n * 8 * k / 2;
    for (const char* p = s; *p; ++p, left += 8 * k)
      glyph(static_cast<std::uint8_t>(*p), left, y, k, font, c);
  }
  void glyph(std::uint8_t g, int x, int y, int k, const gfx::BitmapFont& font, std::uint8_t c) {
    for (int gy = 0; gy < font.height; ++gy) {
      const std::uint8_t bits = font.row(g, gy);
      for (int gx = 0; gx < 8; ++gx) {
        if (bits & (0x80 >> gx)) fill(x + gx * k, y + gy * k, k, k, c);
      }
    }
  }
};

void draw_button(Band& band, StripKey key, const StripCell& cell, const gfx::BitmapFont& big,
                 const gfx::BitmapFont& small) {
  const int inset = std::max(1, cell.h / 16);
  const int x = cell.x + inset, y = cell.y + inset, w = cell.w - 2 * inset, h = cell.h - 2 * inset;
  band.fill(x, y, w, h, kFrame);
  band.fill(x + 1, y + 1, w - 2, h - 2, kFace);
  // The label and its line fit the button's height (16 + 8 font rows and a
  // gap of 2) and its width (the longest line: 9 characters).
  const bool under = *key.under != 0;
  const int rows = under ? 26 : 16;
  const int k = std::max(1, std::min(h / (rows + 6), w / (8 * 9 + 2)));
  const int top = y + (h - rows * k) / 2, middle = x + w / 2;
  band.text(key.label, middle, top, k, big, kLabel);
  if (under) band.text(key.under, middle, top + 18 * k, k, small, kUnder);
}

}  // namespace

std::span<const StripKey> strip_keys() { return kKeys; }

int strip_height(int window_w, int window_h) { return std::min(window_w / 8, window_h / 3); }

StripCell strip_cell(int index, int band_w, int band_h) {
  const int column = index % kStripColumns, row = index / kStripColumns;
  const int x = column * band_w / kStripColumns, y = row * band_h / kStripRows;
  return {x, y, (column + 1) * band_w / kStripColumns - x, (row + 1) * band_h / kStripRows - y};
}

int strip_key_at(int x, int y, int band_w, int band_h) {
  for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i) {
    const StripCell c = strip_cell(i, band_w, band_h);
    if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) return i;
  }
  return -1;
}

std::vector<std::uint8_t> strip_key_bytes(int index) {
  const StripKey& key = kKeys[index];
  return page_key(key.code, key.key, 0).bytes;
}

std::vector<std::uint8_t> draw_strip(int band_w, int band_h, const gfx::BitmapFont& font8x16,
                                     const gfx::BitmapFont& font8x8, bool menus) {
  std::vector<std::uint8_t> pixels(
      static_cast<std::size_t>(std::max(band_w, 0)) * std::max(band_h, 0), kGround);
  Band band{pixels, band_w, band_h};
  for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i) {
    StripKey key = kKeys[i];
    if (!menus && i < kMenuKeys) key.under = "";
    draw_button(band, key, strip_cell(i, band_w, band_h), font8x16, font8x8);
  }
  return pixels;
}

}  // namespace platform
