/*
 * Builds student and weights records as raw bytes, moves them to and from files on the test's
 * drive, queues menu keys and checks the screen by its pixels. The record builders append
 * fixed-size fields to one string, so the order of their calls is the file layout. The screen
 * checks stop at a mismatch and report the coordinates or pixel values they found. A separate
 * guard object keeps a file from being written for as long as it lives.
 */
#include "tests/gradebook/classes/classes_fixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/dos/console.h"
#include "platform/frame/runtime.h"
#include "platform/picture/fonts.h"

namespace gbtest {
namespace {

// Low byte first, whatever the host's byte order: 300 becomes 44, 1, and -1 becomes 255, 255.
void put16(Bytes& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Longer text is cut and shorter text padded with zeros; text that fills the field has no closing
// zero.
void put_text(Bytes& out, const std::string& text, std::size_t size) {
  Bytes field = text.substr(0, size);
  field.resize(size, '\0');
  out += field;
}

// Sets or clears the immutable flag; false when the file system refuses.
bool set_immutable(const std::filesystem::path& file, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // The present flags are read first so that setting or clearing this one keeps the others.
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

// 18 bytes: three 16-bit numbers, then 12 of text.
Bytes weights_bytes(int yuz1, int yuz2, int yuz3, const std::string& dosis) {
  Bytes out;
  put16(out, yuz1);
  put16(out, yuz2);
  put16(out, yuz3);
  put_text(out, dosis, 12);
  return out;
}

// 34 bytes: 10 + 10 of text, three 16-bit numbers, 8 of text.
Bytes student_bytes(const std::string& ad, const std::string& soyad, int not1, int not2, int not3,
                    const std::string& ogrno) {
  Bytes out;
  put_text(out, ad, 10);
  put_text(out, soyad, 10);
  put16(out, not1);
  put16(out, not2);
  put16(out, not3);
  put_text(out, ogrno, 8);
  return out;
}

void ClassesTest::put(const std::string& name, const Bytes& bytes) const {
  std::filesystem::create_directories(drive_ / "zermin");
  std::ofstream(host(name), std::ios::binary) << bytes;
}

// A file that cannot be opened gives empty bytes, just as an empty one does; exists() tells them
// apart.
Bytes ClassesTest::get(const std::string& name) const {
  std::ifstream in(host(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool ClassesTest::exists(const std::string& name) const {
  return std::filesystem::exists(host(name));
}

void ClassesTest::open_file_entry(int entry) {
  backend_.ext(dos::kF1);
  // The entry is a count of Down presses, so 0 sends Enter straight after F1.
  for (int i = 0; i < entry; ++i) backend_.ext(dos::kDown);
  backend_.key(dos::kEnter);
}

::testing::AssertionResult ClassesTest::cells(int column, int row, const std::string& text,
                                              int colour) {
  const gfx::BitmapFont& font = platform::fonts().font8x16;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(text[i]);
    // Columns and rows count from 1: column 3, row 2 starts at pixel (16, 16).
    const int x0 = (column - 1 + static_cast<int>(i)) * 8, y0 = (row - 1) * 16;
    for (int gy = 0; gy < 16; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        // Pixels outside the glyph must be 0, so leftovers of earlier text fail too.
        const int want = (font.row(ch, gy) & (0x80u >> gx)) ? colour : 0;
        if (px(x0 + gx, y0 + gy) != want)
          return ::testing::AssertionFailure()
                 << "cells \"" << text << "\" at column " << column << ", row " << row
                 << ": pixel (" << x0 + gx << "," << y0 + gy << ") is " << px(x0 + gx, y0 + gy)
                 << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClassesTest::panel_is(const Box& b, int face, int tip) {
  const int fx = b.x2 - 6, fy = b.y1 + 5;
  const int left = px(b.x1 + 2, (b.y1 + b.y2) / 2), top = px((b.x1 + b.x2) / 2, b.y1 + 2);
  // Tip 1 wants a dark left edge and a white top; any other tip wants the reverse.
  const int want_left = tip == 1 ? 0 : 15, want_top = tip == 1 ? 15 : 0;
  if (px(fx, fy) == face && left == want_left && top == want_top)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "panel (" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ") face "
         << px(fx, fy) << " left " << left << " top " << top << ", wanted face " << face << " tip "
         << tip;
}

Unwritable::Unwritable(const std::filesystem::path& file) : file_(file) {
  immutable_ = set_immutable(file_, true);
  if (!immutable_) {
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
  }
  // Root writes through permission bits: then only the immutable flag holds.
  ok_ = immutable_ || ::access(file_.c_str(), W_OK) != 0;
}

Unwritable::~Unwritable() {
  // The flag goes first, since an immutable file refuses a change of permissions.
  if (immutable_) set_immutable(file_, false);
  std::error_code ignored;
  std::filesystem::permissions(file_, std::filesystem::perms::owner_all, ignored);
}

}  // namespace gbtest
