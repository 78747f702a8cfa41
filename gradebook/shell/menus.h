// The drop-down menus: File, Student with its Search submenu, Listing and
// General information. Each loop moves a highlight with the arrow keys,
// starts an operation on Enter and leaves for the main menu loop on Esc.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"

namespace gb {

// Each menu's highlighted entry, and the search kind and exam they hand to
// the operations, are in menu (gradebook/kit/menu_state.h).

// Draws the menu of the bar entry whose left x is bar_x (20, 120, 215, 335)
// with its first entry highlighted and hands over to its loop.
Next open_menu(std::int16_t bar_x);

// The Student menu drawn as menu.student_top says (with the Search submenu beside its first
// entry), then its loop.
Next ciz();

Next kontrol1();  // File
Next kontrol2();  // Student
Next kontrol3();  // Search
Next kontrol4();  // Listing
Next kontgen();   // General information

// The Listing menu's "Tüm Liste" with ls open: the full list, and when it
// hands control back here, one key, then the main menu loop.
Next full_list_from_menu();

// The labels of each menu.
int yaz2();
int yaz3();
int yaz4();
int yaz5();
int yazgen();

}  // namespace gb
