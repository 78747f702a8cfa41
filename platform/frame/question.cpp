#include "platform/frame/question.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <vector>

extern char** environ;

namespace platform {
namespace {

#ifndef __EMSCRIPTEN__
bool has_desktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Runs the program of argv[0] (found on PATH) with its output and messages
// dropped (GTK's warnings are not the user's business); its exit status,
// or -1 when it could not be run or did not exit.
int run_quietly(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

Answer ask_on_desktop(const Question& question) {
#ifdef __EMSCRIPTEN__
  (void)question;
  return Answer::kUnasked;  // the page asks in its own way
#else
  if (!has_desktop()) return Answer::kUnasked;
  // Each text is one argument of its own and --no-markup shows it as it is,
  // so no byte of it (a folder's name) reaches a shell or Pango's markup.
  const int status = run_quietly({"zenity", "--question", "--no-markup",
                                  "--title=" + question.title, "--text=" + question.text,
                                  "--ok-label=" + question.yes, "--cancel-label=" + question.no});
  if (status == 0) return Answer::kYes;
  if (status == 1) return Answer::kNo;
  return Answer::kUnasked;  // 127: not found, 255: no display after all
#endif
}

Answer ask_on_terminal(const std::string& prompt, char yes_letter) {
  if (!::isatty(STDIN_FILENO)) return Answer::kUnasked;
  std::cerr << prompt << std::flush;
  std::string line;
  if (!std::getline(std::cin, line)) return Answer::kNo;
  const bool yes = line.size() == 1 && std::tolower(static_cast<unsigned char>(line[0])) ==
                                           std::tolower(static_cast<unsigned char>(yes_letter));
  return yes ? Answer::kYes : Answer::kNo;
}

}  // namespace platform
