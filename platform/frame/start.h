// A program's start on a back end: the runtime bound to it and the DOS
// services set up for a new program (drive C mapped, the console's state
// reset). Kept above both, as the runtime lies below the DOS services.
#pragma once

#include "platform/frame/runtime.h"

namespace platform {

// Loads the fonts (throws gfx::FontError), binds the back end, maps drive C
// (creating its folder) and resets the console. The back end must outlive
// the runtime; platform::stop ends it.
void start(Backend& backend, const Settings& settings);

}  // namespace platform
