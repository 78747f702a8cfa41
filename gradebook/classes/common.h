// What the File menu's screens share: panels given by a rectangle, the mark
// of an entry field, and the way back to the main menu loop with the File
// entry current. A namespace of their own keeps these plain names apart
// from the other screen families'.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"

namespace gb::classes {

struct Rect {
  std::int16_t x1, y1, x2, y2;
};

// A panel with an empty caption.
void panel(const Rect& box, std::int16_t renk, std::int16_t tip);

// The mark "_" in the first cell of a field, before the field reads.
void mark(std::int16_t column, std::int16_t row);

// Repaints the work area and hands control to the main menu loop with the
// File entry current (r = 20, p = 115), so that Enter reopens the File menu.
Next to_file_entry();

}  // namespace gb::classes
