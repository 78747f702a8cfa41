// The window's own task list: F11 opens a small list drawn over the picture
// by the frame (never into the program's screen), as an emulator shows its
// own menu. The tasks are the program's command-line tasks with their
// dialogs (`gradebook --task NAME`), each run as a program of its own on the
// same drive C, so that nothing of the running program's state (its open
// files, its screen) is touched; Esc closes the list and the picture is
// the screen again, pixel for pixel.
//
// F11 alone: a DOS program reading keys through the BIOS's old keyboard
// call (INT 16h, function 0, as getch does) never received F11 or F12, so
// no screen of the program can have used it. With Shift or Ctrl it stays
// the speech keys'; with Alt it reaches the program as the BIOS gave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/picture/bitmap.h"
#include "platform/picture/fonts.h"

namespace platform {

inline constexpr std::uint8_t kTaskListScan = 133;  // F11: 0, 133

struct HostTask {
  std::string label;              // UTF-8
  std::vector<std::string> args;  // the program's arguments that run it ("--task", "report")
  // A task after which the program starts again: it chose another drive C.
  bool restarts = false;
};

// The tasks the list offers, and the program's command line (to start it
// again after a task that restarts, without its --drive-c). No tasks: F11
// reaches the program as any key does.
void set_host_tasks(std::vector<HostTask> tasks);
void set_program_arguments(int argc, const char* const* argv);

// Takes F11 out of the keys that arrived from `from` on and opens the list
// for each (called by the runtime's waits, after the speech keys).
void take_task_key(std::deque<std::uint8_t>& keys, std::size_t from);

// The list drawn over a copy of the screen: the labels, `chosen`
// highlighted, and a line under them (the last task's outcome), in code
// page 857 of the labels' UTF-8.
void draw_task_list(gfx::Bitmap& picture, const gfx::FontSet& fonts,
                    const std::vector<std::string>& labels, std::size_t chosen,
                    const std::string& note);

// The command line of a restart: argv without --drive-c and its folder.
std::vector<std::string> restart_arguments(const std::vector<std::string>& argv);

}  // namespace platform
