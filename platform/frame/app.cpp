#include "platform/frame/app.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/dosfs.h"
#include "platform/frame/messages.h"
#include "platform/frame/options.h"
#include "platform/frame/speech.h"
#include "platform/frame/start.h"

#ifdef __EMSCRIPTEN__
#include "platform/backends/web_backend.h"
#else
#include <dlfcn.h>

#include <filesystem>

#include "platform/backends/window_module.h"
#include "platform/frame/modules.h"
#endif

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The page: drive C in the browser's storage under the folder the desktop
// uses ($HOME/.local/share/<program>), loaded before anything reads it; the
// fonts unpacked into the bundle.
// The page names the program by the title it is given ("gradebook ended")
// beside its own heading: the program's name alone, as the page's scripts
// expect; the desktop window's title with the Turkish name is not for it.
void prepare(Settings& settings, const ProgramInfo& info) {
  settings.title = info.name;
  WebBackend::mount_storage(settings.drive_c.parent_path());
  settings.fonts.font8x8.replace_extension();  // cp857-8x8.psf.gz unpacked: cp857-8x8.psf
  settings.fonts.font8x16.replace_extension();
}

std::unique_ptr<Backend> window_backend(const Settings&, const ProgramInfo&) {
  return std::make_unique<WebBackend>();
}

// main is suspended at the program's first wait, so its return would reach
// nobody: the status ends the program here, and the page shows the end.
int finish(int status) {
  WebBackend::end(status);
  std::exit(status);
}

// The page is always readable: its screen reader is the browser's own.
void add_speech(const Settings&, const ProgramInfo&,
                std::vector<std::unique_ptr<speech::Sink>>& sinks) {
  sinks.push_back(WebBackend::speech_sink());
}
#else
void prepare(Settings&, const ProgramInfo&) {}

// The module's entry `name`, the module loaded the first time (only from
// here, so the tasks that end before a window opens never load SDL nor
// speech-dispatcher's client). Never unloaded: its code runs until the
// program ends. Nothing, with the loader's reason, when it cannot be had.
void* module_entry(const char* name, std::string& reason) {
  static std::string opening;
  static void* const module = open_module(kWindowModule, opening);
  void* entry = module ? ::dlsym(module, name) : nullptr;
  if (!entry) reason = module ? ::dlerror() : opening;
  return entry;
}

std::unique_ptr<Backend> window_backend(const Settings& settings, const ProgramInfo& info) {
  std::string reason;
  const auto make = reinterpret_cast<MakeWindowBackend>(module_entry(kMakeWindowBackend, reason));
  if (!make) {
    std::cerr << info.name << ": cannot load the window: " << reason << "\n";
    return nullptr;
  }
  return std::unique_ptr<Backend>(
      make(SdlConfig{settings.scale, settings.screenshots, info.name, settings.integer_scale,
                     settings.fullscreen, settings.key_strip, settings.fonts}));
}

int finish(int status) { return status; }

// Without a speech-dispatcher the program goes on silent, as the desktop's
// screen reader would without one.
void add_speech(const Settings& settings, const ProgramInfo& info,
                std::vector<std::unique_ptr<speech::Sink>>& sinks) {
  if (!settings.speech) return;
  std::string reason;
  const auto make = reinterpret_cast<MakeSpeechSink>(module_entry(kMakeSpeechSink, reason));
  if (auto sink = std::unique_ptr<speech::Sink>(make ? make(info.name, reason) : nullptr)) {
    sinks.push_back(std::move(sink));
  } else {
    // One line: the client library's reasons run over several.
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    std::cerr << info.name << ": no speech: speech-dispatcher does not answer (" << reason << ")\n";
  }
}
#endif

// The sinks the settings ask for; speech stays off without one.
void start_speech(const Settings& settings, const ProgramInfo& info) {
  std::vector<std::unique_ptr<speech::Sink>> sinks;
  add_speech(settings, info, sinks);
  if (!settings.narration.empty()) sinks.push_back(narration_file(settings.narration.string()));
  if (!sinks.empty()) enable_speech(std::move(sinks));
}

// Why the narration file may not be written, asked of the program before
// any window opens (drive C bound for the question).
std::optional<std::string> refused_narration(const Settings& settings, const ProgramInfo& info) {
  if (settings.narration.empty() || !info.refuse_file) return std::nullopt;
  try {
    if (!settings.drive_c.empty()) dos::set_drive_c(settings.drive_c);
  } catch (const std::filesystem::filesystem_error&) {
    return std::nullopt;  // the start says why drive C cannot be had
  }
  return info.refuse_file(settings.narration.string());
}

}  // namespace

int run_program(int argc, char** argv, const ProgramInfo& info, const std::function<int()>& body) {
  start_messages("velkora");
  CommandLine line = parse_command_line(argc, argv, info, Environment::from_process(info.name));
  std::cout << line.out;
  std::cerr << line.err;
  if (!line.run) return finish(line.status);
  prepare(line.settings, info);
  if (auto problem = folder_problem(line.settings.drive_c)) {
    std::cerr << info.name << ": " << *problem << " (--drive-c " << line.settings.drive_c.string()
              << ")\n";
    return finish(1);
  }
  if (info.command) {
    if (const auto status = info.command(line.settings)) return finish(*status);
  }
  if (const auto refusal = refused_narration(line.settings, info)) {
    std::cerr << info.name << ": " << *refusal << "\n";
    return finish(1);
  }

  const std::unique_ptr<Backend> backend = window_backend(line.settings, info);
  if (!backend) return finish(1);
  try {
    start(*backend, line.settings);
    start_speech(line.settings, info);
  } catch (const gfx::FontError& e) {
    std::cerr << info.name << ": " << e.what() << "\n";
    return finish(1);
  } catch (const std::filesystem::filesystem_error& e) {
    // Drive C's folder could not be made (no permission, a full disk).
    std::cerr << info.name << ": the drive C folder " << e.path1().string()
              << " cannot be made: " << e.code().message() << "\n";
    return finish(1);
  } catch (const std::runtime_error& e) {  // the narration file cannot be written
    std::cerr << info.name << ": " << e.what() << "\n";
    return finish(1);
  }
  const int status = body();
  stop();
  return finish(status);
}

}  // namespace platform
