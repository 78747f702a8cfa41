// A small painter over the indexed screen: the drawing state (colour, fill,
// text style) and the primitives the programs draw with. Every primitive
// clips at the screen's edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/picture/bitmap.h"
#include "platform/picture/fonts.h"
#include "platform/picture/text_model.h"

namespace gfx {

enum class Op { Copy = 0, Xor = 1 };

enum FontId { kDefaultFont = 0, kTriplexFont = 1, kGothicFont = 4 };

struct TextStyle {
  int font = kDefaultFont;
  int direction = 0;  // 0 horizontal, 1 turned to read upwards
  int size = 0;
};

class Painter {
 public:
  Painter(Bitmap& screen, const FontSet& fonts) : screen_(screen), fonts_(fonts) {}

  Bitmap& screen() { return screen_; }

  // The model of the visible texts that text, bar, put_image and clear keep
  // up to date; none (the default) costs one test per call.
  void set_text_model(TextModel* model) { model_ = model; }
  TextModel* text_model() const { return model_; }

  // How a text's colour is chosen by what it stands on: with a rule, a text
  // is drawn in rule(colour, face), face being the colour most pixels of the
  // text's box have before it is drawn; the current colour stays as set.
  // None (the default) draws every text in the current colour.
  using InkRule = int (*)(int colour, int face);
  void set_ink_rule(InkRule rule) { ink_rule_ = rule; }

  void set_color(int c) { color_ = c & 15; }
  int color() const { return color_; }
  void set_fill(int c) { fill_ = c & 15; }
  int fill() const { return fill_; }
  void set_text_style(TextStyle s) { style_ = s; }
  TextStyle text_style() const { return style_; }

  void clear();  // whole screen colour 0
  void pixel(int x, int y, int c) { screen_.set(x, y, static_cast<std::uint8_t>(c)); }
  void line(Point a, Point b);              // colour, one pixel wide
  void rectangle(Rect r);                   // outline in colour
  void bar(Rect r);                         // filled with fill colour, no outline
  void bar3d(Rect r, int depth, bool top);  // front face filled and outlined, side and top
  void ellipse_arc(Point c, int start_deg, int end_deg, int rx, int ry);  // outline
  void sector(Point c, int start_deg, int end_deg, int rx, int ry);       // filled, outlined
  void flood_fill(Point seed, int border);        // fill colour, bounded by the border colour
  void fill_poly(std::span<const Point> points);  // filled with fill colour, outlined in colour

  // Images: a 4-byte header (width - 1, height - 1, 16-bit little-endian)
  // followed by one byte per pixel, row by row.
  static std::size_t image_size(Rect r);
  void get_image(Rect r, std::uint8_t* buffer) const;
  void put_image(Point top_left, const std::uint8_t* buffer, Op op);

  // Text in the current style and colour; the text's top left corner is at
  // p; only glyph pixels are set. Bytes are code page 857. The bitmap font
  // (font 0) draws every byte, each pixel size x size (0 counts as 1); the
  // stroked fonts draw ASCII 32..127 as one-pixel lines, stroke_scale pixels
  // per font unit, with the capitals' top at p.y, and give other bytes a
  // space's room. Direction 1 turns the text a quarter turn counter-clockwise
  // with its box's top left corner at p, so it reads upwards.
  void text(Point p, std::string_view text);
  int text_width(std::string_view text) const;  // along the text
  int text_height() const;                      // across it: capitals' top to the lowest descender

  // A glyph of a bitmap font with its top left corner at p, only set bits.
  void glyph(Point p, const BitmapFont& font, std::uint8_t ch, int c);

  // Pixels per Hershey font unit of a stroked font at a text size (0
  // counts as 4).
  static double stroke_scale(int font, int size);

 private:
  // Where text is laid out: u along the text, v down from its top edge; the
  // direction turns that frame onto the screen.
  struct TextFrame {
    Point origin;
    int width = 0;
    bool vertical = false;
    Point map(int u, int v) const;
  };
  void hspan(int x1, int x2, int y, int c);  // clipped row of pixels
  void text_bitmap(const TextFrame& frame, std::string_view text);
  void text_stroked(const TextFrame& frame, const StrokeFont& font, std::string_view text);
  const StrokeFont* stroke_font() const;  // null for the bitmap font
  int face_under(Rect r) const;           // the most common colour, the lowest on a tie

  Bitmap& screen_;
  const FontSet& fonts_;
  int color_ = 15;
  int fill_ = 15;
  TextStyle style_{};
  TextModel* model_ = nullptr;
  InkRule ink_rule_ = nullptr;
  std::vector<std::uint8_t> visited_;  // flood fill scratch, one byte per pixel
};

}  // namespace gfx
