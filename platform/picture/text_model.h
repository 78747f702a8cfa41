// What the screen says in words: every text drawn on it (the graphics
// fonts' texts and the console's text cells) with its place, box and
// colour, as long as it is still visible. A bar, a copied image or a clear
// drawn over a text's box takes the text away, as it takes its pixels.
// The painter and the console feed it; nothing of it changes a pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture/bitmap.h"

namespace gfx {

struct ShownText {
  Rect box;                             // every pixel the text may cover, x1 <= x2, y1 <= y2
  int colour = 15;                      // ink
  int background = -1;                  // face of the bar it stands on; -1 none (the black screen)
  std::uint64_t background_serial = 0;  // when that bar was drawn
  Rect background_box;                  // that bar's box
  // On a blue (colour 1) bar among bars in line with it of another face:
  // the highlighted entry of a menu or a bar.
  bool lit = false;
  std::uint64_t serial = 0;  // when the text was drawn
  bool cells = false;        // a run of console text cells
  std::string text;          // code page 857 bytes
};

class TextModel {
 public:
  static constexpr int kColumns = kWidth / 8;
  static constexpr int kRows = kHeight / 16;

  void text(Rect box, int colour, std::string_view bytes);      // a drawn text
  void cell(int column, int row, int colour, std::uint8_t ch);  // 0-based cell, 8x16
  void cover(Rect box, int face);                               // a filled bar
  void cover_image(Rect box);  // an image copied over the screen: no face of its own
  void clear();

  // The visible texts in reading order: top to bottom, then left to right.
  // Neighbouring cells of one row and colour are one text; texts of nothing
  // but blanks, and texts in the colour of what they stand on, are left out.
  std::vector<ShownText> visible() const;

  // Changes with every change of what is visible.
  std::uint64_t generation() const { return serial_; }

 private:
  struct Bar {
    Rect box;
    int face;
    std::uint64_t serial;
  };
  struct Cell {
    std::uint8_t ch = 0;
    std::uint8_t colour = 0;
    bool set = false;
    std::uint64_t serial = 0;
  };
  void remove_texts(const Rect& box);
  void remove_cells(const Rect& box);
  const Bar* bar_under(const Rect& box) const;
  bool highlighted(const ShownText& t) const;
  void cell_runs(std::vector<ShownText>& out) const;

  std::vector<ShownText> texts_;
  std::vector<Bar> bars_;  // the bars still (at least partly) seen, oldest first
  std::array<Cell, kColumns * kRows> cells_{};
  std::array<int, kRows> cells_in_row_{};  // set cells, so that empty rows cost nothing
  std::uint64_t serial_ = 0;
};

}  // namespace gfx
