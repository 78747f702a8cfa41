// The screen as a PNG file: 640x480 RGB in the palette's colours; the PNG
// encoding of any picture of the screen's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/bitmap.h"

namespace platform {

// Writes the file; on failure returns false and sets the reason.
bool save_png(const gfx::Bitmap& screen, const std::filesystem::path& path, std::string* reason);
inline bool save_png(const gfx::Bitmap& screen, const std::filesystem::path& path) {
  return save_png(screen, path, nullptr);
}

// How the rows of a picture of the screen's size are laid out for encode_png:
// bits a pixel, the PNG colour type (2 RGB, 3 palette), bytes a row, for a
// palette picture its colours (0xRRGGBB), and the zlib level (-1: libpng's).
struct PngLayout {
  int depth;
  int colour_type;
  std::size_t stride;
  const std::uint32_t* palette = nullptr;
  int colours = 0;
  int compression = -1;
};

// The rows (kHeight of layout.stride bytes) as PNG bytes in out.
bool encode_png(const std::vector<std::uint8_t>& rows, const PngLayout& layout, std::string& out);

// Reads back a 640x480 picture whose every pixel is one of the palette's
// colours, as palette indices; nothing for any other file.
std::optional<gfx::Bitmap> load_png(const std::filesystem::path& path);

}  // namespace platform
