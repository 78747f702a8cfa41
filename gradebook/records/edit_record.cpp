// Editing a student in place: the record form, the record in two columns
// (stored and being edited), the digit keys 1-6 to type a field again,
// Space to store the record over its old place.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/records/entries.h"
#include "gradebook/records/parts.h"
#include "gradebook/records/record_form.h"
#include "gradebook/store/files.h"
#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {
namespace {

// The chosen record as it lies in the file, so that storing it changes only
// the bytes of what was typed again.
std::array<std::uint8_t, kOgrSize> g_stored{};

// Key bar: key names in yellow, what they do in white.
constexpr std::array<Text, 8> kKeyNames = {{{50, 415, "1 "},
                                            {50, 425, "2 "},
                                            {170, 415, "3 "},
                                            {170, 425, "4 "},
                                            {300, 415, "5 "},
                                            {300, 425, "6 "},
                                            {430, 415, "Bosluk "},
                                            {430, 425, "Esc "}}};
constexpr std::array<Text, 8> kKeyUses = {{{450, 425, " - Iptal"},
                                           {470, 415, "  - Tamam"},
                                           {310, 425, " - Vize 3"},
                                           {310, 415, " - Vize 2"},
                                           {180, 425, " - Vize 1"},
                                           {180, 415, " - Ogr No"},
                                           {60, 425, " - Soyad"},
                                           {60, 415, " - Ad"}}};

enum class Kind { kName, kNumber, kGrade };

// What the digit keys 1 to 6 type again.
struct EditField {
  Rect box;
  std::int16_t row, last;
  Kind kind;
  std::int16_t value_y;  // the new value at (410, value_y)
  const char* name;      // the label beside it in the new column
};
constexpr std::int16_t kColumn = 52;
constexpr std::array<EditField, 6> kFields = {{
    {{400, 150, 540, 180}, 11, 60, Kind::kName, 165, "Ad"},
    {{400, 185, 540, 220}, 13, 60, Kind::kName, 205, "Soyad"},
    {{400, 230, 540, 260}, 16, 58, Kind::kNumber, 245, "Ogr No"},
    {{400, 265, 470, 300}, 18, 54, Kind::kGrade, 285, "Vize 1"},
    {{400, 310, 470, 340}, 21, 54, Kind::kGrade, 325, "Vize 2"},
    {{400, 345, 470, 380}, 23, 54, Kind::kGrade, 365, "Final"},
}};

// The column of the record as it is being edited, beside the stored one.
constexpr std::array<Panel, 3> kNewFrame = {{
    {{310, 100, 570, 400}, kDarkGrey, 1},
    {{400, 65, 500, 95}, kDarkGrey, 1},
    {{410, 70, 490, 90}, kRed, 0},
}};

// The question after a record is stored.
constexpr std::array<Panel, 2> kQuestion = {{
    {{100, 100, 500, 200}, kDarkGrey, 1},
    {{120, 120, 480, 180}, kYellow, 0},
}};

void draw_frame() {
  panels(kRecordFrame);
  panels(kNewFrame);
  panel(kKeyBar);
  draw_record_rows(50);
  draw_record_rows(320);
  bgi::setcolor(kWhite);
  write_record_labels(60);
  write(130, 80, "ESKI");
  write_record_labels(330);
  write(430, 80, "YENI");
}

void draw_key_bar() {
  bgi::setcolor(kYellow);
  for (const Text& t : kKeyNames) write(t);
  bgi::setcolor(kWhite);
  for (const Text& t : kKeyUses) write(t);
}

// The record in its two columns, for a listener: one row a field, the
// stored value and the one being edited side by side.
std::vector<std::string> values_of(const ogr& o) {
  return {o.ad, o.soyad, o.ogrno, number_text(o.nnot1), number_text(o.nnot2), number_text(o.nnot3)};
}

void speak_row(std::size_t i) {
  const ogr stored = decode_ogr(g_stored.data());
  speech::table_row(int(i), {kFields[i].name, values_of(stored)[i], values_of(ogrenci)[i]});
}

void speak_as_table() {
  speech::table_begin("Kayıt Düzeltme", {"", "ESKI", "YENI"}, int(kFields.size()),
                      {50, 100, 570, 400});
  for (std::size_t i = 0; i < kFields.size(); ++i) speak_row(i);
}

// A grade typed again: its digits as a number from 0 to 100, else 0.
std::int16_t edit_grade(char* typed) {
  const std::int16_t value = dos::atoi(typed);
  if (typed[0] == '\0' || value < 0 || value > 100) {
    std::strcpy(typed, "0");
    return 0;
  }
  return value;
}

// Types field i again into ogrenci (grades through their text buffer).
void retype(std::size_t i, char* grade_text[3]) {
  const EditField& f = kFields[i];
  panel(f.box, kBlack, 0);
  mark(kColumn, f.row);
  speech::label_next_field(f.name, f.kind == Kind::kGrade ? "0–100" : "", int(i) + 1,
                           int(kFields.size()));
  char* text = nullptr;
  if (f.kind == Kind::kGrade) {
    text = grade_text[i - 3];
    saykont(text, kColumn, f.row, kColumn, f.last);
  } else if (f.kind == Kind::kNumber) {
    text = ogrenci.ogrno;
    saykont1(text, kColumn, f.row, kColumn, f.last);
  } else {
    text = i == 0 ? ogrenci.ad : ogrenci.soyad;
    yazkont(text, kColumn, f.row, kColumn, f.last);
  }
  if (i == 3) ogrenci.nnot1 = edit_grade(text);
  if (i == 4) ogrenci.nnot2 = edit_grade(text);
  if (i == 5) ogrenci.nnot3 = edit_grade(text);
  panel(f.box, kBlack, 0);
  bgi::setcolor(kWhite);
  write(410, f.value_y, text);
  speak_row(i);
}

// ogrenci over record aha, changing only the fields that differ from what
// was read. The class was opened for reading; it is opened for writing only
// now, so that a drive that cannot be written is told as a failed write.
bool store() {
  ls.close();
  ls = dos::fopen(dnr, "r+");
  const bool written = ls && overwrite_record(ls, aha, encode_over(ogrenci, g_stored));
  return ls.close() == 0 && written;
}

Next ask_for_another() {
  sil();
  panels(kQuestion);
  bgi::setcolor(kBlue);
  write(150, 150, "Duzeltilecek Baska Kayit Var mi ? [e/h]");
  for (;;) {
    const int answer = dos::toupper(dos::getch());
    if (answer == 'E') {
      sil();
      return {onceduzelt};
    }
    if (answer == 'H') {
      sil();
      return back_to_menu(BarEntry::kStudent);
    }
  }
}

}  // namespace

Next onceduzelt() { return record_form(kEditForm); }

Next duzelt() {
  sil();
  draw_frame();
  g_stored = {};
  read_record_bytes(ls, aha, g_stored);
  ogrenci = decode_ogr(g_stored.data());
  write_record_values(140, kYellow);
  write_record_values(410, kWhite);
  speak_as_table();
  draw_key_bar();
  return {duzeltsene};
}

Next duzeltsene() {
  char s[4] = {}, s2_typed[4] = {};
  char* grade_text[3] = {s, s2_typed, s3};
  for (;;) {
    const int tus = dos::getch();
    if (tus >= '1' && tus <= '6') {
      retype(static_cast<std::size_t>(tus - '1'), grade_text);
    } else if (tus == dos::kSpace) {
      if (!store()) show_write_failure();
      speech::result("kaydedildi");
      return ask_for_another();
    } else if (tus == dos::kEsc) {
      ls.close();
      sil();
      return back_to_menu(BarEntry::kStudent);
    }
  }
}

}  // namespace gb
