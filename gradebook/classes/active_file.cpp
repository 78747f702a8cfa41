// The active class: the screen behind the File menu's "Aktif Dosya". It
// shows the class every Student, Listing and General information operation
// works on and takes the name of another. The choice lasts for the run only.
#include <array>
#include <cstdio>
#include <cstring>

#include "gradebook/classes/entries.h"
#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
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
#include "platform/files/dosfs.h"
#include "platform/frame/speech.h"

namespace gb {

namespace {

constexpr Rect kCurrentBox = {300, 100, 500, 130};

// The two rows, current and new, each a cyan strip with a black value box.
constexpr std::array<Panel, 4> kRows = {{
    {{100, 100, 550, 130}, 3, 0},
    {{100, 140, 550, 170}, 3, 0},
    {kCurrentBox, kBlack, 0},
    {{300, 140, 500, 170}, kBlack, 0},
}};
// The keys: Space on red, Esc on blue.
constexpr std::array<Panel, 2> kKeys = {{
    {{100, 200, 550, 230}, kRed, 0},
    {{100, 240, 550, 270}, kBlue, 0},
}};
constexpr Panel kHint = {{100, 400, 550, 430}, kWhite, 0};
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
  speech::place("Aktif Dosya");                  // the screen first, then its texts
  speech::value_label("Su Andaki Aktif Dosya");  // said with the class beside it
  panels(kRows);
  write(110, 115, kBlue, "Su Andaki Aktif Dosya");
  write(110, 155, kBlue, "Yeni Aktif Dosya");
  write(320, 115, 3, active_class_opens() ? dnr : "Aktif Dosya Yok");
  panels(kKeys);
  write(120, 215, kYellow, "< BOSLUK >");
  write(130, 255, kYellow, "< ESC >");
  write(230, 215, kWhite, "Aktif Dosyayi Degistir");
  write(230, 255, kWhite, "Iptal");
}

// The typed name with ".dat" becomes dnm, dfr and dft, and dnr its path.
// A name the program keeps for its own files (a temporary file a kill left,
// DEGISIM.dat) names no class: no class is active then, as for a name that
// names no file, so nothing is ever added to the file the next rewrite
// deletes.
void take_name() {
  std::strcat(dnm, ".dat");
  std::snprintf(dfr, sizeof dfr, "%s", dnm);
  std::snprintf(dft, sizeof dft, "%s", dnm);
  data_path(dnr, dnm);
  if (is_kept_name(dnm)) dnr[0] = '\0';
}

// Space: the name of the new active class. Even a name that names no file
// replaces the old choice, so then no class is active.
Next choose() {
  write(185, 365, kDarkGrey, kNotFound);  // the failure of an earlier try, erased
  write(180, 360, kDarkGrey, kNotFound);
  panel(kHint);
  write(150, 415, kRed, "Dosyanin Uzantisini ve Yolunu Yazmayiniz");
  mark(45, 10);
  speech::label_next_field("Yeni Aktif Dosya");
  yazkont(dnm, 45, 10, 45, 52);
  take_name();
  if (!active_class_opens()) {
    if (shadows_drawn()) write(185, 365, kBlack, kNotFound);
    write(180, 360, kYellow, kNotFound);
    return {aktif};  // the screen again, the message staying
  }
  if (shadows_drawn()) write(145, 365, kBlack, kDone);
  panel(kCurrentBox, kBlack, 0);
  write(320, 115, kYellow, dnr);
  write(140, 360, kYellow, kDone);
  any_key();
  sil();
  return back_to_menu(BarEntry::kFile);
}

}  // namespace

Next aktif() {
  draw_screen();
  for (;;) {
    switch (dos::getch()) {
      case dos::kEsc:
        sil();
        return back_to_menu(BarEntry::kFile);
      case dos::kSpace:
        return choose();
      default:  // Enter included: nothing happens
        break;
    }
  }
}

}  // namespace gb
