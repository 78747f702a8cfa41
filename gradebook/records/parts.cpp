/*
 * Draws the rows the record screens share and runs the keys that end adding and deleting. Panels,
 * labels and values all step by 40 pixels, with text 15 below its panel's top, so the spacing has
 * to change in all three together. The values come from the shared ogrenci, which must hold the
 * wanted record before they are written.
 */
#include "gradebook/records/parts.h"

#include <array>
#include <cstddef>

#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb {

void draw_record_rows(std::int16_t x) {
  for (std::int16_t i = 0; i < 6; ++i) {
    const auto y1 = static_cast<std::int16_t>(150 + 40 * i);
    const auto y2 = static_cast<std::int16_t>(y1 + 30);
    panel({x, y1, static_cast<std::int16_t>(x + 70), y2}, kRed, 0);
    // With x = 50 the first three boxes run from 130 to 270, the grade boxes from 130 to 200.
    panel({static_cast<std::int16_t>(x + 80), y1,
           static_cast<std::int16_t>(x + (i < 3 ? 220 : 150)), y2},
          kBlack, 0);
  }
}

void write_record_labels(int x) {
  constexpr std::array<const char*, 6> kNames = {"Ad",     "Soyad",  "Ogr No",
                                                 "Vize 1", "Vize 2", "Final"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    write(x, static_cast<int>(165 + 40 * i), kNames[i]);
}

void write_record_values(int x, int colour) {
  bgi::setcolor(colour);
  write(x, 165, ogrenci.ad);
  write(x, 205, ogrenci.soyad);
  write(x, 245, ogrenci.ogrno);
  write_number(x, 285, ogrenci.nnot1);
  write_number(x, 325, ogrenci.nnot2);
  write_number(x, 365, ogrenci.nnot3);
}

Next finish_record(const Deed& deed) {
  for (;;) {
    const int tus = dos::getch();
    // The deed comes first, while ls has not yet been closed below.
    if (tus == dos::kSpace || tus == dos::kEnter) deed.act();
    if (tus == dos::kSpace) return {deed.again};  // the screen repaints the work area itself
    if (tus == dos::kEnter || tus == dos::kEsc) {
      ls.close();
      sil();
      return back_to_menu(BarEntry::kStudent);
    }
  }
}

}  // namespace gb
