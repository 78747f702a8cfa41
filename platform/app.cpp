/*
 * Takes a program from its command line to its exit status, starting the platform on an SDL back
 * end around the body only when nothing earlier ends the run.
 */
#include "platform/app.h"

#include <iostream>

#include "platform/options.h"
#include "platform/sdl_backend.h"

namespace platform {

int run_program(int argc, char** argv, const ProgramInfo& info, const std::function<int()>& body) {
  CommandLine line = parse_command_line(argc, argv, info, Environment::from_process());
  std::cout << line.out;
  std::cerr << line.err;
  if (!line.run) return line.status;
  if (info.command) {
    // Any status, 0 included, ends the run here; an empty result lets it go on.
    if (const auto status = info.command(line.settings)) return *status;
  }

  // Declared outside the try so that it outlives start() and still exists for body() and stop().
  SdlBackend backend({line.settings.scale, line.settings.screenshots, info.name});
  try {
    start(backend, line.settings);
  } catch (const gfx::FontError& e) {
    std::cerr << info.name << ": " << e.what() << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    // Drive C's folder could not be made.
    std::cerr << info.name << ": " << e.what() << "\n";
    return 1;
  }
  const int status = body();
  stop();
  return status;
}

}  // namespace platform
