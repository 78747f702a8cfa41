/*
 * Finds a module's file by trying folders relative to the running program before the installed
 * one, and opens it with dlopen.
 */
#include "platform/frame/modules.h"

#include <dlfcn.h>

namespace platform {

std::filesystem::path module_path(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  for (const fs::path& place : {folder, folder / VELKORA_MODULE_DIR}) {
    if (!error && fs::exists(place / file, error)) return place / file;
  }
  return fs::path(VELKORA_MODULE_INSTALLED) / file;
}

void* open_module(const std::string& file, std::string& reason) {
  // RTLD_NOW makes a missing symbol fail here, with a reason, rather than at a later call.
  void* module = ::dlopen(module_path(file).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) reason = ::dlerror();
  return module;
}

}  // namespace platform
