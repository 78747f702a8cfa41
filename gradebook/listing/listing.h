// What the two Listing screens share: panels and texts as their tables give
// them, the notice for a class without records and the way out.
#pragma once

#include <cstdint>

#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"

namespace gb::listing {

// "Dosyada Kayit Bulunmuyor!" on a red panel over what is on the screen,
// behind it a black panel when `backed`; then one key.
void empty_class_notice(bool backed);

// The notice, then the way out.
Next no_records(bool backed);

// The way out of both screens: the class file closed, the work area
// repainted, the main menu loop with the Listing entry current.
Next leave();

}  // namespace gb::listing
