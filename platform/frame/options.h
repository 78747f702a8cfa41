// The command line of both programs, parsed into the runtime's settings.
// Pure: it prints nothing and reads no environment of its own, so every case
// can be tested.
#pragma once

#include <string>

#include "platform/frame/app.h"
#include "platform/frame/settings.h"

namespace platform {

// Where the default folders come from.
struct Environment {
  std::string xdg_data_home;   // $XDG_DATA_HOME, may be empty
  std::string home;            // $HOME
  std::string user_dirs = {};  // the text of user-dirs.dirs (the desktop's named folders), or ""
  // The drive C chosen last from the task list: the first line of
  // <config>/<program>/drive-c.conf, or "", and its second line: the folder
  // of drive C that stands at its top (Settings::drive_c_top), or "".
  std::string remembered_drive_c = {};
  std::string remembered_top = {};
  static Environment from_process(const std::string& program = "");
  // The folder of the program's settings: $XDG_CONFIG_HOME (when absolute)
  // or $HOME/.config, then the program's name.
  static std::filesystem::path config_folder(const std::string& program);
};

// The desktop's pictures folder: XDG_PICTURES_DIR of user-dirs.dirs when it
// names one other than the home folder itself (which is how a desktop says
// "none"), else $HOME/Pictures.
std::filesystem::path pictures_folder(const Environment& env);

// The file that remembers the drive C chosen from the task list.
inline constexpr char kRememberedDriveC[] = "drive-c.conf";

struct CommandLine {
  bool run = false;  // false: print out and err, then end with status
  int status = 0;    // 0 after --help or --version, 2 after a mistake
  std::string out;   // for stdout
  std::string err;   // for stderr
  Settings settings;
};

// Fills the extra options' values through their pointers.
CommandLine parse_command_line(int argc, const char* const* argv, const ProgramInfo& info,
                               const Environment& env);

std::string usage(const ProgramInfo& info);

}  // namespace platform
