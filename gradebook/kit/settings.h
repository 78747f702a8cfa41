// What the command line sets for the screens.
#pragma once

#include <string>

namespace gb {

// The contact line (--contact): upright on the About screen and on the add
// form, across the bottom bar of the delete screen.
extern std::string contact;

}  // namespace gb
