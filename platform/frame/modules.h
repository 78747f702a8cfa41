// The programs' modules (shared objects loaded with dlopen at their first
// use, so that a task which never needs them never loads their libraries):
// where one is found, and opening it. Desktop builds only.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The module `file`: beside the program (the build folder, or a copy of the
// program with its modules), where an install puts it relative to the
// program's folder, or in the install's own folder.
std::filesystem::path module_path(const std::string& file);

// The module `file` opened, its symbols kept to itself; nullptr and the
// loader's reason when it cannot be.
void* open_module(const std::string& file, std::string& reason);

}  // namespace platform
