#include "platform/frame/task_list.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "platform/files/cp857.h"
#include "platform/files/drive_lock.h"
#include "platform/frame/messages.h"
#include "platform/frame/runtime.h"
#include "platform/frame/speech.h"
#include "platform/picture/painter.h"

extern char** environ;

namespace platform {
namespace {

std::vector<HostTask> g_tasks;
std::vector<std::string> g_arguments;

// The box and its rows, in screen pixels; the 8x8 font at twice its size.
constexpr int kLeft = 40, kTop = 90, kWidth = 560, kRow = 24, kTextSize = 2;
constexpr int kBoxColour = 1, kFrameColour = 15, kTitleColour = 14, kTextColour = 15,
              kChosenColour = 3, kChosenText = 0, kHintColour = 7, kDoneColour = 10,
              kNotDoneColour = 12;
constexpr std::uint8_t kEsc = 27, kEnter = 13, kUp = 72, kDown = 80;
// A child's status when it chose another drive C and the program starts again.
constexpr int kRestartStatus = 3;
constexpr int kCancelledStatus = 4;  // the teacher closed its dialog
constexpr int kWaitStepMs = 50;
// Where a task finds the lock of drive C it is handed.
constexpr int kTaskLockFd = 9;
// The note under the list, in the 8x8 font at its own size: what fits.
constexpr std::size_t kLongestNote = (kWidth - 32) / 8;
// A row's text ("3 " and the label), at the list's size, inside the frame.
constexpr std::size_t kLongestRow = (kWidth - 32) / (8 * kTextSize);

// A row's text cut to what fits (whole characters, a translation that runs
// long ends in ".."), so that no row runs over the frame.
std::string fitted(const std::string& utf8) {
  std::string bytes = cp857::from_utf8(utf8);
  if (bytes.size() > kLongestRow) bytes = bytes.substr(0, kLongestRow - 2) + "..";
  return bytes;
}

void text_at(gfx::Painter& p, int x, int y, const std::string& utf8, int colour) {
  p.set_color(colour);
  p.text({x, y}, cp857::from_utf8(utf8));
}

// The list over a copy of the screen, kept in `picture` while it is shown
// (the back end holds the picture it was last handed).
void show_list(gfx::Bitmap& picture, std::size_t chosen, const std::string& note) {
  picture = screen();
  std::vector<std::string> labels;
  for (const HostTask& t : g_tasks) labels.push_back(t.label);
  draw_task_list(picture, fonts(), labels, chosen, note);
  picture.touch();
  backend().present(picture);
}

// The last line a task wrote on its standard error (also passed on to
// the program's own), to show when it failed.
std::string g_last_line;

// Takes what has come on fd; false when nothing came.
bool keep_lines(int fd, std::string& pending) {
  char buffer[512];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  [[maybe_unused]] const ssize_t passed =
      ::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
  pending.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos;
       pending.erase(0, end + 1)) {
    if (end > 0) g_last_line = pending.substr(0, end);
  }
  return true;
}

// Runs the task as a program of its own on this drive C and waits for it,
// the window's events taken meanwhile (its keys are not the program's).
int run_task(const HostTask& task) {
#ifdef __EMSCRIPTEN__
  (void)task;
  return 1;  // the page has its own buttons for these
#else
  std::vector<std::string> argv = {"/proc/self/exe"};
  argv.insert(argv.end(), task.args.begin(), task.args.end());
  argv.push_back("--drive-c");
  argv.push_back(settings().drive_c.string());
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return 1;
  ::fcntl(err[0], F_SETFL, O_NONBLOCK);  // the task's end blocks, never the window
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // The task writes under the window's lock of drive C: it is given the
  // lock's descriptor (the window waits for it and touches no file meanwhile).
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  if (const int held = dos::held_lock_descriptor(); held >= 0) {
    const int given = held == kTaskLockFd ? kTaskLockFd + 1 : kTaskLockFd;
    posix_spawn_file_actions_adddup2(&actions, held, given);
    environment.push_back(std::string(dos::kHandedLockVariable) + "=" + std::to_string(given));
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  g_last_line.clear();
  std::string pending;
  int status = 1 << 8;
  for (bool running = spawned == 0; running;) {
    while (keep_lines(err[0], pending)) {
    }
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    running = done == 0 || (done < 0 && errno == EINTR);
    if (!running) break;
    Input ignored;
    backend().pump(ignored, kWaitStepMs);
    if (ignored.quit) input().quit = true;
  }
  while (keep_lines(err[0], pending)) {
  }
  ::close(err[0]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
#endif
}

[[noreturn]] void restart() {
  std::vector<std::string> argv = restart_arguments(g_arguments);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  stop();
#ifndef __EMSCRIPTEN__
  ::execv("/proc/self/exe", args.data());
#endif
  ::_exit(1);
}

constexpr const char* kDone = N_("Done.");

std::string outcome(int status) {
  if (status == 0) return _(kDone);
  if (status == kCancelledStatus) return _("Cancelled.");
  // What the task said last, without the program's name before it.
  const std::string said = g_last_line.substr(
      g_last_line.find(": ") == std::string::npos ? 0 : g_last_line.find(": ") + 2);
  return said.empty() ? _("Not done.") : said.substr(0, kLongestNote);
}

// The list as a listener hears it, through the program's narrator (it is
// drawn over a copy of the picture, which the narrator never reads): the
// chosen row with its place ("Yedekle, 6/7").
std::string row_said(std::size_t chosen) {
  return g_tasks[chosen].label + ", " + std::to_string(chosen + 1) + "/" +
         std::to_string(g_tasks.size());
}

// What a key does in the list.
enum class Step { kNone, kClose, kRun };
Step list_key(std::deque<std::uint8_t>& keys, std::size_t& chosen) {
  const std::uint8_t key = keys.front();
  keys.pop_front();
  std::uint8_t scan = 0;
  if (key == 0 && !keys.empty()) {
    scan = keys.front();
    keys.pop_front();
  }
  const std::size_t n = g_tasks.size();
  if (key == kEsc || (key == 0 && scan == kTaskListScan)) return Step::kClose;
  if (key == 0 && scan == kUp) chosen = (chosen + n - 1) % n;
  if (key == 0 && scan == kDown) chosen = (chosen + 1) % n;
  if (key >= '1' && key < '1' + std::min<std::size_t>(n, 9)) {
    chosen = static_cast<std::size_t>(key - '1');
    return Step::kRun;
  }
  return key == kEnter ? Step::kRun : Step::kNone;
}

// The list until Esc (or F11 again, or the window closed); Enter or a digit
// runs a task. `keys` are those that came after F11 in the same burst: the
// list's first, and what it leaves is given back to the program.
std::deque<std::uint8_t> open_list(std::deque<std::uint8_t> keys) {
  std::size_t chosen = 0;
  std::string note;
  const auto picture = std::make_unique<gfx::Bitmap>();
  bool open = true;
  speech::say_now(std::string(_("Tasks (F11)")) + ". " + row_said(chosen) + ". " +
                  _("Enter: run  Esc: close"));
  while (open) {
    show_list(*picture, chosen, note);
    if (keys.empty()) {
      Input in;
      backend().pump(in, -1);
      keys = std::move(in.keys);
      if (in.quit) {
        input().quit = true;
        break;
      }
    }
    while (!keys.empty() && open) {
      const std::size_t was = chosen;
      const Step step = list_key(keys, chosen);
      if (step == Step::kClose) {
        open = false;
        speech::say_now(_("Task list closed"));
      }
      if (step != Step::kRun) {
        if (chosen != was) speech::say_now(row_said(chosen));
        continue;
      }
      speech::say_now(filled("%s: running", {g_tasks[chosen].label}));
      const int status = run_task(g_tasks[chosen]);
      if (status == kRestartStatus && g_tasks[chosen].restarts) restart();
      note = outcome(status);
      speech::say_now(note + (note.ends_with('.') ? " " : ". ") + row_said(chosen));
      break;
    }
  }
  // The screen again, whole, as the last picture the back end holds.
  screen().touch();
  present();
  return keys;
}

}  // namespace

void set_host_tasks(std::vector<HostTask> tasks) { g_tasks = std::move(tasks); }

void set_program_arguments(int argc, const char* const* argv) {
  g_arguments.assign(argv, argv + argc);
}

std::vector<std::string> restart_arguments(const std::vector<std::string>& argv) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i > 0 && argv[i] == "--drive-c") {
      ++i;
    } else if (i == 0 || !argv[i].starts_with("--drive-c=")) {
      out.push_back(argv[i]);
    }
  }
  return out;
}

void take_task_key(std::deque<std::uint8_t>& keys, std::size_t from) {
  if (g_tasks.empty()) return;
  std::size_t i = from;
  while (i + 1 < keys.size()) {
    if (keys[i] != 0) {
      ++i;
    } else if (keys[i + 1] == kTaskListScan && input().quit) {
      // The window is closing: the program ends, no list opens.
      keys.erase(keys.begin() + std::ptrdiff_t(i), keys.begin() + std::ptrdiff_t(i + 2));
    } else if (keys[i + 1] == kTaskListScan) {
      std::deque<std::uint8_t> after(keys.begin() + std::ptrdiff_t(i + 2), keys.end());
      keys.erase(keys.begin() + std::ptrdiff_t(i), keys.end());
      const std::deque<std::uint8_t> left = open_list(std::move(after));
      keys.insert(keys.end(), left.begin(), left.end());
    } else {
      i += 2;
    }
  }
}

void draw_task_list(gfx::Bitmap& picture, const gfx::FontSet& fonts,
                    const std::vector<std::string>& labels, std::size_t chosen,
                    const std::string& note) {
  gfx::Painter p(picture, fonts);
  p.set_text_style({gfx::kDefaultFont, 0, kTextSize});
  const int bottom = kTop + kRow * (static_cast<int>(labels.size()) + 3) + 8;
  p.set_fill(kBoxColour);
  p.bar({kLeft, kTop, kLeft + kWidth, bottom});
  p.set_color(kFrameColour);
  p.rectangle({kLeft + 3, kTop + 3, kLeft + kWidth - 3, bottom - 3});
  text_at(p, kLeft + 16, kTop + 12, _("Tasks (F11)"), kTitleColour);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int y = kTop + 12 + kRow * static_cast<int>(i + 1);
    if (i == chosen) {
      p.set_fill(kChosenColour);
      p.bar({kLeft + 10, y - 4, kLeft + kWidth - 10, y + 19});
    }
    const std::string line = fitted(std::to_string(i + 1) + " " + labels[i]);
    p.set_color(i == chosen ? kChosenText : kTextColour);
    p.text({kLeft + 16, y}, line);
  }
  const int last = kTop + 12 + kRow * static_cast<int>(labels.size() + 1);
  const int colour = note.empty() ? kHintColour : note == _(kDone) ? kDoneColour : kNotDoneColour;
  p.set_text_style({gfx::kDefaultFont, 0, 1});
  text_at(p, kLeft + 16, last + 8, note.empty() ? _("Enter: run  Esc: close") : note, colour);
}

}  // namespace platform
