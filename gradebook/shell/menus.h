// The drop-down menus: File, Student with its Search submenu, Listing and
// General information. Each loop moves a highlight with the arrow keys,
// starts an operation on Enter and leaves for the main menu loop on Esc.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"

namespace gb {

// Top (and bottom, top + 30) y of each menu's highlighted entry.
extern std::int16_t m, n;    // File: 55, 85, 115
extern std::int16_t s, d;    // Student: 55, 85, 115, 145
extern std::int16_t k;       // Search: 55, 85, 115
extern std::int16_t q, w;    // Listing: 55, 85
extern std::int16_t tr, tp;  // General information: 55, 85, 115

// Handed to the operations: the search kind (1 first name, 2 surname,
// 3 student number) and the exam of the statistics (1, 2, 3).
extern std::int16_t dal;
extern std::int16_t tut;

// Draws the menu of the bar entry whose left x is bar_x (20, 120, 215, 335)
// with its first entry highlighted and hands over to its loop.
Next open_menu(std::int16_t bar_x);

// The Student menu drawn as s says (with the Search submenu beside its first
// entry), then its loop.
Next ciz();

Next kontrol1();  // File
Next kontrol2();  // Student
Next kontrol3();  // Search
Next kontrol4();  // Listing
Next kontgen();   // General information

// The labels of each menu.
int yaz2();
int yaz3();
int yaz4();
int yaz5();
int yazgen();

}  // namespace gb
