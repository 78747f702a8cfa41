/*
 * Keeps the screen settings; any non-empty high_contrast, even "0", counts as on.
 */
#include "gradebook/kit/settings.h"

namespace gb {

std::string contact = "orvek@velkora.com.tr";
std::string high_contrast;

bool in_high_contrast() { return !high_contrast.empty(); }

}  // namespace gb
