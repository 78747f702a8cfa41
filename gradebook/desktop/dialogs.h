// The desktop's dialogs for the tasks the teacher starts from the launcher
// or the window's task list: zenity's, found on PATH. Without zenity a
// dialog is a question on the terminal (standard error and input); with
// neither the task is refused with a message saying what to install.
//
// Every text is UTF-8 and handed to the dialog as one argument of its own
// (never through a shell), so no name can turn into a command.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gb::desktop {

// A program run with these arguments (no shell): its standard output and
// exit status, or nothing when it could not be started.
struct Ran {
  int status = -1;
  std::string out;
};
std::optional<Ran> run_program(const std::vector<std::string>& argv);

// Is this program on PATH?
bool on_path(const std::string& program);

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A row of `rows` (each `columns` cells), by its first cell; nothing on Esc.
  virtual std::optional<std::string> choose(const std::string& title,
                                            const std::vector<std::string>& columns,
                                            const std::vector<std::vector<std::string>>& rows) = 0;
  virtual std::optional<std::string> folder(const std::string& title) = 0;
  // An existing file whose name matches one of `patterns` ("*.csv").
  virtual std::optional<std::string> open_file(const std::string& title,
                                               const std::vector<std::string>& patterns) = 0;
  // A file to write, `name` offered (the dialog asks before it overwrites).
  virtual std::optional<std::string> save_file(const std::string& title,
                                               const std::string& name) = 0;
  virtual std::optional<std::string> entry(const std::string& title, const std::string& text,
                                           const std::string& offered) = 0;
  virtual bool question(const std::string& title, const std::string& text) = 0;
  virtual void info(const std::string& title, const std::string& text) = 0;
  virtual void error(const std::string& title, const std::string& text) = 0;
};

// zenity when it is on PATH, else the terminal's.
std::unique_ptr<Dialogs> desktop_dialogs();

}  // namespace gb::desktop
