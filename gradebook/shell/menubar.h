// The menu bar, the bottom bar with the function-key hints, and the main
// menu loop that owns the keyboard whenever no menu or operation runs. The
// highlighted entry, the loop's current entry, is menu.bar_left and
// menu.bar_right (r and p, gradebook/kit/menu_state.h).
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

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
