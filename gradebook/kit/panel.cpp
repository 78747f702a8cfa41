#include "gradebook/kit/panel.h"

#include <array>
#include <cstdio>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"
#include "gradebook/kit/keys.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/speech.h"

namespace gb {
namespace {

enum Edge { kLeft, kTop, kRight, kBottom };

struct BevelLine {
  Edge edge;
  int colour;
};

// Drawn in this order; where two lines meet the later one wins, which gives
// both kinds black top-left and bottom-right corners.
constexpr std::array<std::array<BevelLine, 4>, 2> kBevel = {{
    {{{kLeft, kWhite}, {kBottom, kWhite}, {kTop, kBlack}, {kRight, kBlack}}},  // tip 0: pressed
    {{{kRight, kWhite}, {kTop, kWhite}, {kBottom, kBlack}, {kLeft, kBlack}}},  // tip 1: raised
}};

void edge_line(Edge edge, int x1, int y1, int x2, int y2) {
  switch (edge) {
    case kLeft:
      bgi::line(x1, y1, x1, y2);
      break;
    case kTop:
      bgi::line(x1, y1, x2, y1);
      break;
    case kRight:
      bgi::line(x2, y1, x2, y2);
      break;
    case kBottom:
      bgi::line(x1, y2, x2, y2);
      break;
  }
}

struct BoxLine {
  int y;
  const char* text;
};

// The big exclamation mark of the message boxes.
constexpr std::array<Panel, 2> kExclamation = {{
    {{300, 250, 320, 350}, kRed, 0},
    {{300, 370, 320, 390}, kRed, 0},
}};

// The white box with red lines and the big exclamation mark, one key, then
// back to the main menu loop.
template <std::size_t N>
[[noreturn]] void message_box(std::int16_t bottom, const std::array<BoxLine, N>& lines) {
  sil();
  panel({80, 80, 550, bottom}, kWhite, 0);
  bgi::setcolor(kRed);
  for (const BoxLine& l : lines) bgi::outtextxy(100, l.y, l.text);
  // Red on the work area's dark grey is 1.0:1; high contrast draws it white.
  for (const Panel& p : kExclamation)
    panel(p.r, static_cast<std::int16_t>(stand_out(p.renk, kDarkGrey)), p.tip);
  any_key();
  sil();
  throw ToMainMenu{};
}

}  // namespace

int buton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t renk,
          const char* yazi, std::int16_t tip) {
  bgi::setcolor(kDarkGrey);
  bgi::setfillstyle(bgi::SOLID_FILL, renk);
  bgi::rectangle(x1, y1, x2, y2);
  bgi::bar(x1 + 4, y1 + 4, x2 - 4, y2 - 4);
  const int raised = tip == 1 ? 1 : 0;
  for (const BevelLine& b : kBevel[raised]) {
    bgi::setcolor(b.colour);
    edge_line(b.edge, x1 + 2, y1 + 2, x2 - 2, y2 - 2);
  }
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, raised ? 0 : 1);
  bgi::setcolor(kBlack);
  bgi::outtextxy(x1 + 14, y1 + 7 + 2 * tip, yazi);
  return 0;
}

int sil() {
  panel(kWorkArea, kDarkGrey, 0);
  speech::table_end();  // a table of the work area went with it
  return 0;
}

void hata2() {
  message_box<4>(180, {{{100, "Yazdiginiz Dosya Acilamiyor."},
                        {120, "Yazdiginiz Dosya C:\\zermin Dizininde Bulunmuyor"},
                        {140, "Veya Su Anda Aktif Degil"},
                        {160, "Aktif Dosya Ismine Bu Dosyanin Ismini Veriniz"}}});
}

std::int16_t records_in_class() {
  const std::int16_t n = count16(ls, kOgrSize);
  if (n < 0) hata2();
  return n;
}

void hata1() {
  message_box<3>(200, {{{100, "Yazdiginiz Dosya Olustulamiyor."},
                        {140, "Yazdiginiz Dosya Ismi Dos Formatina Uygun Degil"},
                        {180, "Lutfen Dosya Ismini Dos Formatina Uygun Girin"}}});
}

namespace {

// Why a window that only reads wrote nothing, and why one whose start could
// not finish an interrupted change of a class wrote nothing to that
// change's files: on stderr, and said before the box by the narration.
constexpr char kReadOnlyWhy[] =
    "salt okunur: bu C sürücüsü başka bir pencerede açık, hiçbir şey yazılmadı";
constexpr char kChangeWaitsWhy[] =
    "yarım kalmış bir sınıf değişikliği bitirilmeyi bekliyor, hiçbir şey yazılmadı: C sürücüsü "
    "yazılabilir olduğunda programı yeniden başlatın";

void say_why(const char* why) {
  std::fprintf(stderr, "gradebook: %s\n", why);
  speech::describe(why);
}

}  // namespace

void show_write_failure() {
  if (dos::writes_refused()) {
    say_why(kReadOnlyWhy);
  } else if (dos::take_kept_refusal()) {
    say_why(kChangeWaitsWhy);
  }
  message_box<2>(
      180, {{{100, "Kayit Dosyaya Yazilamadi"}, {140, "Disk Dolu Veya Dosya Yazmaya Kapali"}}});
}

}  // namespace gb
