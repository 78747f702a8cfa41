// The one loop that runs the screens.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

// Runs first, then whatever each screen hands control to, for ever; an
// empty Next is the main menu loop, so the screens below the shell can hand
// control to it without naming it. An operation abandoned by ToMainMenu
// continues in the main menu loop, and that loop always starts with every
// file closed (an abandoned operation never closes its own). Ends only by an
// exception: Shutdown, or whatever the platform throws (a test script
// running out).
[[noreturn]] void run_screens(Screen first);

}  // namespace gb
