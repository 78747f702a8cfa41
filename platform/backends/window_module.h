// The desktop's back ends as a module of their own (libvelkora_window.so),
// loaded only when a program opens its window: the SDL back end and the
// speech-dispatcher sink. SDL brings some fifty libraries (X11, Wayland,
// PulseAudio, ...) and speech-dispatcher's client GLib and PCRE, whose
// loading is most of a program's start: the tasks that open no window
// (--import, --export, --help) would pay for them on every run.
#pragma once

#include <string>

#include "platform/backends/backend.h"
#include "platform/backends/sdl_backend.h"
#include "platform/picture/narrator.h"

namespace platform {

// The module's entries: a new back end, and a sink for the
// speech-dispatcher that answers (nullptr and the reason when none does),
// each owned by the caller.
using MakeWindowBackend = Backend* (*)(const SdlConfig& config);
using MakeSpeechSink = speech::Sink* (*)(const std::string& client, std::string& reason);
inline constexpr char kMakeWindowBackend[] = "velkora_make_window_backend";
inline constexpr char kMakeSpeechSink[] = "velkora_make_speech_sink";
inline constexpr char kWindowModule[] = "libvelkora_window.so";

}  // namespace platform
