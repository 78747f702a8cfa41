// The files the command-line tasks write (--output FILE): never a file of
// the program's own data folder, and never half written.
#pragma once

#include <optional>
#include <string>

namespace gb {

// Why `output` may not be written, or nothing when it may: a file of drive
// C's data folder (or that folder), or a new file that would be made in it,
// would put a CSV, a report or speech over the classes and weights. What
// the file is decides, by device and inode, not how its path is spelled:
// through a link, "." or "..", a bind mount, a hard link or another case
// on a disk that ignores case it is the same file. The rule of every file
// gradebook is asked to write (--output, --narration). Call after drive C
// is bound (dos::set_drive_c); the message is one line.
std::optional<std::string> refuse_output(const std::string& output);

// Writes text to `output` after refuse_output allowed it: a regular file (or
// a new one) through a temporary file beside it renamed into place, keeping
// its permissions; through a link, the file the link names; a device or a
// pipe as it is. 0, or 1 after one line "gradebook: cannot write FILE: why"
// (or the refusal) on stderr.
int write_output(const std::string& output, const std::string& text);

}  // namespace gb
