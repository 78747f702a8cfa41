// One window writes a drive C at a time. The window takes drive C's writer
// lock before its opening screen and holds it to its end; a second window
// on the same drive C asks whether to open read-only (then every write shows
// the write-failure box) or to quit.
#pragma once

#include <string>

namespace gb {

// What a second window is asked, with the drive C folder: true to open
// read-only. ask_read_only asks in a dialog of the desktop, else on the
// terminal (after a line on stderr), else answers no; tests put their own
// answer in read_only_question.
using ReadOnlyQuestion = bool (*)(const std::string& folder);
bool ask_read_only(const std::string& folder);
extern ReadOnlyQuestion read_only_question;

// Takes the lock of the bound drive C for the window, waiting a moment for
// a command that is writing, and when another program holds it asks
// read_only_question. False when the program is to end (status 1); true
// with the lock held, or read-only (dos::writes_refused()), or without a
// lock where none can be taken (a drive that cannot be written).
bool take_drive_c();

// Lets go of the lock and of the read-only state.
void let_go_of_drive_c();

}  // namespace gb
