#include "platform/backends/window_module.h"

#include <type_traits>

// Found by name with dlsym, so not mangled.
extern "C" platform::Backend* velkora_make_window_backend(const platform::SdlConfig& config) {
  return new platform::SdlBackend(config);
}

// The entry point has the type the loader casts it to.
static_assert(std::is_same_v<decltype(&velkora_make_window_backend), platform::MakeWindowBackend>);
