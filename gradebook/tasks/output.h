// The files the command-line tasks write (--output FILE): never a file of
// the program's own data folder, and never half written.
#pragma once

#include <optional>
#include <string>

namespace gb {

// Why `output` may not be written, or nothing when it may: a path that is,
// once links and "." or ".." are resolved, in drive C's data folder (or is
// that folder), or the same file as one of its files by another name (a
// hard link), would put a CSV or a report over the classes and weights.
// Call after drive C is bound (dos::set_drive_c); the message is one line.
std::optional<std::string> refuse_output(const std::string& output);

// Writes text to `output` after refuse_output allowed it: a regular file (or
// a new one) through a temporary file beside it renamed into place, keeping
// its permissions; through a link, the file the link names; a device or a
// pipe as it is. 0, or 1 after one line "gradebook: cannot write FILE: why"
// (or the refusal) on stderr.
int write_output(const std::string& output, const std::string& text);

}  // namespace gb
