#include "platform/png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp. Throwing from its error callback would
// unwind through C frames, so the setjmp stays here, where no C++ object
// lives between it and the library's calls.
bool write_rows(std::FILE* file, const std::vector<png_byte>& rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, gfx::kWidth, gfx::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < gfx::kHeight; ++y) {
    png_write_row(png, &rgb[static_cast<std::size_t>(y) * gfx::kWidth * 3]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes the picture through the descriptor, flushes it to the disk and
// closes it; 0 or the errno of the step that failed.
int write_file(int fd, const std::vector<png_byte>& rgb) {
  File file(::fdopen(fd, "wb"));
  if (!file) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  errno = 0;
  const bool written = write_rows(file.get(), rgb) && std::fflush(file.get()) == 0 &&
                       ::fsync(::fileno(file.get())) == 0;
  const int error = written ? 0 : (errno != 0 ? errno : EIO);
  const bool closed = std::fclose(file.release()) == 0;
  if (error != 0) return error;
  return closed ? 0 : (errno != 0 ? errno : EIO);
}

// mkstemp makes its file private; a screenshot gets the permissions any new
// file of the user gets.
void usual_permissions(int fd) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

// The picture goes to a temporary file beside the target and takes the
// target's name only once it is written whole and on the disk, so a full
// disk or a failing folder leaves no file (nor a part of one) behind.
bool save_png(const gfx::Bitmap& screen, const std::filesystem::path& path, std::string* reason) {
  std::vector<png_byte> rgb(static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(gfx::kWidth) * gfx::kHeight; ++i) {
    const std::uint32_t c = gfx::kPalette[screen.data()[i] & 15];
    rgb[i * 3] = static_cast<png_byte>(c >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(c >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(c);
  }
  std::string temp = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    usual_permissions(fd);
    error = write_file(fd, rgb);
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
  }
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
