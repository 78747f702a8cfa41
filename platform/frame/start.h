// A program's start on a back end: the runtime bound to it and the DOS
// services set up for a new program (drive C mapped, the console's state
// reset). Kept above both, as the runtime lies below the DOS services.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/frame/runtime.h"

namespace platform {

// Loads the fonts (throws gfx::FontError), binds the back end, maps drive C
// (creating its folder) and resets the console. The back end must outlive
// the runtime; platform::stop ends it.
void start(Backend& backend, const Settings& settings);

// Why a folder cannot be made or used, in a line a person understands ("X
// is not a folder", naming the first part of the path that is a file), or
// nothing when it exists or can be created as far as can be seen.
std::optional<std::string> folder_problem(const std::filesystem::path& folder);

}  // namespace platform
