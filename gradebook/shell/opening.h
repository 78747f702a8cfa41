// The title screen, the two animated opening screens and the About screen.
#pragma once

#include <cstdint>
#include <string>

namespace gb {

// The ball of the second opening screen: its centre and direction (0-3).
extern std::int16_t il, jl, ay;

// The About screen's contact line (--contact).
extern std::string contact;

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
