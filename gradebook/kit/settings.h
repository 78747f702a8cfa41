// What the command line sets for the screens.
#pragma once

#include <string>

namespace gb {

// The contact line (--contact): upright on the About screen and on the add
// form, across the bottom bar of the delete screen.
extern std::string contact;

// --high-contrast ("1"): every text and the chart's lines in colours that
// stand out for low vision (gradebook/kit/contrast.h); off, every screen is
// as it always was.
extern std::string high_contrast;
bool in_high_contrast();

}  // namespace gb
