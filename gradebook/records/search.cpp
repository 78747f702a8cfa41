// The search never changes the class file: it collects the numbers of the
// records whose field equals the key and reads each match again when it is
// shown.
#include "gradebook/records/search.h"

#include <array>
#include <cstdint>
#include <vector>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/records/entries.h"
#include "gradebook/records/parts.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {
namespace {

// What differs between the three kinds of search.
struct SearchKind {
  Text title, label;
  bool digits;                         // the key is a number
  std::int16_t last;                   // last column of the key
  const char* (*field)(const ogr& o);  // the field compared with the key
};

constexpr std::array<SearchKind, 3> kKinds = {{
    {{230, 135, "Ada G\x94re Arama"},
     {160, 180, "Ad"},
     false,
     38,
     [](const ogr& o) -> const char* { return o.ad; }},
    {{220, 135, "Soyada G\x94re Arama"},
     {150, 180, "Soyad"},
     false,
     38,
     [](const ogr& o) -> const char* { return o.soyad; }},
    {{200, 135, "Ogr. Nosuna G\x94re Arama"},
     {160, 180, "No"},
     true,
     36,
     [](const ogr& o) -> const char* { return o.ogrno; }},
}};

constexpr std::array<Panel, 13> kResultPanels = {{
    {{16, 45, 623, 450}, kDarkGrey, 0},    // background of the work area
    {{150, 100, 450, 400}, kDarkGrey, 1},  // record frame
    {{420, 360, 440, 390}, kRed, 1},       // ornament
    {{425, 365, 435, 385}, kWhite, 1},     // ornament
    {{460, 100, 615, 400}, kDarkGrey, 1},  // counter frame
    {{490, 150, 570, 180}, kRed, 0},       // "Bulunan"
    {{490, 190, 570, 220}, kBlack, 0},     // number found
    {{490, 230, 570, 260}, kRed, 0},       // "Su Anda"
    {{490, 270, 570, 300}, kBlack, 0},     // number of the record on show
    {{490, 330, 520, 360}, kDarkGrey, 1},  // left arrow button
    {{540, 330, 570, 360}, kDarkGrey, 1},  // right arrow button
    {{480, 150, 490, 220}, kDarkGrey, 1},  // bars beside the counters
    {{480, 230, 490, 300}, kDarkGrey, 1},
}};

// After the record's rows: the file frame and what lies in it, the key bar.
constexpr std::array<Panel, 6> kFilePanels = {{
    {{22, 100, 140, 400}, kDarkGrey, 1},  // file frame
    {{25, 190, 135, 220}, kDarkGrey, 1},  // ornament
    {{25, 230, 135, 260}, kRed, 0},       // "Dosya Adi"
    {{25, 270, 135, 300}, kBlack, 0},     // file name
    {{25, 310, 135, 340}, kDarkGrey, 1},  // ornament
    {{25, 410, 610, 440}, kDarkGrey, 1},  // key bar
}};

constexpr std::array<Text, 9> kCaptions = {{{170, 165, "Ad"},
                                            {170, 205, "Soyad"},
                                            {170, 245, "Ogr No"},
                                            {170, 285, "Vize 1"},
                                            {170, 325, "Vize 2"},
                                            {170, 365, "Vize 3"},
                                            {40, 245, "Dosya Adi"},
                                            {495, 165, "Bulunan"},
                                            {495, 245, "Su Anda"}}};

constexpr std::array<Rect, 7> kValueBoxes = {{{250, 150, 430, 180},
                                              {250, 190, 430, 220},
                                              {250, 270, 350, 300},
                                              {250, 310, 350, 340},
                                              {250, 350, 350, 380},
                                              {250, 230, 430, 260},
                                              {490, 270, 570, 300}}};

constexpr Rect kLeftArrow = {490, 330, 520, 360};
constexpr Rect kRightArrow = {540, 330, 570, 360};

// The entry dialog: shadow, body, the key's frame, label and field, the
// title bar.
constexpr std::array<Panel, 6> kDialog = {{
    {{120, 120, 520, 270}, kDarkGrey, 1},
    {{100, 100, 500, 250}, kDarkGrey, 1},
    {{200, 160, 400, 200}, kDarkGrey, 1},
    {{130, 165, 200, 195}, kRed, 0},
    {{210, 165, 390, 195}, kBlack, 0},
    {{110, 120, 490, 150}, kRed, 0},
}};
constexpr Panel kNoMatch = {{100, 100, 400, 200}, kRed, 1};

// The entry dialog with the kind's title and label.
void draw_dialog(const SearchKind& kind) {
  panels(kDialog);
  bgi::setcolor(kWhite);
  write(kind.title);
  write(kind.label);
}

// The numbers of the records whose field equals the key, in file order;
// as many as there are.
std::vector<std::int16_t> matches(const SearchKind& kind, const char* key) {
  ks = records_in_class();
  std::vector<std::int16_t> found;
  scan_records(ls, ks, [&](std::int32_t i) {
    if (dos::stricmp(kind.field(ogrenci), key) == 0) found.push_back(static_cast<std::int16_t>(i));
    return false;
  });
  return found;
}

Next no_match() {
  sil();
  panel(kNoMatch);
  bgi::setcolor(kWhite);
  write(120, 140, "Aradiginiz Kayit Bulunamdi");
  any_key();
  sil();
  ls.close();
  return back_to_menu(BarEntry::kStudent);
}

// The match on show: its record and its number.
void show(std::int16_t record, int aktif) {
  read_record(ls, record);
  write_record_values(260, kYellow);
  write_number(500, 285, aktif);
  speech::table_row(aktif - 1,
                    {ogrenci.ad, ogrenci.soyad, ogrenci.ogrno, number_text(ogrenci.nnot1),
                     number_text(ogrenci.nnot2), number_text(ogrenci.nnot3)});
}

// One step through the matches (+1 right, -1 left), staying at the ends;
// the arrow of the direction lit.
void step(const std::vector<std::int16_t>& sir, int& bellek, int delta) {
  temiz();
  panel(kLeftArrow, delta < 0 ? kBlue : kDarkGrey, 1);
  panel(kRightArrow, delta > 0 ? kBlue : kDarkGrey, 1);
  yaznow();
  const int last = static_cast<int>(sir.size()) - 1;
  bellek += delta;
  if (bellek > last) bellek = last;
  if (bellek < 0) bellek = 0;
  show(sir[static_cast<std::size_t>(bellek)], bellek + 1);
  if (bellek == last && delta > 0) speech::result("bulunanların sonu");
  if (bellek == 0 && delta < 0) speech::result("bulunanların başı");
}

// The result screen and its keys: arrows (or M and K) move, Space searches
// again, Esc ends.
Next results(const std::vector<std::int16_t>& sir) {
  topluciz();
  // The matches are a table's rows for a listener: one at a time, with the
  // record's field names; the counters are said by the row's place.
  speech::table_begin("Bulunanlar", {"Ad", "Soyad", "Ogr No", "Vize 1", "Vize 2", "Vize 3"},
                      static_cast<int>(sir.size()), {150, 100, 450, 400});
  speech::mute({460, 100, 615, 400});
  bgi::setcolor(kYellow);
  write_number(500, 205, static_cast<int>(sir.size()));
  write(30, 285, dfr);
  int bellek = 0;
  temiz();
  show(sir[0], 1);
  for (;;) {
    const int tus = dos::getch();
    if (tus == dos::kRight) step(sir, bellek, +1);
    if (tus == dos::kLeft) step(sir, bellek, -1);
    if (tus == dos::kSpace) {
      sil();
      return {bul};
    }
    if (tus == dos::kEsc) {
      sil();
      ls.close();
      return back_to_menu(BarEntry::kStudent);
    }
  }
}

}  // namespace

Next adara() {
  sil();
  dos::chdir(kDataDir);
  if (!open_active_class()) hata2();
  sil();
  return {bul};
}

Next bul() {
  if (menu.search_kind < 1 || menu.search_kind > 3) return {};
  const SearchKind& kind = kKinds[static_cast<std::size_t>(menu.search_kind - 1)];
  draw_dialog(kind);
  char bulad[10] = {};
  speech::label_next_field(kind.label.text);
  if (kind.digits) {
    saykont1(bulad, 30, 12, 30, kind.last);
  } else {
    yazkont(bulad, 30, 12, 30, kind.last);
  }
  const std::vector<std::int16_t> sir = matches(kind, bulad);
  if (sir.empty()) return no_match();
  return results(sir);
}

int topluciz() {
  panels(kResultPanels);
  for (std::int16_t i = 0; i < 3; ++i) {
    const auto y = static_cast<std::int16_t>(150 + 40 * i);
    const auto y2 = static_cast<std::int16_t>(y + 30);
    panel({160, y, 240, y2}, kRed, 0);
    panel({250, y, 430, y2}, kBlack, 0);
  }
  for (std::int16_t i = 0; i < 3; ++i) {
    const auto y = static_cast<std::int16_t>(270 + 40 * i);
    const auto y2 = static_cast<std::int16_t>(y + 30);
    panel({160, y, 240, y2}, kRed, 0);
    panel({250, y, 350, y2}, kBlack, 0);
  }
  panels(kFilePanels);
  bgi::setcolor(kWhite);
  for (const Text& t : kCaptions) write(t);
  bgi::setcolor(kYellow);
  write(150, 425, " ESC Men\x81 ");
  write(300, 425, " BOSLUK Tekrar Arama ");
  yaznow();
  return 0;
}

int temiz() {
  for (const Rect& b : kValueBoxes) panel(b, kBlack, 0);
  return 0;
}

int yaznow() {
  bgi::setcolor(kYellow);
  write(500, 345, "\x11");
  write(550, 345, "\x10");
  return 0;
}

}  // namespace gb
