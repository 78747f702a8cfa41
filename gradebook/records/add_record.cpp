// Adding students to the active class: one form per record, then the choice
// of storing it and going on, storing it and finishing, or dropping it.
#include <array>
#include <cstdint>
#include <cstring>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/kit/settings.h"
#include "gradebook/records/entries.h"
#include "gradebook/records/parts.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {
namespace {

enum class Kind { kName, kNumber, kGrade };

// One field of the form: where it is typed, its value box, where the
// accepted value is written, and what it holds.
struct Field {
  std::int16_t column, row, last;  // text cells
  Rect box;
  std::int16_t value_y;  // the accepted value at (140, value_y)
  Kind kind;
  const char* name;  // the label beside it
};

constexpr std::array<Field, 6> kFields = {{
    {18, 11, 26, {130, 150, 270, 180}, 165, Kind::kName, "Ad"},
    {18, 13, 26, {130, 185, 270, 220}, 205, Kind::kName, "Soyad"},
    {18, 16, 24, {130, 230, 270, 260}, 245, Kind::kNumber, "Ogr No"},
    {18, 18, 20, {130, 265, 200, 300}, 285, Kind::kGrade, "Vize 1"},
    {18, 21, 20, {130, 310, 200, 340}, 325, Kind::kGrade, "Vize 2"},
    {18, 23, 20, {130, 345, 200, 380}, 365, Kind::kGrade, "Final"},
}};

constexpr std::array<Text, 4> kChoice = {{{340, 200, "Kayit Edilsin mi?"},
                                          {340, 260, "Bosluk _Yeni Kayit"},
                                          {340, 300, "Enter _Kaydet Ve Cik"},
                                          {340, 340, "Esc _ Iptal"}}};

void contact_line(int x, int y, int colour) {
  bgi::setcolor(colour);
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::VERT_DIR, 4);
  write(x, y, contact.c_str());
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
}

void draw_form() {
  sil();
  panels(kRecordFrame);
  for (std::int16_t i = 0; i < 6; ++i) {
    const auto y = static_cast<std::int16_t>(150 + 40 * i);
    panel({50, y, 120, static_cast<std::int16_t>(y + 30)}, kRed, 0);
  }
  for (const Field& f : kFields) panel(f.box, kBlack, 0);
  if (shadows_drawn()) contact_line(555, 55, kBlack);
  bgi::setcolor(kWhite);
  write_record_labels(60);
  write(130, 80, "Kayit");
  contact_line(550, 50, kWhite);
}

// Reads the field until its rule accepts the entry; the text ends in buffer.
void read_field(const Field& f, char* buffer) {
  for (;;) {
    mark(f.column, f.row);
    speech::label_next_field(f.name, f.kind == Kind::kGrade ? "0–100" : "",
                             int(&f - kFields.data()) + 1, int(kFields.size()));
    if (f.kind == Kind::kGrade) {
      saykont(buffer, f.column, f.row, f.column, f.last);
    } else if (f.kind == Kind::kNumber) {
      saykont1(buffer, f.column, f.row, f.column, f.last);
    } else {
      yazkont(buffer, f.column, f.row, f.column, f.last);
    }
    if (f.kind != Kind::kGrade) {
      if (buffer[0] != '\0') return;
      continue;
    }
    if (buffer[0] == '\0') {
      std::strcpy(buffer, "0");
      mark(f.column, f.row, buffer);
    }
    if (dos::atoi(buffer) <= 100) return;
    panel(f.box, kBlack, 0);  // above 100: asked again, without a word
  }
}

// Reads field i into buffer and writes the accepted value in its box.
void accept(std::size_t i, char* buffer) {
  const Field& f = kFields[i];
  read_field(f, buffer);
  panel(f.box, kBlack, 0);
  bgi::setcolor(kWhite);
  write(140, f.value_y, buffer);
}

void adalsana() { accept(0, ogrenci.ad); }
void soyalsana() { accept(1, ogrenci.soyad); }
void noalsana() { accept(2, ogrenci.ogrno); }
void v1alsana() {
  accept(3, s1);
  ogrenci.nnot1 = dos::atoi(s1);
}
void v2alsana() {
  accept(4, s2);
  ogrenci.nnot2 = dos::atoi(s2);
}
void v3alsana() {
  accept(5, s3);
  ogrenci.nnot3 = dos::atoi(s3);
}

void draw_choice() {
  for (const std::int16_t y : {std::int16_t{250}, std::int16_t{290}, std::int16_t{330}}) {
    panel({330, y, 550, static_cast<std::int16_t>(y + 30)}, kDarkGrey, 1);
  }
  shadowed(kChoice[0], kYellow, 5, 5);
  for (std::size_t i = 1; i < kChoice.size(); ++i) shadowed(kChoice[i], kYellow, 3, 5);
}

// Appends ogrenci to the active class; a record the file cannot take is
// reported, the file keeping its old bytes.
void store() {
  if (!append_record(dnr)) show_write_failure();
  speech::result("kayıt eklendi");
}

}  // namespace

Next sorkayit() {
  sil();
  dos::chdir(kDataDir);
  if (!open_active_class()) hata2();
  ls.close();  // the record is appended when it is chosen, not held open

  draw_form();
  speech::mute({50, 150, 125, 390});  // the field names: said with their fields
  ogrenci = ogr{};
  adalsana();
  soyalsana();
  noalsana();
  v1alsana();
  v2alsana();
  v3alsana();
  draw_choice();
  return finish_record({store, sorkayit});
}

}  // namespace gb
