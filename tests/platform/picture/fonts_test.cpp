// The font readers: the installed Debian fonts, a hand-made Hershey file,
// wrapped glyph lines and the errors a missing or broken file gives.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/picture/fonts.h"
#include "tests/support/temp_dir.h"

namespace gfx {
namespace {

namespace fs = std::filesystem;

// A temporary folder into which a test writes font files of its own.
class TempDir : public testsupport::TempDir {
 public:
  TempDir() : testsupport::TempDir("velkora-fonts") {}
  fs::path file(const std::string& name, const std::string& content) const {
    std::ofstream(path() / name, std::ios::binary) << content;
    return path() / name;
  }
};

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool same(const StrokeGlyph& a, const StrokeGlyph& b) {
  return a.left == b.left && a.right == b.right && a.strokes == b.strokes;
}

TEST(Fonts, InstalledFontsLoad) {
  const FontSet f = load_fonts(FontPaths{});
  EXPECT_EQ(f.font8x8.height, 8);
  EXPECT_EQ(f.font8x8.rows.size(), 256u * 8);
  EXPECT_EQ(f.font8x16.height, 16);
  EXPECT_EQ(f.font8x16.rows.size(), 256u * 16);
  auto ink = [](const BitmapFont& font, std::uint8_t ch) {
    int n = 0;
    for (int y = 0; y < font.height; ++y) n += font.row(ch, y) != 0;
    return n;
  };
  EXPECT_EQ(ink(f.font8x8, ' '), 0);
  for (std::uint8_t ch : {std::uint8_t('A'), std::uint8_t(0x1E), std::uint8_t(0x9F)})
    EXPECT_GT(ink(f.font8x8, ch), 0) << int(ch);
  for (const StrokeFont* font : {&f.triplex, &f.gothic}) {
    const StrokeGlyph& a = font->glyphs['A' - 32];
    EXPECT_LT(a.left, a.right);
    EXPECT_FALSE(a.strokes.empty());
    EXPECT_TRUE(font->glyphs[0].strokes.empty()) << "space";
    EXPECT_LT(font->top, 0);
    EXPECT_GT(font->bottom, 0);
  }
}

// 96 glyphs, all blank but "A" (three strokes) and "g" (one stroke reaching
// above the capitals and below them).
std::string tiny_font(const std::string& a_line) {
  std::string text;
  for (int ch = 32; ch < 128; ++ch) {
    if (ch == 'A')
      text += a_line;
    else if (ch == 'g')
      text += "  100  3I[R>Rb";
    else
      text += "    1  1JZ";
    text += "\n";
  }
  return text;
}

TEST(Fonts, HersheyGlyphDecoding) {
  TempDir dir;
  const fs::path file = dir.file("tiny.jhf", tiny_font("  501  9F^RFK[ RRFY[ RMTWT"));
  const StrokeFont font = load_hershey(file, "hershey-fonts-data");
  const StrokeGlyph& a = font.glyphs['A' - 32];
  EXPECT_EQ(a.left, -12);
  EXPECT_EQ(a.right, 12);
  using Stroke = std::vector<std::array<int, 2>>;
  ASSERT_EQ(a.strokes.size(), 3u);
  EXPECT_EQ(a.strokes[0], (Stroke{{0, -12}, {-7, 9}}));
  EXPECT_EQ(a.strokes[1], (Stroke{{0, -12}, {7, 9}}));
  EXPECT_EQ(a.strokes[2], (Stroke{{-5, 2}, {5, 2}}));
  EXPECT_EQ(font.top, -12) << "top of the capitals only";
  EXPECT_EQ(font.bottom, 16) << "lowest point of any glyph";
  EXPECT_EQ(font.glyphs['g' - 32].strokes, (std::vector<Stroke>{{{0, -20}, {0, 16}}}));
}

// Hershey files in their original layout wrap glyphs at 72 columns; the
// data goes on at the start of the next line.
TEST(Fonts, WrappedGlyphLinesReadAsOne) {
  TempDir dir;
  for (const char* name : {"rowmant.jhf", "gothiceng.jhf"}) {
    const fs::path original = fs::path("/usr/share/hershey-fonts") / name;
    std::istringstream lines(read(original));
    std::string wrapped, line;
    int long_lines = 0;
    while (std::getline(lines, line)) {
      long_lines += line.size() > 72;
      for (std::size_t at = 0; at < line.size(); at += 72) wrapped += line.substr(at, 72) + "\r\n";
    }
    ASSERT_GT(long_lines, 0) << name;
    const StrokeFont a = load_hershey(original, "hershey-fonts-data");
    const StrokeFont b = load_hershey(dir.file(name, wrapped), "hershey-fonts-data");
    for (std::size_t i = 0; i < a.glyphs.size(); ++i)
      EXPECT_TRUE(same(a.glyphs[i], b.glyphs[i])) << name << " glyph " << i + 32;
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.bottom, b.bottom);
  }
}

// Each font file, missing: the error names the file and the package.
TEST(Fonts, MissingFileNamesFileAndPackage) {
  struct Case {
    fs::path FontPaths::*which;
    const char* package;
  };
  const Case cases[] = {{&FontPaths::font8x8, "console-data"},
                        {&FontPaths::font8x16, "console-data"},
                        {&FontPaths::triplex, "hershey-fonts-data"},
                        {&FontPaths::gothic, "hershey-fonts-data"}};
  for (const Case& c : cases) {
    FontPaths paths;
    paths.*c.which = "/nonexistent/velkora/font.file";
    try {
      load_fonts(paths);
      ADD_FAILURE() << "no error for " << c.package;
    } catch (const FontError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("/nonexistent/velkora/font.file"), std::string::npos) << what;
      EXPECT_NE(what.find(c.package), std::string::npos) << what;
    }
  }
}

TEST(Fonts, BrokenFilesAreFontErrors) {
  TempDir dir;
  std::string cut = tiny_font("  501  9F^RFK[ RRFY[ RMTWT");
  cut.resize(cut.size() / 2);
  struct Case {
    fs::path path;
    bool psf;
  };
  const Case cases[] = {
      {dir.file("notpsf.psf", "this is not a font at all"), true},
      {dir.file("short.psf", std::string("\x36\x04\x00\x08", 4) + std::string(100, '\0')), true},
      {dir.file("half.jhf", cut), false},
      {dir.file("bad.jhf", "  abc  xJZ\n"), false},
      {dir.path(), false},  // a folder, not a file
  };
  for (const Case& c : cases) {
    try {
      if (c.psf)
        load_psf(c.path, "console-data");
      else
        load_hershey(c.path, "hershey-fonts-data");
      ADD_FAILURE() << c.path;
    } catch (const FontError& e) {
      EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
    }
  }
}

// A gzip file of the bytes, written in pieces: `zeros` zero bytes follow them.
fs::path gzip_file(const fs::path& path, const std::string& bytes, std::size_t zeros) {
  gzFile out = gzopen(path.c_str(), "wb9");
  EXPECT_NE(out, nullptr);
  gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
  const std::string block(1 << 20, '\0');
  for (std::size_t left = zeros; left > 0;) {
    const std::size_t n = std::min(left, block.size());
    gzwrite(out, block.data(), static_cast<unsigned>(n));
    left -= n;
  }
  gzclose(out);
  return path;
}

// A small file that inflates to far more than any PSF1 font is refused
// after reading no more than a font can hold; a font with a long Unicode
// table still loads.
TEST(Fonts, AFontFileIsInflatedOnlyAsFarAsAFontCanReach) {
  TempDir dir;
  const std::string font = std::string("\x36\x04\x03\x10", 4) + std::string(512u * 16, '\x55');
  const fs::path bomb = gzip_file(dir.path() / "bomb.psf.gz", font, std::size_t{64} << 20);
  EXPECT_LT(fs::file_size(bomb), 1u << 20);
  try {
    load_psf(bomb, "console-data");
    ADD_FAILURE() << "a 64 MB font accepted";
  } catch (const FontError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(bomb.string()), std::string::npos) << what;
    EXPECT_NE(what.find("more than"), std::string::npos) << what;
  }
  // 64 Ki Unicode values and a terminator per glyph: as long as a table gets.
  const fs::path table = gzip_file(dir.path() / "table.psf.gz", font, 2 * (65536 + 512));
  EXPECT_EQ(load_psf(table, "console-data").height, 16);

  // A stroke font file is not compressed, but a huge one is refused as well.
  const std::string big = tiny_font("  501  9F^RFK[ RRFY[ RMTWT") + std::string(1 << 20, '\n');
  try {
    load_hershey(dir.file("big.jhf", big), "hershey-fonts-data");
    ADD_FAILURE() << "a 1 MB stroke font accepted";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("more than"), std::string::npos) << e.what();
  }
}

// A font folder whose files have the wrong glyph height (an 8x8 font
// swapped for an 8x6 or an 8x16 one) would have the text code read past the
// glyph table: start-up refuses it with the file and package named.
TEST(Fonts, BitmapFontOfWrongHeightIsRefused) {
  TempDir dir;
  auto psf = [](int height) {
    return std::string("\x36\x04\x00", 3) + char(height) +
           std::string(256u * unsigned(height), '\x55');
  };
  struct Case {
    fs::path FontPaths::*which;
    int height;
  };
  const Case cases[] = {
      {&FontPaths::font8x8, 6}, {&FontPaths::font8x8, 16}, {&FontPaths::font8x16, 8}};
  for (const Case& c : cases) {
    FontPaths paths;
    paths.*c.which = dir.file("wrong" + std::to_string(c.height) + ".psf", psf(c.height));
    try {
      load_fonts(paths);
      ADD_FAILURE() << "height " << c.height << " accepted";
    } catch (const FontError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find((paths.*c.which).string()), std::string::npos) << what;
      EXPECT_NE(what.find("console-data"), std::string::npos) << what;
    }
  }
}

// An unpacked PSF1 file reads like the gzip one, and a 512-glyph font
// keeps its first 256 glyphs.
TEST(Fonts, PsfPlainAndLarge) {
  TempDir dir;
  std::string psf("\x36\x04\x01\x08", 4);
  for (int g = 0; g < 512; ++g) psf += std::string(8, char(g & 0xFF));
  const BitmapFont font = load_psf(dir.file("big.psf", psf), "console-data");
  EXPECT_EQ(font.height, 8);
  ASSERT_EQ(font.rows.size(), 256u * 8);
  EXPECT_EQ(font.row(0x41, 3), 0x41);
  EXPECT_EQ(font.row(0xFF, 7), 0xFF);

  const fs::path gz = dir.path() / "big.psf.gz";
  gzFile out = gzopen(gz.c_str(), "wb");
  gzwrite(out, psf.data(), unsigned(psf.size()));
  gzclose(out);
  EXPECT_EQ(load_psf(gz, "console-data").rows, font.rows);
}

}  // namespace
}  // namespace gfx
