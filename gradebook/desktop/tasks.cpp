/*
 * Carries out --task, --backups and --restore on drive C and returns the exit status. options()
 * hands out pointers into `given`; run_command() then reads what was put there, binds drive C,
 * takes the writer lock and calls the chosen row of kTasks with the dialogs. The same table feeds
 * the help text, the window's list and writes_drive_c(), so a new row reaches all of them. Task
 * functions report their own errors through the dialogs and return 0, 1, kCancelled or kRestart.
 */
#include "gradebook/desktop/tasks.h"

#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "gradebook/desktop/backup.h"
#include "gradebook/desktop/daily_backups.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/classes.h"
#include "gradebook/tasks/command.h"
#include "gradebook/tasks/output.h"
#include "gradebook/tasks/overview.h"
#include "gradebook/tasks/print.h"
#include "gradebook/tasks/roster.h"
#include "gradebook/tasks/school.h"
#include "gradebook/tasks/school_roster.h"
#include "gradebook/tasks/workbook.h"
#include "platform/files/dosfs.h"
#include "platform/files/host_file.h"
#include "platform/frame/messages.h"
#include "platform/frame/options.h"

extern char** environ;

namespace gb::desktop {
namespace {

using platform::_;
using platform::filled;
using platform::N_;

namespace fs = std::filesystem;

// A string of one NUL character. No command-line argument can contain one, so it can't be mistaken
// for anything typed, not even an empty argument. It has to be defined above `given`, whose
// members are copied from it during static initialization.
const std::string kUnset(1, '\0');
// A member that still equals kUnset means its option was not given.
struct Values {
  std::string task = kUnset, restore = kUnset, backups = kUnset;
};
Values given;

constexpr char kProgram[] = "gradebook";
// The dialogs' title: the name Turkish teachers know the program by.
constexpr char kTitle[] = "Sınıf Not Defteri";
// A zip a restore reads: drive C of a million students, many times over.
constexpr std::size_t kLargestZip = 256u << 20;

// Local time in an order that sorts by name: 4 January 2027, 09:30:05 gives "20270104-093005".
std::string stamp(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &t);
  return text;
}

// The size is checked before anything is loaded, so an oversized file costs no memory; a file of
// exactly `most` bytes is still accepted. On failure `error` holds a message ready to show.
std::optional<std::vector<std::uint8_t>> read_file(const fs::path& path, std::size_t most,
                                                   std::string& error) {
  std::error_code code;
  const auto size = fs::file_size(path, code);
  if (code) {
    error = filled("%s cannot be read (%s)", {path.string(), code.message()});
    return std::nullopt;
  }
  if (size > most) {
    error = filled("%s is too large", {path.string()});
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // The iterators work on the stream's buffer and set no flags on the stream itself, so what shows
  // here is a file that could not be opened.
  if (!in.eof() && in.fail()) {
    error = filled("%s cannot be read", {path.string()});
    return std::nullopt;
  }
  return bytes;
}

// replace_file() gives 0 or an errno value, which becomes the reason in the message; callers get 0
// or 1, fit to return as a status.
int write_file(const fs::path& path, std::string_view bytes, std::string& error) {
  const int code = platform::replace_file(path, bytes, platform::new_file_mode());
  if (code != 0) error = filled("%s cannot be written (%s)", {path.string(), std::strerror(code)});
  return code == 0 ? 0 : 1;
}

// Lets a task show its error and end in one statement, `return failed(d, error)`.
int failed(Dialogs& d, const std::string& text) {
  d.error(kTitle, text);
  return 1;
}

std::string lines_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
  return text;
}

// Starts a program and leaves it running (a browser stays open); false
// when it cannot be started.
bool start_program(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Nobody waits for the child, so true says no more than that it was started; what it does
  // afterwards is not seen.
  pid_t pid = 0;
  return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0;
}

// ---- Classes -----------------------------------------------------------------

// The classes of drive C, their names as --export takes them and their
// numbers of students.
std::vector<std::vector<std::string>> class_rows() {
  std::vector<std::vector<std::string>> rows;
  const auto folder = dos::find(kDataDir);
  std::error_code code;
  if (!folder) return rows;
  // An error while listing ends the loop with the rows found so far. Errors about a single entry
  // go to `kind` instead, so one unreadable file does not cut the list short.
  for (fs::directory_iterator it(*folder, code), end; !code && it != end; it.increment(code)) {
    const auto file = tasks::class_file_of(it->path().filename().string());
    std::error_code kind;
    // is_regular_file() follows links, so links need their own test to be left out.
    if (!file || it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
    const auto size = it->file_size(kind);
    const std::string base = file->substr(0, file->size() - 4);
    // Records have a fixed size, so the count comes from the file's length without opening it. The
    // division drops an incomplete record at the end, and a size that can't be read shows as 0.
    rows.push_back({tasks::name_in_capitals(base, tasks::Dotless::kKept),
                    std::to_string(kind ? 0 : size / kOgrSize)});
  }
  // Directory order is arbitrary; the name is the first cell, so this sorts by name.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The class file the teacher chose from the list, or nothing.
std::optional<std::string> choose_class(Dialogs& d, const std::string& title) {
  const auto rows = class_rows();
  if (rows.empty()) {
    d.error(kTitle, filled("Drive C (%s) has no classes.", {dos::drive_c().string()}));
    return std::nullopt;
  }
  const auto name = d.choose(title, {_("Class"), _("Students")}, rows);
  if (!name) return std::nullopt;
  std::string error;
  // The list shows names in capitals without the extension, so the answer has to be turned into a
  // file name again. A refusal is shown here and returned as nothing, which is why callers can
  // treat it like Esc without a message of their own.
  const auto file = tasks::class_file_name(*name, error);
  if (!file) d.error(kTitle, error);
  return file;
}

// ---- Drive C -----------------------------------------------------------------

bool folded_is(const fs::path& p, std::string_view name) {
  return dos::same_name(p.filename().string(), name);
}

// The path returned carries the folder's name as it is spelled on the disk. A folder that can't be
// listed gives nothing, the same as one without a match.
std::optional<fs::path> child_folder(const fs::path& folder, std::string_view name) {
  std::error_code code;
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    std::error_code kind;
    if (!it->is_symlink(kind) && it->is_directory(kind) && folded_is(it->path(), name)) {
      return it->path();
    }
  }
  return std::nullopt;
}

// Goes by the extension alone, without the name check of class_rows(); drive_for() needs to know
// just whether there are any.
std::vector<fs::path> class_files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code code;
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    std::error_code kind;
    if (!it->is_symlink(kind) && it->is_regular_file(kind) &&
        dos::same_name(it->path().extension().string(), ".DAT")) {
      files.push_back(it->path());
    }
  }
  return files;
}

int choose_drive(Dialogs& d, const platform::Settings&) {
  const auto chosen = d.folder(_("The folder of the classes, or a USB stick (drive C)"));
  if (!chosen) return kCancelled;
  const DriveChoice choice = drive_for(*chosen);
  // An empty folder may be a wrong click or a new start, so the teacher is asked before anything
  // is remembered; saying no leaves the earlier choice in place.
  if (choice.found == Found::kNoClasses &&
      !d.question(kTitle,
                  filled("%s holds no classes. New classes will be written to %s. Use "
                         "this folder?",
                         {choice.drive_c.string(), (choice.drive_c / "ZERMIN").string()}))) {
    return kCancelled;
  }
  const bool at_top = choice.found == Found::kClassesAtTop;
  std::string error;
  if (remember_drive_c(choice.drive_c, at_top ? kDataFolderName : "", error) != 0) {
    return failed(d, error);
  }
  const auto zermin = child_folder(choice.drive_c, kDataFolderName);
  // Names the folder really in use: the chosen one itself, the existing subfolder in its own
  // spelling, or the path where new classes will go.
  const fs::path used = at_top ? choice.drive_c : zermin ? *zermin : choice.drive_c / "ZERMIN";
  std::string text = filled("Drive C is now %s.\nThe folder of the classes: %s",
                            {choice.drive_c.string(), used.string()});
  if (at_top)
    text += "\n" +
            std::string(
                _("(No ZERMIN folder: the classes are used as they are, in this folder itself.)"));
  d.info(kTitle, text);
  // The choice has been written to the configuration but not bound in this process, so it takes
  // effect at the next start.
  return kRestart;
}

// ---- Report, export, import --------------------------------------------------

fs::path reports_folder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CACHE_HOME is ignored, as the XDG rules ask. With it unset and HOME=/home/t the
  // reports go to /home/t/.cache/gradebook/reports.
  const fs::path base =
      cache && cache[0] == '/' ? fs::path(cache) : fs::path(home ? home : ".") / ".cache";
  return base / kProgram / "reports";
}

// The class's report (or, with `students`, its sheets for the parents)
// written to the reports' folder and opened in the browser to print.
int open_report(Dialogs& d, bool students) {
  const auto file =
      choose_class(d, students ? _("The class of the student sheets") : _("The class to print"));
  if (!file) return kCancelled;
  print::Loaded loaded = print::load(*file, print::date_of(std::time(nullptr)));
  // Comes before the check of loaded.ok so that the files are closed on the failing path too.
  close_all_files();
  if (!loaded.ok) return failed(d, lines_of(loaded.messages));
  loaded.report.school = tasks::load_users_school(loaded.messages);
  // The result is not looked at here: if the folder can't be made, write_file() below fails and
  // reports it.
  std::error_code code;
  fs::create_directories(reports_folder(), code);
  // The report and the sheets of a class have separate names, "9A.html" and "9A-students.html", so
  // printing one keeps the other; printing the same again replaces it.
  const fs::path out =
      reports_folder() / (loaded.report.name + (students ? "-students.html" : ".html"));
  std::string error;
  const std::string html =
      students ? print::student_sheets(loaded.report) : print::html(loaded.report);
  if (write_file(out, html, error) != 0) return failed(d, error);
  // The report is already on the disk by now, so a missing xdg-open is no failure: the teacher is
  // told where to find it and the status stays 0.
  if (!start_program({"xdg-open", out.string()})) {
    d.info(kTitle,
           filled("The report is in %s: open it in a browser to print it.", {out.string()}));
  }
  return 0;
}

int print_report(Dialogs& d, const platform::Settings&) { return open_report(d, false); }

int print_sheets(Dialogs& d, const platform::Settings&) { return open_report(d, true); }

// The class as a spreadsheet's file at `path`: an xlsx workbook, or CSV
// for Excel in a Turkish locale when the name ends in .csv; the reason it
// failed in `error`.
int export_for_spreadsheet(const std::string& file, const std::string& path, std::string& error) {
  // Checked before the class is read, so a refused path costs no work.
  if (const auto refusal = refuse_output(path)) {
    error = *refusal;
    return 1;
  }
  std::string extension = fs::path(path).extension().string();
  // Makes ".CSV" count as ".csv". The cast matters because tolower() is undefined for the negative
  // values a plain char can have.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool csv = extension == ".csv";
  const tasks::Result result =
      csv ? tasks::export_class(file, tasks::Style::kExcel) : tasks::export_xlsx(file);
  close_all_files();
  if (!result.ok) {
    error = lines_of(result.messages);
    return 1;
  }
  // result.csv holds the bytes of whichever format was made, the workbook's as well.
  return write_file(path, result.csv, error);
}

int export_class(Dialogs& d, const platform::Settings&) {
  const auto file = choose_class(d, _("The class to export for Excel"));
  if (!file) return kCancelled;
  const auto path = d.save_file(_("Excel workbook (.xlsx; a name ending in .csv writes CSV)"),
                                tasks::class_of(*file) + ".xlsx");
  if (!path) return kCancelled;
  std::string error;
  if (export_for_spreadsheet(*file, *path, error) != 0) return failed(d, error);
  d.info(kTitle, filled("The class %s is written to %s.", {tasks::class_of(*file), *path}));
  return 0;
}

bool class_exists(const std::string& file) {
  // The buffer has room for a short name after kDataDir, so `file` must be one that
  // class_file_name() returned, never free text.
  char path[sizeof kDataDir + 13];
  data_path(path, file.c_str());
  // A class counts as present when it has a data file or just an entry in the weights, so leftover
  // weights also make the import ask first.
  return dos::find(path).has_value() || weights_of(read_weights_file(), file.c_str()) != nullptr;
}

// All questions and all parsing come before store_class(), so closing a dialog, a bad weight or an
// unreadable list leaves drive C as it was.
int import_roster(Dialogs& d, const platform::Settings&) {
  const auto roster = d.open_file(
      _("A class list (Excel, LibreOffice or CSV)"),
      {"*.xlsx", "*.XLSX", "*.ods", "*.ODS", "*.xls", "*.XLS", "*.csv", "*.CSV", "*.txt"});
  if (!roster) return kCancelled;
  // Just a suggestion, "2026-sin" for 2026-sinif-listesi.xlsx; whatever the teacher confirms is
  // checked by class_file_name() below.
  std::string offered = fs::path(*roster).stem().string().substr(0, 8);
  const auto name = d.entry(kTitle, _("The new class's name (at most 8 letters):"), offered);
  if (!name) return kCancelled;
  std::string error;
  const auto file = tasks::class_file_name(*name, error);
  if (!file) return failed(d, error);
  const auto text_of_weights =
      d.entry(kTitle, _("The weights of the three exams (adding up to 100):"), "30,30,40");
  if (!text_of_weights) return kCancelled;
  const auto weights = tasks::parse_weights(*text_of_weights, *file, error);
  if (!weights) return failed(d, error);
  const auto text = tasks::read_whole_file(*roster, error, tasks::kMaxRosterBytes);
  if (!text) return failed(d, error);
  const tasks::Students students = tasks::read_roster(*text, *roster, {});
  // Problems stop the import with nothing stored, while notes are shown with the summary once the
  // class has been taken in.
  if (!students.problems.empty()) return failed(d, lines_of(students.problems));
  const bool exists = class_exists(*file);
  if (exists &&
      !d.question(kTitle, filled("The class %s is there already. Put this list in its place?",
                                 {tasks::class_of(*file)}))) {
    return kCancelled;
  }
  // `exists` can be true here only after the teacher agreed to the replacement, so it tells
  // store_class() that overwriting is allowed.
  const tasks::Result result = tasks::store_class(*file, students.records, *weights, exists);
  close_all_files();
  if (!result.ok) return failed(d, lines_of(result.messages));
  std::string summary = filled("%s students taken into the class %s.",
                               {std::to_string(students.count()), tasks::class_of(*file)});
  if (!students.notes.empty()) summary += "\n" + lines_of(students.notes);
  d.info(kTitle, summary);
  return 0;
}

// ---- Backup and restore ------------------------------------------------------

int back_up(Dialogs& d, const platform::Settings&) {
  const std::string name = std::string(kProgram) + "-drive-c-" + stamp(std::time(nullptr)) + ".zip";
  const auto path = d.save_file(_("Backup (zip)"), name);
  if (!path) return kCancelled;
  std::string error;
  // The place to save is asked first, so a cancelled dialog costs no reading of the drive. The
  // whole zip is then built in memory before the target is touched, so a drive that can't be read
  // leaves an older file of that name alone.
  const auto entries = drive_c_files(dos::drive_c(), dos::folder_at_top(), error);
  if (!entries) return failed(d, error);
  const auto bytes = zip(*entries);
  if (write_file(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                 error) != 0) {
    return failed(d, error);
  }
  d.info(kTitle,
         filled("%s files written to the backup %s.", {std::to_string(entries->size()), *path}));
  return 0;
}

// Shared by the dialog and the command line, which differ in `replace`: it gets the name of a file
// that is there with other contents and answers whether the backup's should take its place.
std::optional<Restored> restore_file(const std::string& path,
                                     const std::function<bool(const std::string&)>& replace,
                                     std::string& error) {
  const auto bytes = read_file(path, kLargestZip, error);
  if (!bytes) return std::nullopt;
  const auto entries = unzip(*bytes, largest_restored_file(), error);
  if (!entries) {
    error = path + ": " + error;
    return std::nullopt;
  }
  // Placed after the zip has been read and unpacked, so a broken one changes nothing, and before
  // restore(), so the day's backup still holds the state from before the merge.
  back_up_before_change();
  return restore(*entries, replace);
}

int restore_backup(Dialogs& d, const platform::Settings&) {
  const auto path = d.open_file(_("The backup to restore (zip)"), {"*.zip", "*.ZIP"});
  if (!path) return kCancelled;
  std::string error;
  const auto done = restore_file(
      *path,
      [&d](const std::string& name) {
        return d.question(
            kTitle,
            filled("%s is there already, otherwise. Replace it with the backup's?", {name}));
      },
      error);
  if (!done) return failed(d, error);
  d.info(kTitle, done->summary());
  // The summary is shown either way; the status is 1 when some entries were refused, even though
  // others may have been merged.
  return done->refused.empty() ? 0 : 1;
}

// The two flags at the end are `restarts` and `writes`, false when left out. A task that changes
// drive C must set the second, or run_command() lets go of the writer lock before the task runs.
// Labels stay untranslated here and are translated in host_tasks(). The order of the rows is the
// order of the help text and of the window's list.
const std::vector<Task> kTasks = {
    {"drive", N_("Drive C: a folder or USB stick"), choose_drive, true},
    {"report", N_("Print a class report"), print_report},
    {"sheets", N_("Student sheets for the parents"), print_sheets},
    {"export", N_("Export for Excel"), export_class},
    {"import", N_("Import a class list from Excel"), import_roster, false, true},
    {"backup", N_("Back up (zip)"), back_up},
    {"restore", N_("Restore a backup"), restore_backup, false, true},
};

// The pointer leads into kTasks and stays valid for the whole run; an unknown name gives null. The
// match is exact, capitals included.
const Task* task_named(const std::string& name) {
  const auto it =
      std::find_if(kTasks.begin(), kTasks.end(), [&](const Task& t) { return name == t.name; });
  return it == kTasks.end() ? nullptr : &*it;
}

int bind_drive_c(const fs::path& root, const std::string& top) {
  try {
    // set_drive_c() throws for a root it can't use. No dialogs exist yet at this point, so the
    // reason goes to standard error.
    dos::set_drive_c(root);
  } catch (const fs::filesystem_error& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 1;
  }
  dos::set_folder_at_top(top);
  return 0;
}

int restore_command(const std::string& path) {
  std::string error;
  const auto done = restore_file(
      path, [](const std::string&) { return false; }, error);
  if (!done) {
    std::cerr << kProgram << ": " << error << "\n";
    return 1;
  }
  std::cout << done->summary() << "\n";
  return done->refused.empty() ? 0 : 1;
}

}  // namespace

const std::vector<Task>& tasks() { return kTasks; }

DriveChoice drive_for(const fs::path& chosen) {
  fs::path folder = chosen.lexically_normal();
  // A path ending in a slash has an empty last part, which would match no name:
  // "/media/stick/ZERMIN/" becomes "/media/stick/ZERMIN" here, and the next test then gives
  // "/media/stick" as drive C.
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
  if (folded_is(folder, "ZERMIN") && folder.has_parent_path()) {
    return {folder.parent_path(), Found::kZerminItself};
  }
  // Looked for before loose class files, so on a stick that has both, the ZERMIN folder wins.
  if (child_folder(folder, "ZERMIN")) return {folder, Found::kZerminInside};
  return {folder, class_files_in(folder).empty() ? Found::kNoClasses : Found::kClassesAtTop};
}

int remember_drive_c(const fs::path& drive_c, const std::string& top, std::string& error) {
  const fs::path folder = platform::Environment::config_folder(kProgram);
  std::error_code code;
  fs::create_directories(folder, code);
  // The path is made absolute because the next start may have another current folder. The name of
  // the top folder follows on a second line when there is one: "/media/stick", then "ZERMIN".
  const std::string text = fs::absolute(drive_c).string() + "\n" + (top.empty() ? "" : top + "\n");
  return write_file(folder / platform::kRememberedDriveC, text, error);
}

// The pointers refer to the members of `given`, which lives as long as the program, so the list
// may be kept and parsed later.
std::vector<platform::ExtraOption> options() {
  std::string names;
  for (const Task& t : kTasks) names += (names.empty() ? "" : ", ") + std::string(t.name);
  return {
      {"--task", "NAME",
       filled("do one task through the desktop's dialogs (zenity) and end: %s", {names}),
       &given.task},
      {"--backups", "", _("list the backups kept of drive C, oldest first, and end"),
       &given.backups},
      {"--restore", "FILE",
       _("merge a zip of drive C (a backup, the web page's \"Download all\") into drive C and "
         "end; classes that differ are kept"),
       &given.restore},
  };
}

std::optional<int> run_command(const platform::Settings& settings) {
  // Comes first, even when no option of this file was given, so that changes made later in the run
  // are preceded by the day's backup too.
  keep_daily_backups(settings);
  // Answered before the other two options are looked at; listing needs neither a bound drive C nor
  // the lock.
  if (given.backups != kUnset) {
    for (const auto& b : backups_in(backups_folder(settings.drive_c)))
      std::cout << b.string() << "\n";
    return 0;
  }
  // Nothing, as opposed to a status, tells the caller that there was no command here and the
  // program should go on.
  if (given.task == kUnset && given.restore == kUnset) return std::nullopt;
  if (given.task != kUnset && given.restore != kUnset) {
    std::cerr << kProgram << ": " << _("--task and --restore do not go together") << "\n";
    return 2;
  }
  const Task* task = given.task == kUnset ? nullptr : task_named(given.task);
  if (given.task != kUnset && !task) {
    std::cerr << kProgram << ": " << filled("no task '%s'", {given.task}) << "\n"
              << _("Try 'gradebook --help'.") << "\n";
    return 2;
  }
  // Drive C has to be bound before the lock is taken and before a task runs, as the tasks reach it
  // through dos::drive_c() and dos::find().
  if (const int status = bind_drive_c(settings.drive_c, settings.drive_c_top)) return status;
  // A task of the window's list runs under the window's own lock, handed
  // over by the window (see the task list); any other waits for it.
  dos::WriterLock lock;
  if (const auto status = tasks::take_drive_c(writes_drive_c(), lock)) return *status;
  // A task that just reads gives the lock up before its first dialog, so an open dialog doesn't
  // hold up other writers. A writing task keeps it until this function returns.
  if (!writes_drive_c()) lock.release();
  // Unknown names were turned away above, so no task means --restore. It asks nothing and
  // therefore skips the test for dialogs.
  if (!task) return restore_command(given.restore);
  // Without zenity the questions go to the terminal; with no terminal
  // either (the launcher, the window's list) nobody could answer them.
  if (!on_path("zenity") && !::isatty(STDIN_FILENO)) {
    std::cerr << kProgram << ": " << _("no dialogs: zenity is not installed (package zenity)")
              << "\n";
    return 1;
  }
  const auto dialogs = desktop_dialogs();
  return task->run(*dialogs, settings);
}

// Assigns in place, so the pointers given out by options() stay valid.
void reset_options() { given = {}; }

// Reads `given`, so it has a meaning only once the options have been parsed. An unknown task name
// counts as not writing.
bool writes_drive_c() {
  if (given.restore != kUnset) return true;
  const Task* task = given.task == kUnset ? nullptr : task_named(given.task);
  return task && task->writes;
}

std::vector<platform::HostTask> host_tasks() {
  std::vector<platform::HostTask> list;
  // Each row becomes the arguments `--task NAME`, so a task picked in the window goes through
  // run_command() like one typed on the command line. Translating at the call gives the label in
  // the language set by then.
  for (const Task& t : kTasks) list.push_back({_(t.label), {"--task", t.name}, t.restarts});
  return list;
}

}  // namespace gb::desktop
