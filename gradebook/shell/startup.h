// Start-up and shutdown.
#pragma once

namespace gb {

// The whole program on a started runtime: the data directory, the display,
// the title and opening screens, the menu bar and the screens from then on,
// until the shutdown sequence. Returns the exit status (0; 1 when the
// display cannot be opened, 2 when the contact line is too long for the
// screens, each said on stderr before anything is shown). Closing the window ends the
// program like the shutdown sequence's end, with status 0 and every file
// closed.
int run_gradebook();

// Opens the display, draws the title screen, runs the opening screens and
// hands control to the menu bar.
[[noreturn]] void graphicac();

// The shutdown sequence: the screen dark grey, the About drawing, half a
// second, then the end with status 0 (throws Shutdown).
[[noreturn]] void shut_down();

// Every menu and animation variable back to its start value.
void reset_shell_state();

}  // namespace gb
