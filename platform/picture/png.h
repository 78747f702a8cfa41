// The screen as a PNG file: 640x480 RGB in the palette's colours.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/picture/bitmap.h"

namespace platform {

// Writes the file; on failure returns false and sets the reason.
bool save_png(const gfx::Bitmap& screen, const std::filesystem::path& path, std::string* reason);
inline bool save_png(const gfx::Bitmap& screen, const std::filesystem::path& path) {
  return save_png(screen, path, nullptr);
}

// Reads back a 640x480 picture whose every pixel is one of the palette's
// colours, as palette indices; nothing for any other file.
std::optional<gfx::Bitmap> load_png(const std::filesystem::path& path);

}  // namespace platform
