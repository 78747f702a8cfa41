// Deleting a student: the record form, the record found, and on Enter or
// Space the class file rewritten without it.
#include <array>
#include <cstdint>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
#include "gradebook/kit/draw.h"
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
#include "platform/frame/speech.h"

namespace gb {
namespace {

constexpr std::array<Text, 3> kKeys = {{{350, 200, "ESC _ Iptal "},
                                        {350, 230, "Bosluk _ Yeni Silme "},
                                        {350, 260, "Enter _ Sil Ve Cik"}}};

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
  if (!remove_record(aha)) show_write_failure();
  speech::result("kayıt silindi");
}

}  // namespace

Next once() { return record_form(kDeleteForm); }

Next silsene() {
  sil();
  panels(kRecordFrame);
  panel(kKeyBar);
  draw_record_rows(50);
  bgi::setcolor(kWhite);
  write_record_labels(60);
  write(130, 80, "Silme");
  read_record(ls, aha);
  write_record_values(140, kYellow);
  if (shadows_drawn()) {
    bgi::setcolor(kBlack);
    for (const Text& t : kKeys) write(t.x + 5, t.y + 5, t.text);
    contact_line(205, 410, kBlack);
  }
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  bgi::setcolor(kYellow);
  for (const Text& t : kKeys) write(t);
  contact_line(200, 405, kYellow);
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  return {hadisil};
}

Next hadisil() { return finish_record({remove_chosen, once}); }

}  // namespace gb
