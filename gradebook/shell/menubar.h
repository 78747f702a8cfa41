// The menu bar, the bottom bar with the function-key hints, and the main
// menu loop that owns the keyboard whenever no menu or operation runs.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"

namespace gb {

// The highlighted entry of the bar, the main loop's current entry: its left
// and right x (20/115, 120/210, 215/330, 335/465, 470/620). Operations set
// them before handing back, so that Enter reopens the menu they came from.
extern std::int16_t r;
extern std::int16_t p;

// Clears the screen, draws the work area, the bar, the strips and the bottom
// bar; then the main menu loop.
Next menuciz();

// The main menu loop.
Next kontrol();

// The bar with all five entries plain.
int cizmen();

// The five labels of the bar (the two names are the same drawing).
int yaz1();
int yineyaz();

}  // namespace gb
