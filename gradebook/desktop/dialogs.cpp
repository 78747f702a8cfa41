/*
 * Puts questions to the teacher either by running zenity as a child process or by prompting on
 * standard error and reading standard input. Zenity's methods each build an argument list and hand
 * it to answer(), which runs it through run_program() and turns exit status and output into an
 * optional. Terminal's methods that need a reply share ask() instead. desktop_dialogs() looks for
 * zenity on PATH at each call and returns the matching class; neither class keeps state between
 * questions.
 */
#include "gradebook/desktop/dialogs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/frame/messages.h"

extern char** environ;

namespace gb::desktop {
namespace {

// Strips line ends alone, so spaces at the end of a typed name or a path survive.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class Zenity : public Dialogs {
 public:
  std::optional<std::string> choose(const std::string& title,
                                    const std::vector<std::string>& columns,
                                    const std::vector<std::vector<std::string>>& rows) override {
    std::vector<std::string> args = {"--list", "--title=" + title, "--width=420", "--height=360"};
    for (const std::string& c : columns) args.push_back("--column=" + c);
    // zenity fills the list from one flat run of cells, so every row must have exactly as many
    // cells as there are columns: {"9A","30"},{"9B","28"} goes out as 9A 30 9B 28, and a short row
    // would shift all that follow. The answer printed is the first column, which is why the name
    // comes first.
    for (const auto& row : rows) args.insert(args.end(), row.begin(), row.end());
    return answer(args);
  }
  std::optional<std::string> folder(const std::string& title) override {
    return answer({"--file-selection", "--directory", "--title=" + title});
  }
  std::optional<std::string> open_file(const std::string& title,
                                       const std::vector<std::string>& patterns) override {
    std::string filter;
    // One filter takes its patterns separated by spaces: {"*.zip", "*.ZIP"} becomes "*.zip *.ZIP".
    for (const std::string& p : patterns) filter += (filter.empty() ? "" : " ") + p;
    return answer({"--file-selection", "--title=" + title, "--file-filter=" + filter});
  }
  std::optional<std::string> save_file(const std::string& title, const std::string& name) override {
    return answer({"--file-selection", "--save", "--confirm-overwrite", "--title=" + title,
                   "--filename=" + name});
  }
  std::optional<std::string> entry(const std::string& title, const std::string& text,
                                   const std::string& offered) override {
    return answer({"--entry", "--title=" + title, "--text=" + text, "--entry-text=" + offered});
  }
  bool question(const std::string& title, const std::string& text) override {
    // Yes prints nothing and exits with 0, so the test is whether there is an answer, not its
    // text. Without --no-markup a "&" or "<" in a class or file name would be read as Pango
    // markup.
    return answer({"--question", "--title=" + title, "--text=" + text, "--no-markup"}).has_value();
  }
  void info(const std::string& title, const std::string& text) override {
    answer({"--info", "--title=" + title, "--text=" + text, "--no-markup"});
  }
  void error(const std::string& title, const std::string& text) override {
    answer({"--error", "--title=" + title, "--text=" + text, "--no-markup"});
  }

 private:
  // The answer zenity printed, or nothing when it was cancelled.
  static std::optional<std::string> answer(std::vector<std::string> args) {
    args.insert(args.begin(), "zenity");
    const auto ran = run_program(args);
    // A zenity that could not start and a cancelled one look the same to the caller. OK on an
    // empty field is still an answer, an empty string.
    if (!ran || ran->status != 0) return std::nullopt;
    return trimmed(ran->out);
  }
};

// A question on standard error, the answer a line of standard input; an
// empty line or the end of input is Esc.
class Terminal : public Dialogs {
 public:
  std::optional<std::string> choose(const std::string& title, const std::vector<std::string>&,
                                    const std::vector<std::vector<std::string>>& rows) override {
    std::cerr << title << "\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::cerr << "  " << i + 1 << ")";
      for (const std::string& cell : rows[i]) std::cerr << " " << cell;
      std::cerr << "\n";
    }
    const auto line = ask("?");
    if (!line) return std::nullopt;
    // strtoul gives 0 for an empty line or a word, and as the list counts from 1 that falls
    // outside the range and chooses nothing. "2" returns the first cell of rows[1].
    const std::size_t n = std::strtoul(line->c_str(), nullptr, 10);
    if (n >= 1 && n <= rows.size()) return rows[n - 1].front();
    return std::nullopt;
  }
  std::optional<std::string> folder(const std::string& title) override { return ask(title); }
  std::optional<std::string> open_file(const std::string& title,
                                       const std::vector<std::string>&) override {
    return ask(title);
  }
  std::optional<std::string> save_file(const std::string& title, const std::string& name) override {
    return ask(title + " (" + name + ")");
  }
  std::optional<std::string> entry(const std::string& title, const std::string& text,
                                   const std::string& offered) override {
    auto line = ask(title + ": " + text + " [" + offered + "]");
    // Enter alone accepts the offered text, like OK on zenity's prefilled field; end of input
    // stays nothing.
    if (line && line->empty()) return offered;
    return line;
  }
  bool question(const std::string& title, const std::string& text) override {
    // "y" in English, "e" (evet) in Turkish.
    const std::string answers = platform::_("(y/n)");
    const auto line = ask(title + ": " + text + " " + answers);
    // The letter for yes is the byte after the bracket, 'y' in "(y/n)", so a translation must keep
    // a one-byte letter there. Just the first byte of the reply counts: "yes" agrees, while an
    // empty line or end of input means no.
    return line && !line->empty() && answers.size() > 1 && line->front() == answers[1];
  }
  void info(const std::string& title, const std::string& text) override {
    std::cerr << title << ": " << text << "\n";
  }
  void error(const std::string& title, const std::string& text) override {
    std::cerr << title << ": " << text << "\n";
  }

 private:
  static std::optional<std::string> ask(const std::string& prompt) {
    std::cerr << prompt << " " << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    line = trimmed(line);
    return line;
  }
};

}  // namespace

// argv must hold at least the program's name. It blocks until the program closes its output and
// ends, so it suits dialogs, not programs left running.
std::optional<Ran> run_program(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  // Close-on-exec keeps both pipe ends from leaking into the child; the copy that adddup2 makes on
  // its standard output does not inherit the flag and stays open.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  // The parent's write end is closed before the reading starts: while it stayed open, read() would
  // never report the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    return std::nullopt;
  }
  Ran ran;
  char buffer[4096];
  // The output is drained before waitpid(): a child that fills the pipe blocks until someone
  // reads, and waiting for it first would hang both.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    ran.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program ended by a signal has no exit status; 128 stands in, which answer() treats as
  // cancelled.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return ran;
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty entry of PATH is passed over instead of being taken as the current folder.
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::unique_ptr<Dialogs> desktop_dialogs() {
  if (on_path("zenity")) return std::make_unique<Zenity>();
  return std::make_unique<Terminal>();
}

}  // namespace gb::desktop
