// What the two Listing screens share: panels and texts as their tables give
// them and the notice for a class without records.
#pragma once

#include <cstdint>

#include "gradebook/kit/draw.h"

namespace gb::listing {

// "Dosyada Kayit Bulunmuyor!" on a red panel over what is on the screen,
// behind it a black panel when `backed`; then one key.
void empty_class_notice(bool backed);

}  // namespace gb::listing
