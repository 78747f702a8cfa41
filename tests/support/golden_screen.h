// Screens checked whole: the running program's screen against a reviewed
// picture, tests/screens/<name>.png (a 16-colour PNG in the palette's
// colours), pixel for pixel.
//
// On a mismatch the actual screen is written as <test output>/<name>.actual.png
// and the differences as <name>.diff.png (every differing pixel bright magenta
// over a dimmed copy of the reviewed picture), and the check fails naming how
// many pixels differ and where the first one is.
//
// With VELKORA_UPDATE_SCREENS=1 in the environment the check writes the
// screen as the reviewed picture instead (when it differs) and passes:
// scripts/update-screens runs the tests that way and lists what changed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/picture/bitmap.h"

namespace testsupport {

// The reviewed picture of a name ("gradebook/title": a folder per program).
std::filesystem::path golden_path(const std::string& name);

// The screen against the reviewed picture `name`.
::testing::AssertionResult screen_is(const std::string& name, const gfx::Bitmap& screen);
// The running program's screen.
::testing::AssertionResult screen_is(const std::string& name);

// The check against the picture at `golden`; `name` names the output files.
// (screen_is gives it the reviewed picture of the name.)
::testing::AssertionResult screen_matches(const std::filesystem::path& golden,
                                          const std::string& name, const gfx::Bitmap& screen);

// Writes a picture as a 4-bit PNG in the palette's colours.
bool save_indexed_png(const gfx::Bitmap& screen, const std::filesystem::path& path);

}  // namespace testsupport
