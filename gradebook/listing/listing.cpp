/*
 * Ends a listing screen: the empty-class path shows its notice, waits for a key, then takes the
 * same way out as a normal exit, which closes ls before the menu takes over.
 */
#include "gradebook/listing/listing.h"

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb::listing {

namespace {

constexpr Panel kShadow = {{120, 80, 520, 180}, kBlack, 0};
constexpr Panel kNotice = {{100, 100, 500, 200}, kRed, 1};

}  // namespace

void empty_class_notice(bool backed) {
  // Drawn first to stay behind: it sits 20 pixels right of and above the red panel.
  if (backed) panel(kShadow);
  panel(kNotice);
  bgi::setcolor(kWhite);
  bgi::outtextxy(160, 120, "Dosyada Kayit Bulunmuyor!");
  bgi::outtextxy(120, 140, " Devam Etmek Icin Bir Tusa Basiniz");
  any_key();
}

Next no_records(bool backed) {
  empty_class_notice(backed);
  return leave();
}

Next leave() {
  ls.close();
  sil();
  return back_to_menu(BarEntry::kListing);
}

}  // namespace gb::listing
