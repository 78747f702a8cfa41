// gradebook: a teacher's grade book.
#include <string>

#include "gradebook/kit/settings.h"
#include "gradebook/kit/spoken.h"
#include "gradebook/shell/opening.h"
#include "gradebook/shell/startup.h"
#include "gradebook/tasks/command.h"
#include "platform/frame/app.h"
#include "platform/frame/speech.h"

int main(int argc, char** argv) {
  platform::ProgramInfo info = {
      "gradebook",
      "a teacher's grade book: classes, students, grades and their statistics",
      {{"--contact", "TEXT",
        "the contact line of the About screen, in ASCII, at most " +
            std::to_string(gb::kContactRoom) +
            " pixels of triplex: any 11 characters, or about 20 of an address (default: " +
            gb::contact + ")",
        &gb::contact},
       {"--high-contrast", "",
        "the chart's axes and the grade warning in colours of high contrast (off: every screen "
        "as it always was)",
        &gb::high_contrast}},
      gb::tasks::run_command,
  };
  for (platform::ExtraOption& option : gb::tasks::options()) info.extra.push_back(option);
  // The name Turkish teachers look for beside the program's own, which
  // scripts and window rules look for.
  info.title = "Sınıf Not Defteri (gradebook)";
  return platform::run_program(argc, argv, info, [] {
    speech::set_words(gb::spoken_words(), speech::Names::kTurkishCase);
    return gb::run_gradebook();
  });
}
