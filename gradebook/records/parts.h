// Drawing pieces the Student screens share: panels and texts given by their
// places, the six values of the current record, and the ends every screen
// of the Student menu shares.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"

namespace gb {

struct Rect {
  std::int16_t x1, y1, x2, y2;
};

struct Text {
  std::int16_t x, y;
  const char* text;
};

// A panel with an empty caption.
void panel(const Rect& box, std::int16_t renk, std::int16_t tip);
// Texts in the current colour and font.
void write(const Text& t);
// A text at (x, y) in the current colour and font.
void write(int x, int y, const char* text);
// "%d" of a value at (x, y).
void write_number(int x, int y, int value);
// In colour 0 at (x + dx, y + dy) first, then in colour at (x, y).
void shadowed(const Text& t, int colour, int dx, int shift_y);

// ad, soyad, ogrno, nnot1, nnot2, nnot3 of ogrenci at x, rows 40 apart from y 165.
void write_record_values(int x, int colour);

// The Student entry current, the work area left as it is, the main menu loop.
Next to_student_menu();

// Draws text at the text cell (column, row) through the console, as the
// fields echo.
void mark(int column, int row, const char* text = "_");

}  // namespace gb
