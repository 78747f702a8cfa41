/*
 * Runs one task from the command line (an export, a printed report, a roster import or a list of
 * classes) and gives back its exit status. options() hands out the addresses of the strings in
 * `given`, and run_command later reads what was put there. It refuses options that clash, finds
 * the task, binds drive C, deals with the writer lock and any interrupted put, and only then calls
 * the task's function. Results go to the standard output or to a file, while notes and problems go
 * to stderr, so that a piped export holds nothing else.
 */
#include "gradebook/tasks/command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "gradebook/store/class_store.h"
#include "gradebook/store/state.h"
#include "gradebook/tasks/columns.h"
#include "gradebook/tasks/output.h"
#include "gradebook/tasks/overview.h"
#include "gradebook/tasks/print.h"
#include "gradebook/tasks/roster.h"
#include "gradebook/tasks/school.h"
#include "gradebook/tasks/school_roster.h"
#include "gradebook/tasks/text.h"
#include "gradebook/tasks/workbook.h"
#include "platform/files/dosfs.h"
#include "platform/files/drive_lock.h"
#include "platform/frame/messages.h"

namespace gb::tasks {
namespace {

using platform::_;
using platform::filled;

// No argument holds a zero byte, so it marks an option not given (an empty
// argument is given, and refused as a name).
const std::string kUnset(1, '\0');
// Each member starts as a copy of kUnset, which therefore has to be defined above `given`: globals
// of one source file are built in the order they are written, and an earlier copy would read a
// string that does not exist yet.
struct Values {
  std::string export_class = kUnset, report_class = kUnset, output = kUnset, excel = kUnset,
              import_file = kUnset, class_name = kUnset, weights = kUnset, replace = kUnset,
              list = kUnset, students = kUnset, sheet = kUnset, columns = kUnset,
              cut_names = kUnset, absent_as = kUnset, xlsx = kUnset;
  // --school, --lesson, --teacher, --term, --head
  std::string school[5] = {kUnset, kUnset, kUnset, kUnset, kUnset};
};
// options() and kTasks keep pointers to its members, so it must stay one object that lives as long
// as the program.
Values given;

// An empty value counts as given: an empty --class passes mismatch() and is judged by
// class_file_name.
bool set(const std::string& value) { return value != kUnset; }

constexpr char kProgram[] = "gradebook: ";

// Gives back 1 so that a task can report and leave in one statement, "return fail(...)".
int fail(const std::string& message) {
  std::cerr << kProgram << message << "\n";
  return 1;
}

int fail_all(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) std::cerr << kProgram << m << "\n";
  return 1;
}

// Options that make no sense together: status 2, as for any mistake on
// the command line.
std::optional<std::string> mismatch() {
  const bool exporting = set(given.export_class), importing = set(given.import_file),
             listing = set(given.list), reporting = set(given.report_class);
  // Each bool adds 0 or 1, so --import with --list makes 2 and is refused. From here on at most
  // one of the four holds, and the tests below need to look only at the task an option belongs to.
  if (exporting + importing + listing + reporting > 1) {
    return _("--export, --import, --report and --list do not go together");
  }
  // These tests also catch an option given with no task at all: --output alone is refused here,
  // where given_task() would find nothing and run_command would return as if no task had been
  // meant.
  if (!exporting && !reporting && set(given.output)) {
    return _("--output goes with --export or --report");
  }
  if (!exporting && set(given.excel)) return _("--excel goes with --export");
  const bool report_only =
      set(given.students) || std::any_of(std::begin(given.school), std::end(given.school), set);
  if (!reporting && report_only) {
    return _("--students, --school, --lesson, --teacher, --term and --head go with --report");
  }
  if (!exporting && set(given.xlsx)) return _("--xlsx goes with --export");
  if (set(given.excel) && set(given.xlsx)) return _("--excel and --xlsx do not go together");
  const bool import_only = set(given.class_name) || set(given.weights) || set(given.replace) ||
                           set(given.sheet) || set(given.columns) || set(given.cut_names) ||
                           set(given.absent_as);
  if (!importing && import_only) {
    return _(
        "--class, --weights, --replace, --sheet, --columns, --cut-names and --absent-as go "
        "with --import");
  }
  // The one test for something missing. Whether the two values are any good is left to
  // import_command, which fails with status 1, not 2.
  if (importing && (!set(given.class_name) || !set(given.weights))) {
    return _("--import needs --class CLASS and --weights W1,W2,W3");
  }
  return std::nullopt;
}

// The recovery's line in the user's language.
std::string said(const Recovery& recovery) {
  // The pattern is translated before its parts go in, because a translation can be looked up only
  // by the fixed text.
  return filled_in(_(recovery.pattern), recovery.parts);
}

void notes(const std::vector<std::string>& messages) {
  for (const std::string& note : messages) std::cerr << kProgram << note << "\n";
}

// The text on the standard output: on the desktop in as few write(2)
// calls as the output takes (one for a file or a pipe with room), not a
// stream's buffer at a time; the page's output is its stream's.
bool written_out(const std::string& text) {
  // What the stream still holds has to leave first, since write(2) goes past its buffer and would
  // overtake it.
  std::cout.flush();
#ifdef __EMSCRIPTEN__
  std::cout << text << std::flush;
  return static_cast<bool>(std::cout);
#else
  // One call may take only part of the text: if 65536 of 100000 bytes go out, `done` becomes 65536
  // and the next call offers the other 34464. An empty text makes no call.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (wrote > 0) {
      // A call that a signal interrupted before it wrote anything is tried again. A result of 0
      // ends the loop as a failure, because repeating it might never get further; errno is read
      // only after a negative result, when it has a meaning.
      done += static_cast<std::size_t>(wrote);
    } else if (wrote == 0 || errno != EINTR) {
      return false;
    }
  }
  // The bytes written above say nothing about the stream, so a flush that failed at the top is
  // reported here.
  return static_cast<bool>(std::cout);
#endif
}

// "-" is the standard output; a file goes through write_output, which
// refuses a file of the data folder and never leaves half a file.
int write_result(const std::string& output, const std::string& text) {
  if (output != "-") return write_output(output, text);
  return written_out(text) ? 0 : fail(_("cannot write the standard output"));
}

// The class name and the output are checked first, then the class is read, and the drive's files
// are closed before success or failure is looked at, so that both ways out leave none open.
// `messages` holds the problems when the result is not ok and mere notes when it is. The
// workbook's bytes travel in `csv` too, so write_result serves every style.
int export_command() {
  std::string error;
  const auto file = class_file_name(given.export_class, error);
  if (!file) return fail(error);
  // Refused before anything is read, so a refused output costs nothing.
  const std::string output = set(given.output) ? given.output
                             : set(given.xlsx) ? given.export_class + ".xlsx"
                                               : "-";
  if (output != "-") {
    if (const auto refusal = refuse_output(output)) return fail(*refusal);
  }
  const bool workbook = set(given.xlsx);
  const Result result = workbook
                            ? export_xlsx(*file)
                            : export_class(*file, set(given.excel) ? Style::kExcel : Style::kPlain);
  close_all_files();
  if (!result.ok) return fail_all(result.messages);
  notes(result.messages);
  return write_result(output, result.csv);
}

// The school's heading: the settings file, and over it the options given.
School school_of(std::vector<std::string>& notes) {
  // An option not given stays nullopt, which differs from one given as an empty text. The places 0
  // to 4 are school, lesson, teacher, term and head, the order in which options() hands out the
  // addresses; the two have to change together.
  std::optional<std::string> options[5];
  for (std::size_t i = 0; i < 5; ++i) {
    if (set(given.school[i])) options[i] = given.school[i];
  }
  return overridden(load_users_school(notes), options);
}

int report_command() {
  std::string error;
  const auto file = class_file_name(given.report_class, error);
  if (!file) return fail(error);
  // Only an output named by the user can be checked this early: the default name is made from the
  // loaded report's name, and write_output checks it later.
  if (set(given.output) && given.output != "-") {
    if (const auto refusal = refuse_output(given.output)) return fail(*refusal);
  }
  print::Loaded loaded = print::load(*file, print::date_of(std::time(nullptr)));
  close_all_files();
  if (!loaded.ok) return fail_all(loaded.messages);
  // school_of is given the report's own list of messages, so it has to run before notes() for its
  // additions to be printed.
  loaded.report.school = school_of(loaded.messages);
  notes(loaded.messages);
  const bool sheets = set(given.students);
  const std::string output = set(given.output) ? given.output
                             : sheets          ? loaded.report.name + "-students.html"
                                               : loaded.report.name + ".html";
  return write_result(output,
                      sheets ? print::student_sheets(loaded.report) : print::html(loaded.report));
}

// Turns the import's optional settings into the roster reader's choices; nullopt, with `error`
// filled, when the absent grade is not one.
std::optional<RosterChoices> roster_choices(std::string& error) {
  RosterChoices choices;
  if (set(given.sheet)) choices.sheet = given.sheet;
  if (set(given.columns)) choices.columns = given.columns;
  choices.cut_names = set(given.cut_names);
  if (set(given.absent_as)) {
    std::int16_t grade = 0;
    const std::string& text = given.absent_as;
    const CellRead read = read_grade(text.data(), text.data() + text.size(), grade);
    // read_grade alone is too lenient here. It takes an empty text as 0, and "85x" as a good 85
    // that stops at the "x", so both the emptiness and the stop are tested. "101" is over the
    // limit and "0100" too long, and both come back not good.
    if (text.empty() || !read.good || read.stop != text.data() + text.size()) {
      error = filled("--absent-as wants a grade from 0 to 100, not %s", {in_quotes(text)});
      return std::nullopt;
    }
    // The text is kept as typed, not the number; `grade` served only for the check.
    choices.absent_as = text;
  }
  return choices;
}

// The checks that need no file come first, and the roster is read whole, up to kMaxRosterBytes,
// before anything is stored. A single problem in it ends the import ahead of store_class, so a
// roster is never stored in part because of a bad row.
int import_command() {
  std::string error;
  const auto file = class_file_name(given.class_name, error);
  if (!file) return fail(error);
  const auto weights = parse_weights(given.weights, *file, error);
  if (!weights) return fail(error);
  const auto choices = roster_choices(error);
  if (!choices) return fail(error);
  const auto text = read_whole_file(given.import_file, error, kMaxRosterBytes);
  if (!text) return fail(error);
  const Students students = read_roster(*text, given.import_file, *choices);
  for (const std::string& note : students.notes) std::cerr << kProgram << note << "\n";
  if (!students.problems.empty()) {
    for (const std::string& p : students.problems) std::cerr << p << "\n";
    return 1;
  }
  const Result result = store_class(*file, students.records, *weights, set(given.replace));
  close_all_files();
  return result.ok ? 0 : fail_all(result.messages);
}

int list_command() {
  std::string error;
  const std::vector<std::string> lines = list_classes(error);
  close_all_files();
  // The error is tested before the lines are printed, so a failed listing puts nothing on the
  // standard output.
  if (!error.empty()) return fail(shown(error, 400));
  for (const std::string& line : lines) std::cout << line << "\n";
  // Without the flush a full disk or a closed pipe could go unnoticed, as the lines might still
  // sit in the buffer when the stream is tested.
  std::cout << std::flush;
  return std::cout ? 0 : fail(_("cannot write the standard output"));
}

// The tasks that only read use drive C as it is: a missing folder is a
// mistake to report, not a folder to make.
int bind_drive_c(const std::filesystem::path& root, bool reads_only) {
  // The error code keeps is_directory from throwing; a folder that cannot be examined counts as
  // missing.
  std::error_code code;
  if (reads_only && !std::filesystem::is_directory(root, code)) {
    return fail(filled("the drive C folder %s is missing", {shown(root.string(), 200)}));
  }
  try {
    dos::set_drive_c(root);
  } catch (const std::filesystem::filesystem_error& e) {
    return fail(shown(e.what(), 400));
  }
  return 0;
}

// The tasks, by the option that asks for each. A task that writes drive C
// takes its writer lock first: it waits for another program's writing to
// end, then refuses; one that reads goes on beside a writer.
struct Task {
  const std::string* option;
  bool writes;
  int (*run)();
};
// The order decides nothing, since mismatch() has already refused two tasks at once. A new task
// needs a row here and a place in that sum.
const Task kTasks[] = {
    {&given.import_file, true, import_command},
    {&given.report_class, false, report_command},
    {&given.list, false, list_command},
    {&given.export_class, false, export_command},
};

const Task* given_task() {
  for (const Task& task : kTasks) {
    if (set(*task.option)) return &task;
  }
  return nullptr;
}

// How long a task that writes waits for drive C's writer lock: longer than
// an import of the largest class takes.
constexpr std::chrono::milliseconds kWriterPatience{5000};

}  // namespace

// Each entry is the option, the name of its argument (empty for a plain switch), its help and the
// string in `given` that takes the value.
std::vector<platform::ExtraOption> options() {
  return {
      {"--export", "CLASS", _("write the class CLASS as CSV (UTF-8) and end; no window"),
       &given.export_class},
      {"--report", "CLASS",
       _("write the class CLASS as a report to print (HTML, A4) to CLASS.html and end; no "
         "window"),
       &given.report_class},
      {"--students", "",
       _("with --report: one A5 sheet for each student, for the parents, to CLASS-students.html"),
       &given.students},
      {"--school", "TEXT", _("with --report: the school's name in the heading"), &given.school[0]},
      {"--lesson", "TEXT", _("with --report: the lesson in the heading"), &given.school[1]},
      {"--teacher", "TEXT",
       _("with --report: the teacher, in the heading and under a signature line"),
       &given.school[2]},
      {"--term", "TEXT", _("with --report: the term in the heading"), &given.school[3]},
      {"--head", "TEXT",
       _("with --report: the head of department, under a signature line of their own (these five "
         "override ~/.config/gradebook/school.conf for this report and are not saved)"),
       &given.school[4]},
      {"--output", "FILE",
       _("with --export or --report: write FILE instead (- for the standard output; not a file "
         "of the data folder); --export writes the standard output without it"),
       &given.output},
      {"--excel", "",
       _("with --export: for spreadsheets in a Turkish locale (byte-order mark, semicolons, "
         "decimal comma)"),
       &given.excel},
      {"--xlsx", "",
       _("with --export: write an xlsx workbook (to CLASS.xlsx without --output): Turkish "
         "headers, the student number as text, the grades and the mean as numbers"),
       &given.xlsx},
      {"--import", "FILE",
       _("make a class from the roster FILE (CSV, xlsx, ods or xls, told by its content) and end; "
         "no window"),
       &given.import_file},
      {"--sheet", "NAME|N", _("with --import: the workbook's sheet to read (the first without it)"),
       &given.sheet},
      {"--columns", "MAP",
       _("with --import: what the file's columns hold, as \"HEADER=WHAT,...\" (WHAT: name, ad, "
         "soyad, number, 1, 2, 3, skip)"),
       &given.columns},
      {"--cut-names", "", _("with --import: cut a name longer than its field, and list it"),
       &given.cut_names},
      {"--absent-as", "GRADE",
       _("with --import: store a \"G\" (did not sit) cell as GRADE (0 as a rule)"),
       &given.absent_as},
      {"--class", "CLASS", _("with --import: the name of the new class"), &given.class_name},
      {"--weights", "W1,W2,W3", _("with --import: the exam weights in percent (sum 100)"),
       &given.weights},
      {"--replace", "", _("with --import: replace a class of that name"), &given.replace},
      {"--list", "", _("list the classes with their students and weights and end; no window"),
       &given.list},
  };
}

// A reader tries the lock once and goes on even if it is taken; a writer waits up to 5000 ms,
// which the message gives as 5 seconds.
std::optional<int> take_drive_c(bool writes, dos::WriterLock& lock) {
  lock = writes ? dos::WriterLock::wait(kWriterPatience) : dos::WriterLock::try_now();
  if (writes && lock.state() == dos::WriterLock::State::kTaken) {
    return fail(filled(
        "drive C %s is open in another gradebook (a window or an import); waited %s "
        "seconds, nothing was written",
        {shown(dos::drive_c().string(), 200), std::to_string(kWriterPatience.count() / 1000)}));
  }
  // An interrupted put is finished by whoever holds the lock; a reader
  // beside a writer leaves it to the writer, and lets go at once itself,
  // so that it never keeps a writer waiting.
  if (lock.state() != dos::WriterLock::State::kTaken) {
    const Recovery recovery = finish_interrupted_put();
    if (!recovery.said.empty()) std::cerr << kProgram << shown(said(recovery), 400) << "\n";
    // When the outcome of the interrupted put is unknown, neither a reader nor a writer goes on.
    if (recovery.unknown) return 1;
  }
  return std::nullopt;
}

std::optional<int> run_command(const platform::Settings& settings) {
  if (const auto message = mismatch()) {
    std::cerr << kProgram << *message << "\n" << _("Try 'gradebook --help'.") << "\n";
    return 2;
  }
  const Task* task = given_task();
  if (!task) return std::nullopt;
  if (const int status = bind_drive_c(settings.drive_c, !task->writes)) return status;
  dos::set_folder_at_top(settings.drive_c_top);
  // Declared here so that a writing task holds the lock until its function has returned. A reading
  // task needs it only for the recovery and lets go before it runs.
  dos::WriterLock lock;
  if (const auto status = take_drive_c(task->writes, lock)) return *status;
  if (!task->writes) lock.release();
  return task->run();
}

// Assigns new values to the same object, so the pointers in kTasks and those given out by
// options() stay valid.
void reset_options() { given = {}; }

}  // namespace gb::tasks
