#include "gradebook/csv/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "gradebook/csv/roster.h"
#include "gradebook/stats/print.h"
#include "gradebook/store/state.h"
#include "platform/dos/dosfs.h"
#include "platform/dos/host_file.h"

namespace gb::roster {
namespace {

// No argument holds a zero byte, so it marks an option not given (an empty
// argument is given, and refused as a name).
const std::string kUnset(1, '\0');
struct Values {
  std::string export_class = kUnset, report_class = kUnset, output = kUnset, import_file = kUnset,
              class_name = kUnset, weights = kUnset, replace = kUnset;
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
             reporting = set(given.report_class);
  if (exporting + importing + reporting > 1) {
    return "--export, --import and --report do not go together";
  }
  if (!exporting && !reporting && set(given.output)) {
    return "--output goes with --export or --report";
  }
  const bool import_only = set(given.class_name) || set(given.weights) || set(given.replace);
  if (!importing && import_only) return "--class, --weights and --replace go with --import";
  if (importing && (!set(given.class_name) || !set(given.weights))) {
    return "--import needs --class CLASS and --weights W1,W2,W3";
  }
  return std::nullopt;
}

int write_error(const std::string& output, const std::string& cause) {
  return fail("cannot write " + output + ": " + cause);
}

// A device, a pipe or the like is written as it is; it cannot be replaced.
int write_in_place(const std::filesystem::path& target, const std::string& text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return write_error(target.string(), std::strerror(errno));
  const bool written = platform::write_all(fd, text.data(), text.size());
  const int cause = errno;
  if (::close(fd) != 0 || !written) {
    return write_error(target.string(), std::strerror(written ? errno : cause));
  }
  return 0;
}

// The permissions a new file gets, or those of the file it replaces.
mode_t mode_for(const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  return platform::new_file_mode();
}

// Every task's output passes here before anything is written: the one place
// for a rule about where the program must not write. Nothing is refused yet.
std::optional<std::string> output_refused(const std::filesystem::path&) { return std::nullopt; }

// "-" is the standard output. A file is written to a temporary file beside
// it and renamed, so a failed task never leaves half a file; a link is
// followed to the file it names.
int write_output(const std::string& text, const std::string& output) {
  if (output == "-") {
    std::cout << text << std::flush;
    return std::cout ? 0 : fail("cannot write the standard output");
  }
  if (const auto why = output_refused(output)) return write_error(output, *why);
  std::error_code code;
  std::filesystem::path target(output);
  const auto status = std::filesystem::status(target, code);  // of what a link names
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return write_in_place(target, text);
  }
  if (std::filesystem::is_symlink(target, code)) {
    target = std::filesystem::canonical(target, code);
    if (code) return write_error(output, code.message());
  }
  const int error = platform::replace_file(target, text, mode_for(target));
  return error == 0 ? 0 : write_error(output, std::strerror(error));
}

void notes(const std::vector<std::string>& messages) {
  for (const std::string& note : messages) std::cerr << kProgram << note << "\n";
}

int export_command() {
  std::string error;
  const auto file = class_file_name(given.export_class, error);
  if (!file) return fail(error);
  const Result result = export_class(*file);
  close_all_files();
  if (!result.ok) return fail_all(result.messages);
  notes(result.messages);
  return write_output(result.csv, set(given.output) ? given.output : "-");
}

int report_command() {
  std::string error;
  const auto file = class_file_name(given.report_class, error);
  if (!file) return fail(error);
  const print::Loaded loaded = print::load(*file, print::date_of(std::time(nullptr)));
  if (!loaded.ok) return fail_all(loaded.messages);
  notes(loaded.messages);
  const std::string output = set(given.output) ? given.output : loaded.report.name + ".html";
  return write_output(print::html(loaded.report), output);
}

int import_command() {
  std::string error;
  const auto file = class_file_name(given.class_name, error);
  if (!file) return fail(error);
  const auto weights = parse_weights(given.weights, *file, error);
  if (!weights) return fail(error);
  const auto text = read_whole_file(given.import_file, error);
  if (!text) return fail(error);
  const Students students = read_students(*text, given.import_file);
  if (!students.problems.empty()) {
    for (const std::string& p : students.problems) std::cerr << p << "\n";
    return 1;
  }
  const Result result = store_class(*file, students.rows, *weights, set(given.replace));
  close_all_files();
  return result.ok ? 0 : fail_all(result.messages);
}

}  // namespace

std::vector<platform::ExtraOption> options() {
  return {
      {"--export", "CLASS", "write the class CLASS as CSV (UTF-8) and end; no window",
       &given.export_class},
      {"--report", "CLASS",
       "write the class CLASS as a report to print (HTML, A4) to CLASS.html and end; no window",
       &given.report_class},
      {"--output", "FILE",
       "with --export or --report: write FILE instead (- for the standard output); --export "
       "writes the standard output without it",
       &given.output},
      {"--import", "FILE", "make a class from the CSV file FILE and end; no window",
       &given.import_file},
      {"--class", "CLASS", "with --import: the name of the new class", &given.class_name},
      {"--weights", "W1,W2,W3", "with --import: the exam weights in percent (sum 100)",
       &given.weights},
      {"--replace", "", "with --import: replace a class of that name", &given.replace},
  };
}

std::optional<int> run_command(const platform::Settings& settings) {
  if (const auto message = mismatch()) {
    std::cerr << kProgram << *message << "\nTry 'gradebook --help'.\n";
    return 2;
  }
  if (!set(given.export_class) && !set(given.import_file) && !set(given.report_class)) {
    return std::nullopt;
  }
  try {
    dos::set_drive_c(settings.drive_c);
  } catch (const std::filesystem::filesystem_error& e) {
    return fail(e.what());
  }
  if (set(given.report_class)) return report_command();
  return set(given.export_class) ? export_command() : import_command();
}

void reset_options() { given = {}; }

}  // namespace gb::roster
