// Fonts: the code page 857 bitmap fonts of console-data (8x8 for graphics
// text, 8x16 for the text cells) and two Hershey stroke fonts of
// hershey-fonts-data standing in for the triplex and gothic fonts.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace gfx {

// A PSF1 font of 256 glyphs, one byte per glyph row (bit 7 = leftmost pixel).
struct BitmapFont {
  int height = 0;                  // 8 or 16
  std::vector<std::uint8_t> rows;  // 256 * height bytes
  std::uint8_t row(std::uint8_t glyph, int y) const {
    return rows[static_cast<std::size_t>(glyph) * height + y];
  }
};

// One Hershey glyph: strokes of points in font units, y downwards.
struct StrokeGlyph {
  int left = 0, right = 0;  // horizontal bounds; the advance is right - left
  std::vector<std::vector<std::array<int, 2>>> strokes;
};

// Glyphs of ASCII 32..127, in order.
struct StrokeFont {
  std::array<StrokeGlyph, 96> glyphs;
  int top = 0;     // smallest y of the capitals: the text's top edge
  int bottom = 0;  // largest y of any glyph
};

struct FontPaths {
  std::filesystem::path font8x8 = "/usr/share/consolefonts/cp857-8x8.psf.gz";
  std::filesystem::path font8x16 = "/usr/share/consolefonts/cp857-8x16.psf.gz";
  std::filesystem::path triplex = "/usr/share/hershey-fonts/rowmant.jhf";
  std::filesystem::path gothic = "/usr/share/hershey-fonts/gothiceng.jhf";
};

// A font file that is missing or unreadable; what() names the file and the
// Debian package that provides it.
struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FontSet {
  BitmapFont font8x8;
  BitmapFont font8x16;
  StrokeFont triplex;
  StrokeFont gothic;
};

BitmapFont load_psf(const std::filesystem::path& path, const char* package);
StrokeFont load_hershey(const std::filesystem::path& path, const char* package);
FontSet load_fonts(const FontPaths& paths);

}  // namespace gfx
