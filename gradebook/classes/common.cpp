/*
 * Passes panels on to buton with an empty caption, prints field marks at a text cell, and leaves
 * for kontrol once sil has run.
 */
#include "gradebook/classes/common.h"

#include "gradebook/kit/panel.h"
#include "gradebook/shell/menubar.h"
#include "platform/console.h"

namespace gb::classes {

void panel(const Rect& box, std::int16_t renk, std::int16_t tip) {
  buton(box.x1, box.y1, box.x2, box.y2, renk, "", tip);
}

void mark(std::int16_t column, std::int16_t row) {
  dos::gotoxy(column, row);
  dos::cprintf("_");
}

Next to_file_entry() {
  sil();
  r = 20;
  p = 115;
  return {kontrol};
}

}  // namespace gb::classes
