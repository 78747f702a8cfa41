#include "gradebook/classes/first_records.h"

#include <array>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/kit/student_form.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/speech.h"

namespace gb {

namespace {

// Top and bottom edge of the current choice's button: 150/180 "Yeni",
// 210/240 "Tamam", 270/300 "Iptal".
std::int16_t x = 150, y = 180;

// The name fields (test1, test2): read again, their box cleared, while empty.
struct NameField {
  char* text;
  std::int16_t column, row, last;
  Rect box;
  const char* name;  // the label beside it
};
const std::array<NameField, 2> kNameFields = {{
    {ogrenci.ad, 20, 8, 28, kValueBoxes[0], "Ad"},
    {ogrenci.soyad, 20, 12, 28, kValueBoxes[1], "Soyad"},
}};

// The grade fields (vz1, vz2, vz3): up to 3 digits, empty as 0 shown "X",
// above 100 refused.
struct GradeField {
  char* text;
  std::int16_t* grade;
  std::int16_t row;
  Rect box;
  const char* name;
};
const std::array<GradeField, 3> kGradeFields = {{
    {s1, &ogrenci.nnot1, 16, kValueBoxes[2], "1. Vize"},
    {s2, &ogrenci.nnot2, 19, kValueBoxes[3], "2. Vize"},
    {s3, &ogrenci.nnot3, 23, kValueBoxes[4], "Final"},
}};
constexpr std::int16_t kGradeColumn = 20, kGradeLast = 22;
constexpr int kFormFields = 6;  // two names, three grades, the number

// The notices: a white panel with a red square and two lines of red text.
constexpr std::array<Panel, 2> kNotice = {{
    {{80, 100, 550, 180}, kWhite, 0},
    {{80, 100, 140, 180}, kRed, 1},
}};
// Under the form when a grade above 100 was typed.
constexpr Panel kGradeWarning = {{100, 420, 400, 439}, kRed, 0};

void notice(const char* line1, const char* line2) {
  panels(kNotice);
  write(160, 140, kRed, line1);
  write(160, 160, kRed, line2);
}

// test1, test2: a name field, read again while it is left empty.
void read_name(const NameField& f) {
  for (;;) {
    mark(f.column, f.row);
    speech::label_next_field(f.name, {}, int(&f - kNameFields.data()) + 1, kFormFields);
    yazkont(f.text, f.column, f.row, f.column, f.last);
    if (f.text[0] != '\0') return;
    panel(f.box, kBlack, 0);
  }
}

// vz1, vz2, vz3: a grade field, empty as 0, read again above 100.
void read_grade(const GradeField& f) {
  for (;;) {
    mark(kGradeColumn, f.row);
    speech::label_next_field(f.name, "0–100", int(&f - kGradeFields.data()) + 3, kFormFields);
    saykont(f.text, kGradeColumn, f.row, kGradeColumn, kGradeLast);
    if (f.text[0] == '\0') {
      dos::gotoxy(21, f.row);
      dos::cprintf("X");
      *f.grade = 0;
      return;
    }
    *f.grade = dos::atoi(f.text);
    if (*f.grade <= 100) return;
    panel(kGradeWarning);
    // Black on red is 2.7:1; high contrast writes it white (7.7:1), as
    // every text that does not stand out from its face.
    write(120, 427, kBlack, "Notlar 0-100 Araliginda Olmali");
    panel(f.box, kBlack, 0);
  }
}

void ofbe() {
  do {
    mark(60, 23);
    speech::label_next_field("Ogr No", {}, kFormFields, kFormFields);
    saykont1(ogrenci.ogrno, 60, 23, 60, 66);
  } while (ogrenci.ogrno[0] == '\0');
}

// One record's fields in their order.
void fields() {
  for (const NameField& f : kNameFields) read_name(f);
  for (const GradeField& f : kGradeFields) read_grade(f);
  ofbe();
}

int choice_of(std::int16_t top) { return (top - 150) / 60; }

void show_choice(int i, bool lit) {
  panel(kChoiceButtons[static_cast<std::size_t>(i)], lit ? kBlue : kRed, lit ? 0 : 1);
}

// The choice's button as the listener's focus.
void say_choice(int i) {
  constexpr std::array<const char*, 3> kNames = {"Yeni", "Tamam", "Iptal"};
  speech::choice(kNames[static_cast<std::size_t>(i)], i + 1, int(kNames.size()));
}

void choose(int to) {
  show_choice(choice_of(x), false);
  x = kChoiceButtons[static_cast<std::size_t>(to)].y1;
  y = kChoiceButtons[static_cast<std::size_t>(to)].y2;
  show_choice(to, true);
  yazmen();
  say_choice(to);
}

// Appends ogrenci to the class file. The old program lost a record it could
// not write without a word; here the user is told, and the file keeps the
// records stored before.
void store() {
  if (!write_record(dosy)) show_write_failure();
  speech::result("kayıt eklendi");
}

Next finish() {
  dosy.close();
  sil();
  return back_to_menu(BarEntry::kFile);
}

}  // namespace

Next ilkkay() {
  dos::chdir(kDataDir);
  // An old file that cannot be deleted would take the new records after its
  // own: the class could not be made anew, which the user is told. Every
  // host spelling of the name goes, or the "new" file would open one of
  // them with its old records.
  if (dos::unlink_every(yed) != 0) show_write_failure();
  dosy = dos::fopen(yed, "a+");
  if (!dosy) hata1();
  sil();
  notice("Simdi \x98lk Kayitlari Girmek \x98\x63in <Enter> Tusuna",
         "Daha Sonra Girmek \x98\x63inse <ESC> Tusuna Basiniz");
  for (;;) {
    const int tus = dos::getch();
    if (tus == dos::kEnter) {
      sil();
      notice("Lutfen Kayitlarinizda Ad Soyad ve Not ", "Yazmayi Unutmayiniz");
      any_key();
      sil();
      return {kaydet};
    }
    if (tus == dos::kEsc) {
      notice("Daha Sonra Bu Sinifa Kayit Eklemek Icin",
             "<Ogrenci> Menusunden Ekleme Menusunu Seciniz");
      any_key();
      return finish();
    }
  }
}

Next kaydet() {
  cizkont();
  yazmen();
  // The field names are said with their fields, the buttons as the choice's
  // focus: neither is news of its own.
  speech::mute({50, 70, 139, 400});
  speech::mute({450, 70, 550, 400});
  fields();
  return {kaykont};
}

Next kaykont() {
  x = kChoiceButtons[0].y1;  // every record's choice starts on "Yeni"
  y = kChoiceButtons[0].y2;
  show_choice(0, true);
  yazmen();
  say_choice(0);
  for (;;) {
    const int i = choice_of(x);
    switch (dos::getch()) {
      case dos::kDown:
        choose((i + 1) % 3);
        break;
      case dos::kUp:
        choose((i + 2) % 3);
        break;
      case dos::kEnter:
        if (i == 2) return finish();
        store();
        if (i == 1) return finish();
        for (const Rect& b : kValueBoxes) panel(b, kBlack, 0);
        panel(kNumberBox, kBlack, 0);
        show_choice(0, false);
        yazmen();
        fields();
        return {kaykont};
      case dos::kEsc:
        return finish();
      default:
        break;
    }
  }
}

}  // namespace gb
