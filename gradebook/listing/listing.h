// What the two Listing screens share: panels and texts as their tables give
// them, the notice for a class without records and the way back to the main
// menu loop.
#pragma once

#include <cstdint>

#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"

namespace gb::listing {

// "Dosyada Kayit Bulunmuyor!" on a red panel over what is on the screen,
// behind it a black panel when `backed`; then one key.
void empty_class_notice(bool backed);

// Closes the class file, repaints the work area and hands control to the
// main menu loop with the Listing entry current.
Next leave_listing();

}  // namespace gb::listing
