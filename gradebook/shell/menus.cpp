#include "gradebook/shell/menus.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "gradebook/classes/entries.h"
#include "gradebook/kit/colours.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/listing/entries.h"
#include "gradebook/records/entries.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/startup.h"
#include "gradebook/stats/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {

namespace {

constexpr std::int16_t kFirstTop = 55;
constexpr std::int16_t kEntryHeight = 30;

// What differs between the drop-down menus: every one is a frame with
// entries 30 pixels high from y 55 and a label in each.
struct MenuLayout {
  std::int16_t x1, y1, x2, y2;  // frame
  std::int16_t entry_x1, entry_x2;
  int count;
  std::int16_t label_x, label_dy;  // label at (label_x, entry top + label_dy)
  std::array<const char*, 4> labels;
};

constexpr MenuLayout kFile = {20,  45, 130, 150, 27,
                              125, 3,  35,  10,  {"Yeni Kayit", "Aktif Dosya", "Cikis"}};
constexpr MenuLayout kStudent = {120, 45, 215, 180, 127,
                                 210, 4,  135, 10,  {"Arama >>", "D\x81zeltme", "Silme", "Ekleme"}};
constexpr MenuLayout kSearch = {
    210, 45, 400, 150, 215,
    390, 3,  230, 10,  {"Ada G\x94re Arama", "Soyada G\x94re Arama", "Numaraya G\x94re Ara"}};
constexpr MenuLayout kListing = {215, 45, 430, 120, 222,
                                 425, 2,  230, 10,  {"Tek Tek Listeleme", "T\x81m Liste"}};
constexpr MenuLayout kGeneral = {
    335, 45, 555, 150, 342,
    550, 3,  350, 15,  {"1.Vize _ Istatistik", "2.Vize _ Istatistik", "Final  _ Istatistik"}};

std::int16_t top_of(int i) { return static_cast<std::int16_t>(kFirstTop + kEntryHeight * i); }
int index_of(std::int16_t top) { return (top - kFirstTop) / kEntryHeight; }

void entry(const MenuLayout& layout, int i, bool lit) {
  const std::int16_t top = top_of(i);
  buton(layout.entry_x1, top, layout.entry_x2, static_cast<std::int16_t>(top + kEntryHeight),
        lit ? kBlue : kRed, "", lit ? 0 : 1);
}

// A menu's labels as the narrator is told them, made once per menu.
const std::vector<std::string>& entry_names(const MenuLayout& layout) {
  static std::map<const MenuLayout*, std::vector<std::string>> names;
  auto [it, made] = names.try_emplace(&layout);
  if (made) it->second.assign(layout.labels.begin(), layout.labels.begin() + layout.count);
  return it->second;
}

int labels(const MenuLayout& layout) {
  if (speech::enabled()) speech::menu(entry_names(layout));
  bgi::setcolor(kWhite);
  for (int i = 0; i < layout.count; ++i)
    bgi::outtextxy(layout.label_x, top_of(i) + layout.label_dy, layout.labels[i]);
  return 0;
}

// The frame and every entry plain, no labels.
void frame(const MenuLayout& layout) {
  buton(layout.x1, layout.y1, layout.x2, layout.y2, kRed, "", 1);
  for (int i = 0; i < layout.count; ++i) entry(layout, i, false);
}

// Opens a menu over the present screen with its first entry highlighted.
void open(const MenuLayout& layout) {
  frame(layout);
  entry(layout, 0, true);
  labels(layout);
}

// Moves the highlight: the new entry, then the old one, then the labels.
// Returns the new entry's top.
std::int16_t move(const MenuLayout& layout, int from, int to) {
  entry(layout, to, true);
  entry(layout, from, false);
  labels(layout);
  return top_of(to);
}

// The same for a menu whose highlight is named by a top and a bottom y.
void move(const MenuLayout& layout, int from, int to, std::int16_t& top, std::int16_t& bottom) {
  top = move(layout, from, to);
  bottom = static_cast<std::int16_t>(top + kEntryHeight);
}

int next(const MenuLayout& layout, int i) { return (i + 1) % layout.count; }
int previous(const MenuLayout& layout, int i) { return (i + layout.count - 1) % layout.count; }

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
  move(kStudent, from, 0, menu.student_top, menu.student_bottom);
  search_submenu();
  yaz3();
}

// Student: leaving entry 1 removes the submenu: the whole menu drawn anew.
Next redraw_student(int i) {
  menu.student_top = top_of(i);
  menu.student_bottom = static_cast<std::int16_t>(menu.student_top + kEntryHeight);
  sil();
  return {ciz};
}

// What Enter on entry i of each menu starts.
Next file_entry(int i) {
  if (i == 0) return {dosyaac};
  if (i == 1) {
    sil();
    return {aktif};
  }
  shut_down();
}

Next search_entry(int i) {
  sil();
  menu.search_kind = static_cast<std::int16_t>(i + 1);
  return {adara};
}

Next listing_entry(int i) {
  sil();
  ls = dos::fopen(dnr, "r");
  if (!ls) hata2();
  sil();
  if (i == 0) return {goster};
  return full_list_from_menu();
}

Next general_entry(int i) {
  acikla();
  menu.exam = static_cast<std::int16_t>(i + 1);
  return {cizist};
}

// Esc in the Search submenu (and Left): the Student menu again with
// "Düzeltme" highlighted.
Next leave_search() { return redraw_student(1); }

// Esc in the Listing menu makes its bar entry current.
Next leave_listing_menu() {
  set_bar_entry(BarEntry::kListing);
  return to_main_menu();
}

// A menu whose keys are Down and Up (the highlight moves, wrapping), Enter
// and Esc: every menu but Student.
struct MenuLoop {
  const MenuLayout& layout;
  std::int16_t MenuState::*top;
  std::int16_t MenuState::*bottom;  // nullptr: the menu keeps no bottom (Search)
  bool left_leaves;                 // Left acts as Esc
  Next (*enter)(int i);
  Next (*leave)();
};

// Each: the layout, the highlight's top and bottom, whether Left leaves, Enter, Esc.
constexpr MenuLoop kFileLoop = {
    kFile, &MenuState::file_top, &MenuState::file_bottom, false, file_entry, to_main_menu,
};
constexpr MenuLoop kSearchLoop = {
    kSearch, &MenuState::search_top, nullptr, true, search_entry, leave_search,
};
constexpr MenuLoop kListingLoop = {
    kListing, &MenuState::listing_top, &MenuState::listing_bottom,
    false,    listing_entry,           leave_listing_menu,
};
constexpr MenuLoop kGeneralLoop = {
    kGeneral, &MenuState::general_top, &MenuState::general_bottom,
    false,    general_entry,           to_main_menu,
};

Next run_menu(const MenuLoop& loop) {
  for (;;) {
    const int i = index_of(menu.*loop.top);
    const int key = menu_key();
    if (key == dos::kDown || key == dos::kUp) {
      const int to = key == dos::kDown ? next(loop.layout, i) : previous(loop.layout, i);
      menu.*loop.top = move(loop.layout, i, to);
      if (loop.bottom != nullptr)
        menu.*loop.bottom = static_cast<std::int16_t>(menu.*loop.top + kEntryHeight);
    } else if (key == dos::kEnter) {
      return loop.enter(i);
    } else if (key == dos::kEsc || (key == dos::kLeft && loop.left_leaves)) {
      return loop.leave();
    }
  }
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
      menu.student_top = kFirstTop;
      return {ciz};
    case 215:
      menu.listing_top = kFirstTop;
      menu.listing_bottom = 85;
      open(kListing);
      return {kontrol4};
    case 335:
      menu.general_top = kFirstTop;
      menu.general_bottom = 85;
      open(kGeneral);
      return {kontgen};
    default:
      menu.file_top = kFirstTop;
      open(kFile);
      return {kontrol1};
  }
}

Next ciz() {
  frame(kStudent);
  entry(kStudent, index_of(menu.student_top), true);
  if (menu.student_top == kFirstTop) search_submenu();
  yaz3();
  return {kontrol2};
}

Next kontrol1() { return run_menu(kFileLoop); }
Next kontrol3() { return run_menu(kSearchLoop); }
Next kontrol4() { return run_menu(kListingLoop); }
Next kontgen() { return run_menu(kGeneralLoop); }

Next full_list_from_menu() {
  // The full list is the one screen that may hand control back here.
  const ListEnd end = cizbas();
  if (!end.to_listing_menu) return end.next;
  any_key();
  return {kontrol};
}

Next kontrol2() {
  for (;;) {
    const int i = index_of(menu.student_top);
    switch (menu_key()) {
      case dos::kDown:
        if (i == 0) return redraw_student(1);
        if (i == 3) {
          back_to_search_entry(3);
        } else {
          move(kStudent, i, i + 1, menu.student_top, menu.student_bottom);
        }
        break;
      case dos::kUp:
        if (i == 0) return redraw_student(3);
        if (i == 1) {
          back_to_search_entry(1);
        } else {
          move(kStudent, i, i - 1, menu.student_top, menu.student_bottom);
        }
        break;
      case dos::kRight:
        if (i == 0) {
          menu.search_top = kFirstTop;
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

}  // namespace gb
