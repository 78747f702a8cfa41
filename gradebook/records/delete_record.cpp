// Deleting a student: the record form, the record found, and on Enter or
// Space the class file rewritten without it.
#include <array>
#include <cstdint>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/kit/settings.h"
#include "gradebook/records/entries.h"
#include "gradebook/records/parts.h"
#include "gradebook/records/record_form.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb {
namespace {

constexpr std::array<Text, 3> kKeys = {{{350, 200, "ESC _ Iptal "},
                                        {350, 230, "Bosluk _ Yeni Silme "},
                                        {350, 260, "Enter _ Sil Ve Cik"}}};

// Label panels, each followed by its value panel: names 140 wide, grades 70.
void draw_rows() {
  for (std::int16_t i = 0; i < 6; ++i) {
    const auto y1 = static_cast<std::int16_t>(150 + 40 * i);
    const auto y2 = static_cast<std::int16_t>(y1 + 30);
    panel({50, y1, 120, y2}, kRed, 0);
    panel({130, y1, static_cast<std::int16_t>(i < 3 ? 270 : 200), y2}, kBlack, 0);
  }
}

void contact_line(int x, int y, int colour) {
  bgi::setcolor(colour);
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 3);
  write(x, y, contact.c_str());
}

// The big yellow "x" over the record that goes.
void deletion_mark() {
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 20);
  bgi::setcolor(kYellow);
  write(200, 200, "x");
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
}

// Record aha out of the class file; a file that cannot be rewritten is
// reported and stays as it was.
void remove_chosen() {
  deletion_mark();
  if (!remove_record(aha)) hata_yazma();
}

}  // namespace

Next once() { return record_form(kDeleteForm); }

Next silsene() {
  sil();
  panel({40, 100, 300, 400}, kDarkGrey, 1);
  panel({100, 65, 200, 95}, kDarkGrey, 1);
  panel({110, 70, 190, 90}, kRed, 0);
  panel({40, 405, 570, 440}, kRed, 0);
  draw_rows();
  bgi::setcolor(kWhite);
  write_record_labels(60);
  write(130, 80, "Silme");
  read_record(ls, aha);
  write_record_values(140, 14);
  bgi::setcolor(kBlack);
  for (const Text& t : kKeys) write(t.x + 5, t.y + 5, t.text);
  contact_line(205, 410, 0);
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  bgi::setcolor(kYellow);
  for (const Text& t : kKeys) write(t);
  contact_line(200, 405, 14);
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  return {hadisil};
}

Next hadisil() { return finish_record({remove_chosen, once}); }

}  // namespace gb
