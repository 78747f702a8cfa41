// The settings of a running program, from its command line: what the
// runtime, the back ends and the programs' own commands read. Kept apart from
// the runtime so that a command that only needs a folder does not pull the
// painter in.
#pragma once

#include <filesystem>
#include <string>

#include "platform/picture/fonts.h"

namespace platform {

struct Settings {
  std::string title = "velkora";  // the window's title: holds the program's name
  int scale = 0;                  // 1..3: a window of N x 640 by N x 480; 0: the largest 4:3
                                  // that fits the desktop's work area
  std::filesystem::path drive_c;  // host folder that stands for drive C
  // A folder of drive C's root that is drive_c itself ("ZERMIN": a stick
  // whose classes lie at its top), or "" (dos::set_folder_at_top).
  std::string drive_c_top;
  std::filesystem::path screenshots;  // where PrintScreen saves PNG files
  gfx::FontPaths fonts;
  bool integer_scale = false;       // the picture in whole-number blocks only, never blended
  bool fullscreen = false;          // start in full screen
  bool key_strip = false;           // the window's strip of keys under the picture
  bool speech = false;              // announcements through speech-dispatcher
  std::filesystem::path narration;  // every announcement also as a line of this file
};

}  // namespace platform
