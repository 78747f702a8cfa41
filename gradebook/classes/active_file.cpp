// The active class: the screen behind the File menu's "Aktif Dosya". It
// shows the class every Student, Listing and General information operation
// works on and takes the name of another. The choice lasts for the run only.
#include <cstdio>
#include <cstring>

#include "gradebook/classes/common.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/panel.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/operations.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/graphics.h"

namespace gb {

using classes::to_file_entry;

namespace {

constexpr Rect kCurrentBox = {300, 100, 500, 130};
constexpr char kNotFound[] = "Bu Ada Sahip bir Dosya Bunamadi!";
constexpr char kDone[] = "Aktif Dosyayi Butun Islemlerde Kullanabilirsiniz";

// A class is active when dnr names a file that opens. Reading is enough:
// a class on a drive that cannot be written is still there to be read.
bool active_class_opens() {
  if (dnr[0] == '\0') return false;
  dos::Stream stream = dos::fopen(dnr, "r");
  return stream.is_open();
}

void draw_screen() {
  panel({100, 100, 550, 130}, 3, 0);
  panel({100, 140, 550, 170}, 3, 0);
  panel(kCurrentBox, 0, 0);
  panel({300, 140, 500, 170}, 0, 0);
  write(110, 115, 1, "Su Andaki Aktif Dosya");
  write(110, 155, 1, "Yeni Aktif Dosya");
  write(320, 115, 3, active_class_opens() ? dnr : "Aktif Dosya Yok");
  panel({100, 200, 550, 230}, 4, 0);
  panel({100, 240, 550, 270}, 1, 0);
  write(120, 215, 14, "< BOSLUK >");
  write(130, 255, 14, "< ESC >");
  write(230, 215, 15, "Aktif Dosyayi Degistir");
  write(230, 255, 15, "Iptal");
}

// The typed name with ".dat" becomes dnm, dfr and dft, and dnr its path.
void take_name() {
  std::strcat(dnm, ".dat");
  std::snprintf(dfr, sizeof dfr, "%s", dnm);
  std::snprintf(dft, sizeof dft, "%s", dnm);
  data_path(dnr, dnm);
}

// Space: the name of the new active class. Even a name that names no file
// replaces the old choice, so then no class is active.
Next choose() {
  write(185, 365, 8, kNotFound);  // the failure of an earlier try, erased
  write(180, 360, 8, kNotFound);
  panel({100, 400, 550, 430}, 15, 0);
  write(150, 415, 4, "Dosyanin Uzantisini ve Yolunu Yazmayiniz");
  mark(45, 10);
  yazkont(dnm, 45, 10, 45, 52);
  take_name();
  if (!active_class_opens()) {
    write(185, 365, 0, kNotFound);
    write(180, 360, 14, kNotFound);
    return {aktif};  // the screen again, the message staying
  }
  write(145, 365, 0, kDone);
  panel(kCurrentBox, 0, 0);
  write(320, 115, 14, dnr);
  write(140, 360, 14, kDone);
  dos::getch();
  return to_file_entry();
}

}  // namespace

Next aktif() {
  draw_screen();
  for (;;) {
    switch (dos::getch()) {
      case dos::kEsc:
        return to_file_entry();
      case dos::kSpace:
        return choose();
      default:  // Enter included: nothing happens
        break;
    }
  }
}

}  // namespace gb
