// A yes-or-no question asked before a program's window opens: in a dialog
// of the desktop (zenity), or on the terminal.
#pragma once

#include <string>

namespace platform {

enum class Answer { kYes, kNo, kUnasked };

struct Question {
  std::string title;  // the dialog's title
  std::string text;   // UTF-8, shown as it is (no markup)
  std::string yes;    // the buttons' labels
  std::string no;
};

// Asks in a zenity dialog when there is a desktop (DISPLAY or
// WAYLAND_DISPLAY set). Its close button and Esc answer no; kUnasked when
// there is no desktop or the dialog cannot be shown (zenity missing).
Answer ask_on_desktop(const Question& question);

// Asks `prompt` on the terminal and reads a line: yes for `yes_letter` (in
// either case), no for any other line or the end of the input; kUnasked
// when the standard input is not a terminal.
Answer ask_on_terminal(const std::string& prompt, char yes_letter);

}  // namespace platform
