// What the command line sets for the screens.
#pragma once

#include <string>

namespace gb {

// The contact line (--contact): upright on the About screen and on the add
// form, across the bottom bar of the delete screen.
extern std::string contact;

// --high-contrast ("1"): the chart's axes and the grade warning in colours
// that stand out for low vision; off, every screen is as it always was.
extern std::string high_contrast;
bool in_high_contrast();

// The colour to draw with: `usual`, or `contrasting` in high contrast.
int contrast_colour(int usual, int contrasting);

}  // namespace gb
