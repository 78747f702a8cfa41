// The bevelled panel every frame, menu entry, button and box is made of, the
// work area, and the two message boxes.
#pragma once

#include <cstdint>

#include "gradebook/kit/draw.h"

namespace gb {

// Outline in dark grey, a face of colour renk inset by 4 pixels and a bevel
// 2 pixels in: tip 1 raised, tip 0 pressed. Leaves colour 0 and the default
// font (size 0 for tip 1, size 1 for tip 0) current; screens rely on that.
int buton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t renk,
          const char* yazi, std::int16_t tip);

// The zones of the screen under every operation: the menu bar, the work
// area, the side strips and the bottom bar with the function-key hints.
inline constexpr Rect kMenuBarZone = {0, 0, 639, 45};
inline constexpr Rect kWorkArea = {16, 45, 623, 450};
inline constexpr Rect kLeftStrip = {0, 42, 15, 453};
inline constexpr Rect kRightStrip = {624, 42, 639, 453};
inline constexpr Rect kBottomBar = {0, 450, 639, 475};

// Repaints the work area (16,45)-(623,450): whatever a screen drew in it is gone.
int sil();

// "The class file cannot be opened" and "the class file cannot be created":
// the box, one key, the work area repainted, then the main menu loop
// (throws ToMainMenu). An extended key leaves its scan code for that loop.
[[noreturn]] void hata2();
[[noreturn]] void hata1();

// The records of the open class file ls, as the screens count them
// (count16). A length that cannot be read shows hata2, as a class file that
// cannot be opened does: a class is never shown empty for a failed call.
std::int16_t records_in_class();

// "The record could not be written" (disk full or a read-only file), in the
// style of hata1: the box (80,80)-(550,180), one key, the work area
// repainted, then the main menu loop. The old program lost such a record
// without a word; the operation that shows this has left the file as it was.
// In a window that only reads (another holds drive C), and for a file that
// an interrupted change keeps unchanged until a start finishes it
// (dos::keep_unchanged), a line on stderr and the narration say so.
[[noreturn]] void show_write_failure();

}  // namespace gb
