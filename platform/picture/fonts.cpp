// Font readers: PSF1 bitmap fonts (gzip-compressed, as console-data ships
// them) and Hershey stroke fonts in the plain .jhf text format. Both are
// small enough to read whole at start-up; a file larger than any such font
// can be is refused before it takes more memory than a font would.
#include "platform/picture/fonts.h"

#if VELKORA_HAVE_ZLIB
#include <zlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace gfx {
namespace {

constexpr int kGlyphCount = 256;
constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::size_t kPsf1HeaderSize = 4;

[[noreturn]] void fail(const std::filesystem::path& path, const char* package,
                       const std::string& what) {
  throw FontError("font file " + path.string() + ": " + what +
                  " (it comes with the Debian package " + package + ")");
}

// The largest PSF1 font: 512 glyphs of 255 rows after the header, then a
// Unicode table that names every 16-bit value once and ends each glyph's
// list with 0xFFFF. Nothing longer is a font, so nothing longer is read.
constexpr std::size_t kPsf1MaxSize = kPsf1HeaderSize + 512 * 255 + 2 * (65536 + 512);
// The largest .jhf file of 96 glyphs: each an 8-column header and up to 999
// vertex pairs, every byte followed by a CR LF line break at worst.
constexpr std::size_t kJhfMaxSize = 96 * (8 + 2 * 999) * 3;

[[noreturn]] void too_large(const std::filesystem::path& path, const char* package,
                            const char* verb, std::size_t limit, const char* kind) {
  fail(path, package,
       std::string(verb) + " more than " + std::to_string(limit) + " bytes, more than any " + kind +
           " can be");
}

// The whole file, refused when it holds more than limit bytes.
std::string read_bounded(const std::filesystem::path& path, const char* package, std::size_t limit,
                         const char* kind) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, package, "cannot be opened");
  std::string text(limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) fail(path, package, "cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > limit) too_large(path, package, "holds", limit, kind);
  return text;
}

#if VELKORA_HAVE_ZLIB
// The whole file, uncompressed, but never more than a font can be: a small
// gzip stream may inflate to gigabytes. gzread passes a file that is not
// gzip through unchanged, so an unpacked font works as well.
std::vector<std::uint8_t> read_gzip(const std::filesystem::path& path, const char* package) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) fail(path, package, "cannot be opened");
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  int got = 0;
  while (bytes.size() <= kPsf1MaxSize && (got = gzread(file, chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  gzclose(file);
  if (got < 0) fail(path, package, "cannot be read");
  if (bytes.size() > kPsf1MaxSize)
    too_large(path, package, "inflates to", kPsf1MaxSize, "PSF1 font");
  return bytes;
}
#else
// Without zlib (the web build) the fonts were unpacked when the bundle was
// made; a packed one is refused by its missing PSF1 magic.
std::vector<std::uint8_t> read_gzip(const std::filesystem::path& path, const char* package) {
  const std::string bytes = read_bounded(path, package, kPsf1MaxSize, "PSF1 font");
  return {bytes.begin(), bytes.end()};
}
#endif

std::string read_text(const std::filesystem::path& path, const char* package) {
  return read_bounded(path, package, kJhfMaxSize, "stroke font of 96 glyphs");
}

// Reads a .jhf file. Each glyph is a 5-column glyph number, a 3-column
// vertex count (the left/right bound pair included), then the vertices as
// letter pairs offset from 'R'. Some distributions wrap long glyphs onto
// continuation lines, so line breaks inside a glyph's data are skipped.
class HersheyReader {
 public:
  explicit HersheyReader(const std::string& text) : text_(text) {}

  bool at_end() {
    skip_line_breaks();
    return pos_ >= text_.size();
  }

  // False when the file ends inside the glyph or the header is not numeric.
  bool read(StrokeGlyph& glyph) {
    skip_line_breaks();
    std::string number, count;
    if (!take_field(number, 5) || !take_field(count, 3)) return false;
    char* end = nullptr;
    long vertices = std::strtol(count.c_str(), &end, 10);
    if (vertices < 1 || *end != '\0') return false;
    char a = 0, b = 0;
    if (!take_pair(a, b)) return false;
    glyph = StrokeGlyph{};
    glyph.left = a - 'R';
    glyph.right = b - 'R';
    std::vector<std::array<int, 2>> stroke;
    for (long i = 1; i < vertices; ++i) {
      if (!take_pair(a, b)) return false;
      if (a == ' ' && b == 'R') {  // pen up
        if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
        stroke.clear();
      } else {
        stroke.push_back({a - 'R', b - 'R'});
      }
    }
    if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
    return true;
  }

 private:
  static bool is_break(char c) { return c == '\n' || c == '\r'; }
  void skip_line_breaks() {
    while (pos_ < text_.size() && is_break(text_[pos_])) ++pos_;
  }
  bool take_char(char& c) {
    skip_line_breaks();
    if (pos_ >= text_.size()) return false;
    c = text_[pos_++];
    return true;
  }
  bool take_pair(char& a, char& b) { return take_char(a) && take_char(b); }
  // Header fields are fixed-width and padded with blanks on the left.
  bool take_field(std::string& field, int width) {
    if (pos_ + static_cast<std::size_t>(width) > text_.size()) return false;
    field = text_.substr(pos_, static_cast<std::size_t>(width));
    pos_ += static_cast<std::size_t>(width);
    field.erase(0, field.find_first_not_of(' '));
    return std::none_of(field.begin(), field.end(), is_break);
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

// The text's top edge is the top of the capitals, so that text placed at y
// has its capitals start at y whatever the font's accents and brackets do.
void measure(StrokeFont& font) {
  int top = std::numeric_limits<int>::max();
  int bottom = std::numeric_limits<int>::min();
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    const bool capital = i + 32 >= 'A' && i + 32 <= 'Z';
    for (const auto& stroke : font.glyphs[i].strokes) {
      for (const auto& p : stroke) {
        if (capital) top = std::min(top, p[1]);
        bottom = std::max(bottom, p[1]);
      }
    }
  }
  font.top = top == std::numeric_limits<int>::max() ? 0 : top;
  font.bottom = bottom == std::numeric_limits<int>::min() ? 0 : bottom;
}

}  // namespace

BitmapFont load_psf(const std::filesystem::path& path, const char* package) {
  const std::vector<std::uint8_t> bytes = read_gzip(path, package);
  if (bytes.size() < kPsf1HeaderSize || bytes[0] != kPsf1Magic0 || bytes[1] != kPsf1Magic1)
    fail(path, package, "is not a PSF1 font");
  BitmapFont font;
  font.height = bytes[3];
  const std::size_t size = static_cast<std::size_t>(kGlyphCount) * font.height;
  if (font.height == 0 || bytes.size() < kPsf1HeaderSize + size)
    fail(path, package, "is cut short");
  // A 512-glyph font (mode bit 0) keeps the code page's 256 glyphs first.
  font.rows.assign(bytes.begin() + kPsf1HeaderSize,
                   bytes.begin() + static_cast<std::ptrdiff_t>(kPsf1HeaderSize + size));
  return font;
}

StrokeFont load_hershey(const std::filesystem::path& path, const char* package) {
  const std::string text = read_text(path, package);
  HersheyReader reader(text);
  StrokeFont font;
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    if (!reader.read(font.glyphs[i]))
      fail(path, package,
           "has " + std::to_string(i) + " readable glyphs, not 96 (ASCII 32 to 127)");
  }
  measure(font);
  return font;
}

namespace {

// The text code draws a fixed number of rows per glyph, so a font of
// another height (a wrong file in the fonts folder) is refused here rather
// than read past its end.
BitmapFont load_psf_of_height(const std::filesystem::path& path, const char* package, int height) {
  BitmapFont font = load_psf(path, package);
  if (font.height != height)
    fail(path, package,
         "has glyphs " + std::to_string(font.height) + " rows high, not " + std::to_string(height));
  return font;
}

}  // namespace

FontSet load_fonts(const FontPaths& paths) {
  FontSet fonts;
  fonts.font8x8 = load_psf_of_height(paths.font8x8, "console-data", 8);
  fonts.font8x16 = load_psf_of_height(paths.font8x16, "console-data", 16);
  fonts.triplex = load_hershey(paths.triplex, "hershey-fonts-data");
  fonts.gothic = load_hershey(paths.gothic, "hershey-fonts-data");
  return fonts;
}

}  // namespace gfx
