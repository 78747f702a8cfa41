#include "platform/backends/window_module.h"

#include <type_traits>

#include "platform/backends/speechd_sink.h"

// Found by name with dlsym, so not mangled.
extern "C" platform::Backend* velkora_make_window_backend(const platform::SdlConfig& config) {
  return new platform::SdlBackend(config);
}

extern "C" speech::Sink* velkora_make_speech_sink(const std::string& client, std::string& reason) {
  return platform::speech_dispatcher(client, reason).release();
}

// The entry points have the types the loader casts them to.
static_assert(std::is_same_v<decltype(&velkora_make_window_backend), platform::MakeWindowBackend>);
static_assert(std::is_same_v<decltype(&velkora_make_speech_sink), platform::MakeSpeechSink>);
