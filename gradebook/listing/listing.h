// What the two Listing screens share: panels and texts as their tables give
// them, the notice for a class without records and the way back to the main
// menu loop.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"

namespace gb::listing {

struct Rect {
  std::int16_t x1, y1, x2, y2;
};

struct Label {
  std::int16_t x, y;
  const char* text;
};

// buton with an empty caption.
void panel(const Rect& r, std::int16_t renk, std::int16_t tip);

// value as "%d" at (x, y) in the current colour.
void number_at(int x, int y, int value);

// "Dosyada Kayit Bulunmuyor!" on a red panel over what is on the screen,
// behind it a black panel when `backed`; then one key.
void empty_class_notice(bool backed);

// Closes the class file, repaints the work area and hands control to the
// main menu loop with the Listing entry current.
Next leave_listing();

}  // namespace gb::listing
