// Panels and texts as the screens' tables give them: a rectangle with its
// face colour and bevel, a text at its place. Every screen family draws
// with these.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gb {

struct Rect {
  std::int16_t x1, y1, x2, y2;
};

// A panel as a screen's table lists it: its box, face colour and bevel.
struct Panel {
  Rect r;
  std::int16_t renk, tip;
};

struct Text {
  std::int16_t x, y;
  const char* text;
};

// buton with an empty caption.
void panel(const Rect& box, std::int16_t renk, std::int16_t tip);
void panel(const Panel& p);
// The panels of a table in its order.
void panels(std::span<const Panel> list);

// A text in the current colour and font.
void write(const Text& t);
void write(int x, int y, const char* text);
// A text in colour, which stays the current colour.
void write(int x, int y, int colour, const char* text);

// value as "%d" at (x, y) in the current colour and font.
// A number as the screens write it ("%d").
std::string number_text(int value);

void write_number(int x, int y, int value);

// The shadow in colour 0 at (x + dx, y + dy) first, then the text in colour
// at its place.
void shadowed(const Text& t, int colour, int dx, int dy);

// Text at the text cell (column, row) through the console, as the fields
// echo: by default the mark "_" in the first cell of a field before it reads.
void mark(int column, int row, const char* text = "_");

}  // namespace gb
