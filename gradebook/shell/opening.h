// The title screen, the two animated opening screens and the About screen.
#pragma once

#include <cstdint>
#include <string>

namespace gb {

// The ball of the second opening screen: its centre and direction (0-3).
extern std::int16_t il, jl, ay;

// The contact line (gradebook/kit/settings.h) is drawn upright in the triplex font at size 4 from y
// 70 on the About screen (and from y 50 on the record forms) and at size 3 across the record
// display's bottom bar from x 200 to 570. The About screen leaves it the least room: it must end
// above the bottom bar at y 450, so it may be at most 380 pixels long. With the Debian triplex font
// any 11 characters fit (the widest, "m", is 34 pixels), and so do the
// default's 20 (378 pixels).
inline constexpr int kContactRoom = 380;

// Empty when the contact line fits, else one line saying why not. Measures
// with the runtime's fonts and leaves the default text style current.
std::string contact_misfit();

// The title "Velkora 2000" on a dark grey screen.
int yazistersen();

// Bouncing blocks paint the title screen until a key comes; the key is read.
// Every 2501 blocks the title is drawn anew and the block starts over.
int acilis();

// A bouncing ball pops the four letters as it crosses their row, until a key
// waits; that key is left for the main menu loop.
int acilis2();

// The letter check of the second screen.
int test();

// Bars, circles, the author, the contact line and the title, drawn over
// whatever the screen shows; leaves colour 3 current.
int hakkinda();

}  // namespace gb
