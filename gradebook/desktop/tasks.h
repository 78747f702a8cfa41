// The tasks a teacher starts without a terminal: from the desktop entry's
// actions (`gradebook --task NAME`) and from the window's task list (F11),
// each through the desktop's dialogs, in Turkish:
//   drive    drive C from a folder or a USB stick, remembered
//   report   a class's report to print, opened in the browser
//   export   a class for a spreadsheet
//   import   a class from a roster
//   backup   drive C as a zip (the web page's "Download all")
//   restore  a zip merged into drive C (as the page's import)
// and `--restore FILE` on the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gradebook/desktop/dialogs.h"
#include "platform/frame/app.h"
#include "platform/frame/settings.h"
#include "platform/frame/task_list.h"

namespace gb::desktop {

// One row of the task list: its name after --task, its label, what it does.
struct Task {
  const char* name;
  const char* label;  // UTF-8
  int (*run)(Dialogs& dialogs, const platform::Settings& settings);
  bool restarts = false;  // it chose another drive C
  bool writes = false;    // it changes drive C (one writer at a time)
};
const std::vector<Task>& tasks();

// Statuses of a task beside 0 (done) and 1 (failed).
inline constexpr int kCancelled = 4;  // the teacher closed a dialog
inline constexpr int kRestart = 3;    // another drive C: the window starts again

// --task NAME and --restore FILE.
std::vector<platform::ExtraOption> options();
std::optional<int> run_command(const platform::Settings& settings);
// Whether the task the options ask for changes drive C (--restore, the
// tasks import and restore).
bool writes_drive_c();
void reset_options();

// The window's task list, from the same table.
std::vector<platform::HostTask> host_tasks();

// Where drive C is for a chosen folder: the folder holding ZERMIN (a
// stick's root), the parent of a ZERMIN folder, or the folder itself.
enum class Found { kZerminInside, kZerminItself, kClassesAtTop, kNoClasses };
struct DriveChoice {
  std::filesystem::path drive_c;
  Found found;
};
DriveChoice drive_for(const std::filesystem::path& chosen);

// Remembers drive C for the next start (the file the command line reads),
// with the folder of its top ("ZERMIN" for a stick whose classes lie at
// its top, or "").
int remember_drive_c(const std::filesystem::path& drive_c, const std::string& top,
                     std::string& error);

}  // namespace gb::desktop
