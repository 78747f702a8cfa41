#include "gradebook/tasks/command.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "gradebook/store/class_store.h"
#include "gradebook/store/state.h"
#include "gradebook/tasks/output.h"
#include "gradebook/tasks/overview.h"
#include "gradebook/tasks/print.h"
#include "gradebook/tasks/roster.h"
#include "gradebook/tasks/text.h"
#include "platform/files/dosfs.h"
#include "platform/frame/messages.h"

namespace gb::tasks {
namespace {

using platform::_;
using platform::filled;

// No argument holds a zero byte, so it marks an option not given (an empty
// argument is given, and refused as a name).
const std::string kUnset(1, '\0');
struct Values {
  std::string export_class = kUnset, report_class = kUnset, output = kUnset, excel = kUnset,
              import_file = kUnset, class_name = kUnset, weights = kUnset, replace = kUnset,
              list = kUnset;
};
Values given;

bool set(const std::string& value) { return value != kUnset; }

constexpr char kProgram[] = "gradebook: ";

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
  if (exporting + importing + listing + reporting > 1) {
    return _("--export, --import, --report and --list do not go together");
  }
  if (!exporting && !reporting && set(given.output)) {
    return _("--output goes with --export or --report");
  }
  if (!exporting && set(given.excel)) return _("--excel goes with --export");
  const bool import_only = set(given.class_name) || set(given.weights) || set(given.replace);
  if (!importing && import_only) return _("--class, --weights and --replace go with --import");
  if (importing && (!set(given.class_name) || !set(given.weights))) {
    return _("--import needs --class CLASS and --weights W1,W2,W3");
  }
  return std::nullopt;
}

void notes(const std::vector<std::string>& messages) {
  for (const std::string& note : messages) std::cerr << kProgram << note << "\n";
}

// "-" is the standard output; a file goes through write_output, which
// refuses a file of the data folder and never leaves half a file.
int write_result(const std::string& output, const std::string& text) {
  if (output != "-") return write_output(output, text);
  std::cout << text << std::flush;
  return std::cout ? 0 : fail(_("cannot write the standard output"));
}

int export_command() {
  std::string error;
  const auto file = class_file_name(given.export_class, error);
  if (!file) return fail(error);
  // Refused before anything is read, so a refused output costs nothing.
  if (set(given.output) && given.output != "-") {
    if (const auto refusal = refuse_output(given.output)) return fail(*refusal);
  }
  const Result result = export_class(*file, set(given.excel) ? Style::kExcel : Style::kPlain);
  close_all_files();
  if (!result.ok) return fail_all(result.messages);
  notes(result.messages);
  return write_result(set(given.output) ? given.output : "-", result.csv);
}

int report_command() {
  std::string error;
  const auto file = class_file_name(given.report_class, error);
  if (!file) return fail(error);
  if (set(given.output) && given.output != "-") {
    if (const auto refusal = refuse_output(given.output)) return fail(*refusal);
  }
  const print::Loaded loaded = print::load(*file, print::date_of(std::time(nullptr)));
  close_all_files();
  if (!loaded.ok) return fail_all(loaded.messages);
  notes(loaded.messages);
  const std::string output = set(given.output) ? given.output : loaded.report.name + ".html";
  return write_result(output, print::html(loaded.report));
}

int import_command() {
  std::string error;
  const auto file = class_file_name(given.class_name, error);
  if (!file) return fail(error);
  const auto weights = parse_weights(given.weights, *file, error);
  if (!weights) return fail(error);
  const auto text = read_whole_file(given.import_file, error, kMaxRosterBytes);
  if (!text) return fail(error);
  const Students students = read_students(*text, given.import_file);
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
  for (const std::string& line : list_classes()) std::cout << line << "\n";
  close_all_files();
  std::cout << std::flush;
  return std::cout ? 0 : fail(_("cannot write the standard output"));
}

// The tasks that only read use drive C as it is: a missing folder is a
// mistake to report, not a folder to make.
int bind_drive_c(const std::filesystem::path& root, bool reads_only) {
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

}  // namespace

std::vector<platform::ExtraOption> options() {
  return {
      {"--export", "CLASS", _("write the class CLASS as CSV (UTF-8) and end; no window"),
       &given.export_class},
      {"--report", "CLASS",
       _("write the class CLASS as a report to print (HTML, A4) to CLASS.html and end; no "
         "window"),
       &given.report_class},
      {"--output", "FILE",
       _("with --export or --report: write FILE instead (- for the standard output; not a file "
         "of the data folder); --export writes the standard output without it"),
       &given.output},
      {"--excel", "",
       _("with --export: for spreadsheets in a Turkish locale (byte-order mark, semicolons, "
         "decimal comma)"),
       &given.excel},
      {"--import", "FILE", _("make a class from the CSV file FILE and end; no window"),
       &given.import_file},
      {"--class", "CLASS", _("with --import: the name of the new class"), &given.class_name},
      {"--weights", "W1,W2,W3", _("with --import: the exam weights in percent (sum 100)"),
       &given.weights},
      {"--replace", "", _("with --import: replace a class of that name"), &given.replace},
      {"--list", "", _("list the classes with their students and weights and end; no window"),
       &given.list},
  };
}

std::optional<int> run_command(const platform::Settings& settings) {
  if (const auto message = mismatch()) {
    std::cerr << kProgram << *message << "\n" << _("Try 'gradebook --help'.") << "\n";
    return 2;
  }
  const bool importing = set(given.import_file);
  if (!set(given.export_class) && !importing && !set(given.list) && !set(given.report_class)) {
    return std::nullopt;
  }
  if (const int status = bind_drive_c(settings.drive_c, !importing)) return status;
  dos::set_folder_at_top(settings.drive_c_top);
  finish_interrupted_put();
  if (importing) return import_command();
  if (set(given.report_class)) return report_command();
  return set(given.list) ? list_command() : export_command();
}

void reset_options() { given = {}; }

}  // namespace gb::tasks
