// gradebook: a teacher's grade book.
#include <optional>
#include <string>

#include "gradebook/kit/settings.h"
#include "gradebook/kit/spoken.h"
#include "gradebook/shell/opening.h"
#include "gradebook/shell/startup.h"
#include "gradebook/tasks/command.h"
#include "gradebook/tasks/output.h"
#include "platform/frame/app.h"
#include "platform/frame/messages.h"
#include "platform/frame/speech.h"
#ifdef VELKORA_DESKTOP_TASKS
#include "gradebook/desktop/tasks.h"
#include "platform/frame/task_list.h"
#endif

namespace {

// The desktop's tasks first (--task, --restore), then the command line's.
std::optional<int> run_command(const platform::Settings& settings) {
#ifdef VELKORA_DESKTOP_TASKS
  if (const auto status = gb::desktop::run_command(settings)) return status;
#endif
  return gb::tasks::run_command(settings);
}

}  // namespace

int main(int argc, char** argv) {
  using platform::_;
  platform::start_messages("velkora");
  platform::ProgramInfo info = {
      "gradebook",
      _("a teacher's grade book: classes, students, grades and their statistics"),
      {{"--contact", "TEXT",
        platform::filled("the contact line of the About screen, in ASCII, at most %s pixels of "
                         "triplex: any 11 characters, or about 20 of an address (default: %s)",
                         {std::to_string(gb::kContactRoom), gb::contact}),
        &gb::contact},
       {"--high-contrast", "",
        _("every text and the chart's lines in colours of high contrast, at least 4.5:1 "
          "against what they stand on, without shadows (off: every screen as it always was)"),
        &gb::high_contrast}},
      run_command,
  };
  for (platform::ExtraOption& option : gb::tasks::options()) info.extra.push_back(option);
#ifdef VELKORA_DESKTOP_TASKS
  for (platform::ExtraOption& option : gb::desktop::options()) info.extra.push_back(option);
  platform::set_host_tasks(gb::desktop::host_tasks());
  platform::set_program_arguments(argc, argv);
#endif
  // The name Turkish teachers look for beside the program's own, which
  // scripts and window rules look for.
  info.title = "Sınıf Not Defteri (gradebook)";
  // Speech written to a file never goes over a class: the rule of --output.
  info.refuse_file = gb::refuse_output;
#ifdef VELKORA_DESKTOP_TASKS
  info.keys = _("F11 opens the task list (drive C, report, export, import, backup, restore).");
#endif
  return platform::run_program(argc, argv, info, [] {
    speech::set_words(gb::spoken_words(), speech::Names::kTurkishCase);
    return gb::run_gradebook();
  });
}
