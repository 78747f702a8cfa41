#include "gradebook/shell/menus.h"

#include <array>

#include "gradebook/kit/panel.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/operations.h"
#include "gradebook/shell/startup.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"

namespace gb {

std::int16_t m = 55, n = 80;
std::int16_t s = 55, d = 80;
std::int16_t k = 55;
std::int16_t q = 55, w = 85;
std::int16_t tr = 55, tp = 85;
std::int16_t dal = 0;
std::int16_t tut = 0;

namespace {

constexpr std::int16_t kFirstTop = 55;
constexpr std::int16_t kEntryHeight = 30;

// What differs between the drop-down menus: every one is a frame with
// entries 30 pixels high from y 55 and a label in each.
struct Menu {
  std::int16_t x1, y1, x2, y2;  // frame
  std::int16_t entry_x1, entry_x2;
  int count;
  std::int16_t label_x, label_dy;  // label at (label_x, entry top + label_dy)
  std::array<const char*, 4> labels;
};

constexpr Menu kFile = {20,  45, 130, 150, 27,
                        125, 3,  35,  10,  {"Yeni Kayit", "Aktif Dosya", "Cikis"}};
constexpr Menu kStudent = {120, 45, 215, 180, 127,
                           210, 4,  135, 10,  {"Arama >>", "D\x81zeltme", "Silme", "Ekleme"}};
constexpr Menu kSearch = {
    210, 45, 400, 150, 215,
    390, 3,  230, 10,  {"Ada G\x94re Arama", "Soyada G\x94re Arama", "Numaraya G\x94re Ara"}};
constexpr Menu kListing = {215, 45, 430, 120, 222,
                           425, 2,  230, 10,  {"Tek Tek Listeleme", "T\x81m Liste"}};
constexpr Menu kGeneral = {
    335, 45, 555, 150, 342,
    550, 3,  350, 15,  {"1.Vize _ Istatistik", "2.Vize _ Istatistik", "Final  _ Istatistik"}};

std::int16_t top_of(int i) { return static_cast<std::int16_t>(kFirstTop + kEntryHeight * i); }
int index_of(std::int16_t top) { return (top - kFirstTop) / kEntryHeight; }

void entry(const Menu& menu, int i, bool lit) {
  const std::int16_t top = top_of(i);
  buton(menu.entry_x1, top, menu.entry_x2, static_cast<std::int16_t>(top + kEntryHeight),
        lit ? 1 : 4, "", lit ? 0 : 1);
}

int labels(const Menu& menu) {
  bgi::setcolor(15);
  for (int i = 0; i < menu.count; ++i)
    bgi::outtextxy(menu.label_x, top_of(i) + menu.label_dy, menu.labels[i]);
  return 0;
}

// The frame and every entry plain, no labels.
void frame(const Menu& menu) {
  buton(menu.x1, menu.y1, menu.x2, menu.y2, 4, "", 1);
  for (int i = 0; i < menu.count; ++i) entry(menu, i, false);
}

// Opens a menu over the present screen with its first entry highlighted.
void open(const Menu& menu) {
  frame(menu);
  entry(menu, 0, true);
  labels(menu);
}

// Moves the highlight: the new entry, then the old one, then the labels.
// Returns the new entry's top.
std::int16_t move(const Menu& menu, int from, int to) {
  entry(menu, to, true);
  entry(menu, from, false);
  labels(menu);
  return top_of(to);
}

// The same for a menu whose highlight is named by a top and a bottom y.
void move(const Menu& menu, int from, int to, std::int16_t& top, std::int16_t& bottom) {
  top = move(menu, from, to);
  bottom = static_cast<std::int16_t>(top + kEntryHeight);
}

int next(const Menu& menu, int i) { return (i + 1) % menu.count; }
int previous(const Menu& menu, int i) { return (i + menu.count - 1) % menu.count; }

// A menu key: the zero byte of an extended key is skipped and its scan code
// taken as a key of its own, so "H", "P", "K", "M" act as the arrows.
int menu_key() {
  int tus = dos::getch();
  while (tus == 0) tus = dos::getch();
  return tus;
}

void search_submenu() {
  frame(kSearch);
  labels(kSearch);
}

Next to_main_menu() {
  sil();
  return {kontrol};
}

// Student: entry 1 highlighted from entry 4 or 2, with the submenu beside it.
void back_to_search_entry(int from) {
  move(kStudent, from, 0, s, d);
  search_submenu();
  yaz3();
}

// Student: leaving entry 1 removes the submenu: the whole menu drawn anew.
Next redraw_student(int i) {
  s = top_of(i);
  d = static_cast<std::int16_t>(s + kEntryHeight);
  sil();
  return {ciz};
}

}  // namespace

int yaz2() { return labels(kFile); }
int yaz3() { return labels(kStudent); }
int yaz4() { return labels(kSearch); }
int yaz5() { return labels(kListing); }
int yazgen() { return labels(kGeneral); }

Next open_menu(std::int16_t bar_x) {
  switch (bar_x) {
    case 120:
      s = kFirstTop;
      return {ciz};
    case 215:
      q = kFirstTop;
      w = 85;
      open(kListing);
      return {kontrol4};
    case 335:
      tr = kFirstTop;
      tp = 85;
      open(kGeneral);
      return {kontgen};
    default:
      m = kFirstTop;
      open(kFile);
      return {kontrol1};
  }
}

Next ciz() {
  frame(kStudent);
  entry(kStudent, index_of(s), true);
  if (s == kFirstTop) search_submenu();
  yaz3();
  return {kontrol2};
}

Next kontrol1() {
  for (;;) {
    const int i = index_of(m);
    switch (menu_key()) {
      case dos::kDown:
        move(kFile, i, next(kFile, i), m, n);
        break;
      case dos::kUp:
        move(kFile, i, previous(kFile, i), m, n);
        break;
      case dos::kEnter:
        if (i == 0) return {dosyaac};
        if (i == 1) {
          sil();
          return {aktif};
        }
        kapanis();
      case dos::kEsc:
        return to_main_menu();
      default:
        break;
    }
  }
}

Next kontrol2() {
  for (;;) {
    const int i = index_of(s);
    switch (menu_key()) {
      case dos::kDown:
        if (i == 0) return redraw_student(1);
        if (i == 3) {
          back_to_search_entry(3);
        } else {
          move(kStudent, i, i + 1, s, d);
        }
        break;
      case dos::kUp:
        if (i == 0) return redraw_student(3);
        if (i == 1) {
          back_to_search_entry(1);
        } else {
          move(kStudent, i, i - 1, s, d);
        }
        break;
      case dos::kRight:
        if (i == 0) {
          k = kFirstTop;
          entry(kSearch, 0, true);
          yaz4();
          return {kontrol3};
        }
        break;
      case dos::kEnter:  // "Arama >>" starts nothing: only Right enters the submenu
        if (i == 1) return {onceduzelt};
        if (i == 2) return {once};
        if (i == 3) return {sorkayit};
        break;
      case dos::kEsc:
        return to_main_menu();
      default:
        break;
    }
  }
}

Next kontrol3() {
  for (;;) {
    const int i = index_of(k);
    switch (menu_key()) {
      case dos::kDown:
        k = move(kSearch, i, next(kSearch, i));
        break;
      case dos::kUp:
        k = move(kSearch, i, previous(kSearch, i));
        break;
      case dos::kEnter:
        sil();
        dal = static_cast<std::int16_t>(i + 1);
        return {adara};
      case dos::kEsc:
      case dos::kLeft:
        return redraw_student(1);
      default:
        break;
    }
  }
}

Next kontrol4() {
  for (;;) {
    const int i = index_of(q);
    switch (menu_key()) {
      case dos::kDown:
      case dos::kUp:
        move(kListing, i, 1 - i, q, w);
        break;
      case dos::kEnter: {
        sil();
        ls = dos::fopen(dnr, "r");
        if (!ls) hata2();
        sil();
        if (i == 0) return {goster};
        // The full list is the one screen that may hand control back here.
        const Next after = cizbas();
        if (after.screen != nullptr) return after;
        dos::getch();
        return {kontrol};
      }
      case dos::kEsc:
        r = 215;
        return to_main_menu();
      default:
        break;
    }
  }
}

Next kontgen() {
  for (;;) {
    const int i = index_of(tr);
    switch (menu_key()) {
      case dos::kDown:
        move(kGeneral, i, next(kGeneral, i), tr, tp);
        break;
      case dos::kUp:
        move(kGeneral, i, previous(kGeneral, i), tr, tp);
        break;
      case dos::kEnter:
        acikla();
        tut = static_cast<std::int16_t>(i + 1);
        return {cizist};
      case dos::kEsc:
        return to_main_menu();
      default:
        break;
    }
  }
}

}  // namespace gb
