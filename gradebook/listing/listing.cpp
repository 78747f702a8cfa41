#include "gradebook/listing/listing.h"

#include "gradebook/kit/panel.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb::listing {

void empty_class_notice(bool backed) {
  if (backed) buton(120, 80, 520, 180, 0, "", 0);
  buton(100, 100, 500, 200, 4, "", 1);
  bgi::setcolor(15);
  bgi::outtextxy(160, 120, "Dosyada Kayit Bulunmuyor!");
  bgi::outtextxy(120, 140, " Devam Etmek Icin Bir Tusa Basiniz");
  dos::getch();
}

}  // namespace gb::listing
