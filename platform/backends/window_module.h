// The SDL back end as a module of its own (libvelkora_window.so), loaded
// only when a program opens its window. SDL brings some fifty libraries
// (X11, Wayland, PulseAudio, ...) whose loading is most of a program's
// start: the tasks that open no window (--import, --export, --help) would
// pay for them on every run.
#pragma once

#include "platform/backends/backend.h"
#include "platform/backends/sdl_backend.h"

namespace platform {

// The module's one entry: a new back end the caller owns.
using MakeWindowBackend = Backend* (*)(const SdlConfig& config);
inline constexpr char kMakeWindowBackend[] = "velkora_make_window_backend";
inline constexpr char kWindowModule[] = "libvelkora_window.so";

}  // namespace platform
