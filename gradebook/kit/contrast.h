// High contrast (--high-contrast): every text, and the chart's lines, in a
// colour that stands out from what it is drawn on by at least 4.5:1 (the
// WCAG ratio for text); off, every screen is drawn as it always was.
#pragma once

namespace gb {

// The contrast ratio of two palette colours, from 1 (the same) to 21
// (black and white), as WCAG works it out from their sRGB values.
double contrast_ratio(int a, int b);

// The colour to draw `colour` in on `face`: itself when high contrast is
// off or when it stands out by 4.5:1 already; else the first of its stand-ins
// that does (kStandIns in contrast.cpp).
int stand_out(int colour, int face);

// Hands stand_out to the painter for every text when high contrast is on,
// and takes it back when it is off. Called where the screens begin.
void apply_contrast();

// Whether a text's black shadow is drawn: not in high contrast, where a
// shadow is one more outline crowding every letter.
bool shadows_drawn();

}  // namespace gb
