// The command-line tasks of gradebook that open no window:
//   --export CLASS [--output FILE] [--excel]
//   --report CLASS [--students] [--school T] [--lesson T] [--teacher T] [--term T]
//            [--head T] [--output FILE]
//   --import FILE --class CLASS --weights W1,W2,W3 [--replace]
//   --list
#pragma once

#include <optional>
#include <vector>

#include "platform/files/drive_lock.h"
#include "platform/frame/app.h"
#include "platform/frame/settings.h"

namespace gb::tasks {

// The options of both tasks, to add to the program's own.
std::vector<platform::ExtraOption> options();

// Runs the task the options asked for, on drive C of the settings; nothing
// when they asked for none. Status 0 when done, 1 when it failed (one line
// per problem on stderr), 2 for options that do not go together.
std::optional<int> run_command(const platform::Settings& settings);

// Takes drive C, bound already, for a task: a task that writes waits a few
// seconds for the one writer's lock and fails when another program keeps
// it; one that reads goes on beside a writer. The holder of the lock then
// finishes an interrupted put. Status 1 (said on stderr) when the task may
// not go on; nothing when it may, with `lock` held or not.
std::optional<int> take_drive_c(bool writes, dos::WriterLock& lock);

// Forgets the options' values (for tests).
void reset_options();

}  // namespace gb::tasks
