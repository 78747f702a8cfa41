// When a test fails while the platform runtime runs, its screen is saved as
// <suite>.<test>.png in $VELKORA_TEST_OUTPUT (the build's test-output folder
// under ctest), at the first failing check, so the picture shows what the
// check saw. Every test program installs this by itself.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// $VELKORA_TEST_OUTPUT, or a folder in the system's temporary folder; made
// when missing.
std::filesystem::path output_dir();

// Saves the running program's screen as output_dir()/name.png; returns the
// path, or an empty path when no runtime runs or the file cannot be written.
std::filesystem::path dump_screen(const std::string& name);

}  // namespace testsupport
