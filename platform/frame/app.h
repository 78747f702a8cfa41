// Start-up shared by both programs: the command line, the SDL back end, the
// runtime, and the messages for what can stop a start.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/settings.h"

namespace platform {

struct ExtraOption {
  std::string name;      // "--contact"
  std::string argument;  // "TEXT"
  std::string help;
  std::string* value;  // receives the argument; with no argument (a flag), "1"
};

struct ProgramInfo {
  std::string name;     // "gradebook", also the window title
  std::string summary;  // one line for --help
  std::vector<ExtraOption> extra;
  // Runs after the command line is read and before any window opens; a
  // status ends the program there (a task done without the screen).
  std::function<std::optional<int>(const Settings&)> command = nullptr;
  // The window's title, holding the name people know it by and name; empty:
  // name alone.
  std::string title = {};
  // Why a file the program is asked to write (--narration FILE) may not be
  // written, asked once drive C is bound; nothing when it may. Unset: any.
  std::function<std::optional<std::string>(const std::string&)> refuse_file = nullptr;
  // Lines of --help after the keys every program has.
  std::string keys = {};
};

// Parses the command line (--help, --version, --scale N, --drive-c DIR,
// --screenshots DIR, --console-fonts DIR, --hershey-fonts DIR and the extra
// options), starts the runtime on the SDL back end and runs body; returns the
// exit status. A mistake on the command line prints the usage and gives
// status 2; fonts that cannot be loaded print a message naming the file and
// package and give status 1.
int run_program(int argc, char** argv, const ProgramInfo& info, const std::function<int()>& body);

}  // namespace platform
