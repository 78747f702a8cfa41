#include "platform/picture/png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/host_file.h"

namespace platform {
namespace {

// The bytes libpng writes go to the string, whose room was made before:
// growing it could throw through libpng's C frames, so a picture that would
// not fit is a libpng error instead.
void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  if (out->capacity() - out->size() < size) png_error(png, "the picture outgrew its buffer");
  out->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

// libpng reports errors by longjmp, so the setjmp stays here, where no C++
// object lives between it and the library's calls.
bool encode_png(const std::vector<std::uint8_t>& rows, const PngLayout& layout, std::string& out) {
  if (rows.size() < layout.stride * gfx::kHeight) return false;
  out.clear();
  out.reserve(rows.size() + 65536);  // more than libpng adds to any picture of the screen's size
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, gfx::kWidth, gfx::kHeight, layout.depth, layout.colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < layout.colours && i < 256; ++i) {
    palette[i] = {static_cast<png_byte>(layout.palette[i] >> 16),
                  static_cast<png_byte>(layout.palette[i] >> 8),
                  static_cast<png_byte>(layout.palette[i])};
  }
  if (layout.colours > 0) png_set_PLTE(png, info, palette, std::min(layout.colours, 256));
  if (layout.compression >= 0) png_set_compression_level(png, layout.compression);
  png_write_info(png, info);
  for (int y = 0; y < gfx::kHeight; ++y) {
    png_write_row(png, &rows[static_cast<std::size_t>(y) * layout.stride]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The picture goes to a temporary file beside the target and takes the
// target's name only once it is written whole and on the disk, so a full
// disk or a failing folder leaves no file (nor a part of one) behind.
bool save_png(const gfx::Bitmap& screen, const std::filesystem::path& path, std::string* reason) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight; ++i) {
    const std::uint32_t c = gfx::kPalette[screen.data()[i] & 15];
    rgb[i * 3] = static_cast<png_byte>(c >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(c >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(c);
  }
  std::string bytes;
  const PngLayout layout{8, PNG_COLOR_TYPE_RGB, gfx::kWidth * 3};
  const int error =
      encode_png(rgb, layout, bytes) ? replace_file(path, bytes, new_file_mode()) : ENOMEM;
  if (error != 0 && reason) *reason = "cannot write " + path.string() + ": " + std::strerror(error);
  return error == 0;
}

std::optional<gfx::Bitmap> load_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  if (image.width != gfx::kWidth || image.height != gfx::kHeight) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  gfx::Bitmap screen;
  for (std::size_t i = 0; i < static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight; ++i) {
    const std::uint32_t c =
        (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    auto it = std::find(gfx::kPalette.begin(), gfx::kPalette.end(), c);
    if (it == gfx::kPalette.end()) return std::nullopt;
    screen.data()[i] = static_cast<std::uint8_t>(it - gfx::kPalette.begin());
  }
  return screen;
}

}  // namespace platform
