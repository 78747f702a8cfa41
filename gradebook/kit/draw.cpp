/*
 * Passes the tables' panels and texts on to buton and the bgi text calls. Colour and font are
 * shared drawing state: a panel or a coloured text changes what the next plain write uses, so the
 * order of calls matters.
 */
#include "gradebook/kit/draw.h"

#include <cstdio>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
#include "gradebook/kit/panel.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb {

void panel(const Rect& box, std::int16_t renk, std::int16_t tip) {
  // buton leaves black current and its own text style, chosen by tip.
  buton(box.x1, box.y1, box.x2, box.y2, renk, "", tip);
}

void panel(const Panel& p) { panel(p.r, p.renk, p.tip); }

void panels(std::span<const Panel> list) {
  for (const Panel& p : list) panel(p);
}

void write(const Text& t) { bgi::outtextxy(t.x, t.y, t.text); }

void write(int x, int y, const char* text) { bgi::outtextxy(x, y, text); }

void write(int x, int y, int colour, const char* text) {
  bgi::setcolor(colour);
  bgi::outtextxy(x, y, text);
}

std::string number_text(int value) { return std::to_string(value); }

void write_number(int x, int y, int value) {
  // Room for the longest int, -2147483648: 11 characters and the closing zero.
  char text[12];
  std::snprintf(text, sizeof text, "%d", value);
  bgi::outtextxy(x, y, text);
}

void shadowed(const Text& t, int colour, int dx, int dy) {
  bgi::setcolor(kBlack);
  if (shadows_drawn()) bgi::outtextxy(t.x + dx, t.y + dy, t.text);
  bgi::setcolor(colour);
  write(t);
}

void mark(int column, int row, const char* text) {
  dos::gotoxy(column, row);
  dos::cprintf("%s", text);
}

}  // namespace gb
