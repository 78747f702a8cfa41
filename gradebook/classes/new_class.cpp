// A new class, first stage: the name screen, the existence check against the
// weights file, the warning and the confirmation.
#include "gradebook/classes/new_class.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "gradebook/classes/entries.h"
#include "gradebook/classes/weights.h"
#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {

namespace {

bool old_record_goes = false;  // varsasil

// The key the weights file is searched with: the class file name.
struct Flo {
  char text[13];
};
Flo flo() {
  Flo f{};
  std::snprintf(f.text, sizeof f.text, "%s.dat", sinif);
  return f;
}

// The frame, body and title strip of the name screen.
constexpr std::array<Panel, 3> kNameFrame = {{
    {{80, 80, 520, 320}, kDarkGrey, 1},
    {{100, 100, 500, 300}, kRed, 0},
    {{100, 100, 140, 300}, kDarkGrey, 0},
}};
constexpr Panel kNameBox = {{160, 140, 260, 170}, kBlack, 0};
constexpr Panel kFileNameBox = {{160, 190, 280, 220}, kBlack, 0};

// The warning: its shadow, the red box, and the exclamation mark.
constexpr std::array<Panel, 4> kWarning = {{
    {{110, 80, 520, 380}, kBlack, 0},
    {{90, 100, 500, 400}, kRed, 1},
    {{460, 300, 480, 360}, kBlack, 0},
    {{460, 370, 480, 380}, kBlack, 0},
}};

void name_frame() { panels(kNameFrame); }

void warning() {
  sil();
  panels(kWarning);
  bgi::setcolor(kWhite);
  write(200, 140, "Bu Dosya Mevcut ! ");
  write(120, 170, "Devam Etmeyi Secerseniz Eski Dosya Silinecek");
  write(140, 200, "Eski Dosyayi Korumaniz Onerilir");
  write(100, 230, "Bu Dosyadaki Kayitlari Silmek Istermisiniz ?[e/h] ");
}

// A yes/no answer: E or H in either case; every other key is read and ignored.
bool yes_or_no() {
  for (;;) {
    const int answer = dos::toupper(dos::getch());
    if (answer == 'E') return true;
    if (answer == 'H') return false;
  }
}

// The confirmation's answers: E goes on to the weights, H asks for the
// name again, Esc abandons the new class.
std::optional<Next> confirm(int) {
  sil();
  return Next{devam};
}

std::optional<Next> name_again(int) { return Next{dosyaac}; }

std::optional<Next> abandon(int) {
  sil();
  return back_to_menu(BarEntry::kFile);
}

constexpr std::array<KeyAction, 3> kConfirmKeys = {{
    {dos::kEsc, abandon},
    {'E', confirm},
    {'H', name_again},
}};

}  // namespace

Next dosyaac() {
  sil();
  name_frame();
  bgi::setcolor(kWhite);
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::VERT_DIR, 3);
  write(110, 120, "Yeni Kayit");
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  write(150, 120, "Sinif Adini Giriniz");
  panel(kNameBox);
  dos::textcolor(kWhite);
  mark(23, 10);
  speech::label_next_field("Sinif Adini Giriniz");
  yazkont(sinif, 23, 10, 23, 30);
  return {onayimp};
}

Next onayimp() {
  old_record_goes = false;
  // A name the program keeps for its own files is refused as a name DOS
  // cannot take; a class that could not be written is told before its old
  // weights or students are touched.
  if (is_kept_name(flo().text)) hata1();
  if (!can_write_class(flo().text)) show_write_failure();
  if (find_weights(flo().text) < 0) return {onay};  // over the name screen
  warning();
  if (!yes_or_no()) return {dosyaac};
  sil();
  // The old program removed the record here, so a teacher who then said
  // "h" or Esc to the confirmation kept the students without their weights.
  old_record_goes = true;
  name_frame();
  return {onay};
}

bool varsasil() { return old_record_goes; }

Next onay() {
  panel(kFileNameBox);
  bgi::setcolor(kWhite);
  write(150, 180, "Bu Dosya Ismini Onayliyor musunuz? [e/h] ");
  dos::gotoxy(23, 13);
  dos::cprintf("%s.dat", sinif);
  std::snprintf(yed, sizeof yed, "%s", sinif);
  return {sor};
}

Next sor() { return key_loop(kConfirmKeys, Letters::kEitherCase); }

}  // namespace gb
