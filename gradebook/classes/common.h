// What the File menu's screens share: the way back to the main menu loop
// with the File entry current. (Panels, texts and the mark of an entry
// field come from the kit.)
#pragma once

#include <cstdint>

#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"

namespace gb::classes {

// Repaints the work area and hands control to the main menu loop with the
// File entry current (r = 20, p = 115), so that Enter reopens the File menu.
Next to_file_entry();

}  // namespace gb::classes
