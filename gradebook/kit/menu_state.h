// Where the menus stand: the highlighted entry of the menu bar and of each
// drop-down menu, and what a menu hands to the operation it starts. The
// shell's menus move them; the operations read the search kind and the
// exam, and make their menu's bar entry current when they end, so that
// Enter in the main menu loop reopens the menu they came from.
#pragma once

#include <array>
#include <cstdint>

#include "gradebook/kit/flow.h"

namespace gb {

struct MenuState {
  // r, p: left and right x of the highlighted bar entry, the main menu
  // loop's current entry (20/115, 120/210, 215/330, 335/465, 470/620).
  std::int16_t bar_left = 20;
  std::int16_t bar_right = 115;
  // Top and bottom y of each drop-down menu's highlighted entry (the bottom
  // is the top + 30 after the first move; the start values are the old
  // program's).
  std::int16_t file_top = 55, file_bottom = 80;        // m, n: File (55, 85, 115)
  std::int16_t student_top = 55, student_bottom = 80;  // s, d: Student (55 ... 145)
  std::int16_t search_top = 55;                        // k: Search (55, 85, 115)
  std::int16_t listing_top = 55, listing_bottom = 85;  // q, w: Listing (55, 85)
  std::int16_t general_top = 55, general_bottom = 85;  // tr, tp: General information
  // dal: the search kind, 1 first name, 2 surname, 3 student number.
  std::int16_t search_kind = 0;
  // tut: the exam of the statistics, 1 first midterm, 2 second, 3 final.
  std::int16_t exam = 0;
};

extern MenuState menu;

// The entries of the menu bar, left to right.
enum class BarEntry { kFile, kStudent, kListing, kGeneral, kAbout };

struct BarSpan {
  std::int16_t left, right;
};
inline constexpr std::array<BarSpan, 5> kBarSpans = {{
    {20, 115},   // Dosya
    {120, 210},  // Ogrenci
    {215, 330},  // Listeleme
    {335, 465},  // Genel Bilgi
    {470, 620},  // Hakkinda
}};

// Makes entry the main menu loop's current entry (r and p).
void set_bar_entry(BarEntry entry);

// The same, then the main menu loop: the Next to return. The menu bar is
// not redrawn, and the work area stays as the caller left it.
Next back_to_menu(BarEntry entry);

}  // namespace gb
