/*
 * Finds the record to delete or edit from whatever the user can fill in about it. record_form
 * opens the class into ls, reads the three fields and scans the records, with agrees comparing the
 * typed text to the shared ogrenci, which has to hold the record being scanned. A match puts its
 * number in aha and leaves ls open for the next screen. Both notices go through leave_after_key,
 * which closes ls and returns to the menu.
 */
#include "gradebook/records/record_form.h"

#include <array>
#include <cstdint>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/records/parts.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {
namespace {

constexpr std::array<Panel, 12> kPanels = {{
    {{100, 100, 500, 400}, kDarkGrey, 1},  // body
    {{100, 410, 500, 440}, kRed, 1},       // hint bar
    {{200, 160, 400, 200}, kDarkGrey, 1},  // first name: frame, label, field
    {{130, 165, 200, 195}, kRed, 0},
    {{210, 165, 390, 195}, kBlack, 0},
    {{200, 210, 400, 250}, kDarkGrey, 1},  // surname
    {{130, 215, 200, 245}, kRed, 0},
    {{210, 215, 390, 245}, kBlack, 0},
    {{200, 260, 400, 300}, kDarkGrey, 1},  // student number
    {{130, 265, 200, 295}, kRed, 0},
    {{210, 265, 390, 295}, kBlack, 0},
    {{110, 120, 490, 150}, kRed, 0},  // title bar
}};

constexpr std::array<Text, 4> kTexts = {{{150, 180, "Ad"},
                                         {140, 230, "Soyad"},
                                         {140, 280, "Ogr No"},
                                         {160, 425, "Sadece Bir Bilgiyi Girmeniz Yeterlidir"}}};

// The three fields: text cell, last column, the note when left empty.
struct FormField {
  // Cells run from kColumn to last: 28 to 36 is nine characters and 28 to 34 is seven, which with
  // the closing zero fill the buffers of 10 and 8 in record_form. A wider field needs a larger
  // buffer there.
  std::int16_t row, last;
  bool digits;
  Text note;
  const char* name;  // the label beside it
};
constexpr std::int16_t kColumn = 28;
constexpr std::array<FormField, 3> kFields = {{
    {12, 36, false, {240, 180, "Ad Bilinmiyor"}, "Ad"},
    {15, 36, false, {220, 230, "Soyad Bilinmiyor"}, "Soyad"},
    {18, 34, true, {220, 280, "Ogr No Bilinmiyor"}, "Ogr No"},
}};

// Over the form when nothing was filled in; on the cleared work area when
// no record agrees.
constexpr Panel kEmptyNotice = {{100, 50, 500, 80}, kRed, 0};
constexpr Panel kNotFoundNotice = {{100, 100, 500, 200}, kRed, 1};

void draw(const FormKind& kind) {
  panels(kPanels);
  bgi::setcolor(kWhite);
  write(230, 135, kind.title);
  for (const Text& t : kTexts) write(t);
}

void read(const FormField& f, char* buffer) {
  mark(kColumn, f.row);
  // The place is found by pointer difference, so f must be the element of kFields itself and not a
  // copy; the surname gives 1 + 1, field 2 of 3.
  speech::label_next_field(f.name, {}, int(&f - kFields.data()) + 1, int(kFields.size()));
  if (f.digits) {
    saykont1(buffer, kColumn, f.row, kColumn, f.last);
  } else {
    yazkont(buffer, kColumn, f.row, kColumn, f.last);
  }
  bgi::setcolor(kYellow);
  if (buffer[0] == '\0') write(f.note);
}

// After any key: the work area cleared, the class closed, the Student entry
// current.
Next leave_after_key() {
  // The wait precedes the clearing, or the notice would vanish before it could be read.
  any_key();
  sil();
  ls.close();
  return back_to_menu(BarEntry::kStudent);
}

// An empty field sets no condition; a filled one must equal the whole stored text, so "Al" does
// not match "Ali".
bool same(const char* typed, const char* field) {
  return typed[0] == '\0' || dos::stricmp(typed, field) == 0;
}

}  // namespace

const FormKind kDeleteForm = {"Kayit Silme", "Hic Bir Bilgi Bilinmeden Kayit Silinemez",
                              "Silinecek Kayit Kaynak Dosyada Mevcut Degil", silsene};
const FormKind kEditForm = {"Kayit D\x81zeltme", "Hic Bir Bilgi Bilinmeden D\x81zeltme Yapilamaz",
                            "D\x81zeltilecek Kayit Kaynak Dosyada Mevcut Degil", duzelt};

bool agrees(const char* ad, const char* soyad, const char* ogrno) {
  // Without this test three empty fields would pass every comparison below and choose whichever
  // record came first.
  if (ad[0] == '\0' && soyad[0] == '\0' && ogrno[0] == '\0') return false;
  return same(ad, ogrenci.ad) && same(soyad, ogrenci.soyad) && same(ogrno, ogrenci.ogrno);
}

Next record_form(const FormKind& kind) {
  sil();
  dos::chdir(kDataDir);
  if (!open_active_class()) hata2();
  sil();
  draw(kind);
  char asil1[10] = {}, asil2[10] = {}, asil3[8] = {};
  read(kFields[0], asil1);
  read(kFields[1], asil2);
  read(kFields[2], asil3);
  // Holds the form on show until a key, so that a note beside an empty last field can still be
  // read.
  any_key();
  ks = records_in_class();
  if (asil1[0] == '\0' && asil2[0] == '\0' && asil3[0] == '\0') {
    panel(kEmptyNotice);
    bgi::setcolor(kWhite);
    write(120, 65, kind.empty);
    return leave_after_key();
  }
  const std::int32_t found =
      scan_records(ls, ks, [&](std::int32_t) { return agrees(asil1, asil2, asil3); });
  // Record numbers start at 0, so 0 is a match too and only a negative result means none.
  if (found >= 0) {
    aha = static_cast<std::int16_t>(found);
    return {kind.found};
  }
  sil();
  panel(kNotFoundNotice);
  bgi::setcolor(kWhite);
  write(120, 150, kind.not_found);
  return leave_after_key();
}

}  // namespace gb
