// gradebook: a teacher's grade book.
#include <string>

#include "gradebook/shell/opening.h"
#include "gradebook/shell/startup.h"
#include "platform/app.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info = {
      "gradebook",
      "a teacher's grade book: classes, students, grades and their statistics",
      {{"--contact", "TEXT",
        "the contact line of the About screen, at most " + std::to_string(gb::kContactRoom) +
            " pixels of triplex: any 11 characters, or about 20 of an address (default: " +
            gb::contact + ")",
        &gb::contact}},
  };
  return platform::run_program(argc, argv, info, gb::run_gradebook);
}
