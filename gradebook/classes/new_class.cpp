// A new class, first stage: the name screen, the existence check against the
// weights file, the warning and the confirmation.
#include "gradebook/classes/new_class.h"

#include <cstdio>
#include <cstring>

#include "gradebook/classes/common.h"
#include "gradebook/classes/weights.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/panel.h"
#include "gradebook/shell/operations.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb {

using classes::to_file_entry;

namespace {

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
void name_frame() {
  panel({80, 80, 520, 320}, 8, 1);
  panel({100, 100, 500, 300}, 4, 0);
  panel({100, 100, 140, 300}, 8, 0);
}

void warning() {
  sil();
  panel({110, 80, 520, 380}, 0, 0);
  panel({90, 100, 500, 400}, 4, 1);
  panel({460, 300, 480, 360}, 0, 0);
  panel({460, 370, 480, 380}, 0, 0);
  bgi::setcolor(15);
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

}  // namespace

Next dosyaac() {
  sil();
  name_frame();
  bgi::setcolor(15);
  bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::VERT_DIR, 3);
  write(110, 120, "Yeni Kayit");
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 0);
  write(150, 120, "Sinif Adini Giriniz");
  panel({160, 140, 260, 170}, 0, 0);
  dos::textcolor(15);
  mark(23, 10);
  yazkont(sinif, 23, 10, 23, 30);
  return {onayimp};
}

Next onayimp() {
  // A name the program keeps for its own files is refused as a name DOS
  // cannot take; a class that could not be written is told before its old
  // weights or students are touched.
  if (is_kept_name(flo().text)) hata1();
  if (!can_write_class(flo().text)) hata_yazma();
  if (find_weights(flo().text) < 0) return {onay};  // over the name screen
  warning();
  if (!yes_or_no()) return {dosyaac};
  sil();
  varsasil();
  name_frame();
  return {onay};
}

void varsasil() {
  // The old program lost a weights file it could not rewrite without a
  // word; here the file stays as it was and the user is told.
  if (remove_weights(flo().text) == Removal::kFailed) hata_yazma();
}

Next onay() {
  panel({160, 190, 280, 220}, 0, 0);
  bgi::setcolor(15);
  write(150, 180, "Bu Dosya Ismini Onayliyor musunuz? [e/h] ");
  dos::gotoxy(23, 13);
  dos::cprintf("%s.dat", sinif);
  std::snprintf(yed, sizeof yed, "%s", sinif);
  return {sor};
}

Next sor() {
  for (;;) {
    const int tus = dos::getch();
    if (tus == dos::kEsc) return to_file_entry();
    const int answer = dos::toupper(tus);
    if (answer == 'E') {
      sil();
      return {devam};
    }
    if (answer == 'H') return {dosyaac};
  }
}

}  // namespace gb
