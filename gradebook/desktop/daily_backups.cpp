/*
 * Keeps dated zip backups of drive C, made just before the first change of a day, and thins out
 * the old ones. keep_daily_backups must run first: it picks the folder and registers before_change
 * as the hook, which back_up_before_change can also call directly. before_change decides from the
 * shared g_ variables whether a day is still due and hands it to keep_backup, which packs the
 * drive, writes the zip and then prunes. The file name is the only record of a backup's day, so
 * backup_name and day_of must stay in step.
 */
#include "gradebook/desktop/daily_backups.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>

#include "gradebook/desktop/backup.h"
#include "gradebook/desktop/zip.h"
#include "platform/files/dosfs.h"
#include "platform/files/host_file.h"

namespace gb::desktop {
namespace {

namespace fs = std::filesystem;
using std::chrono::days;

constexpr int kDailyKept = 30, kMonthlyKept = 365;
constexpr char kPrefix[] = "gradebook-drive-c-";

// The 32-bit FNV-1a hash, with multiplication that wraps. The result becomes part of a folder name
// in backups_folder, so another hash would lead away from the backups already made. Bytes are
// taken as unsigned so that those above 127 hash alike on every platform.
std::uint32_t fnv1a(const std::string& text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// "2027-01-04" or "20270104", nothing else.
std::optional<Day> parse_day(std::string text) {
  if (text.size() == 10 && text[4] == '-' && text[7] == '-')
    text = text.substr(0, 4) + text.substr(5, 2) + text.substr(8);
  if (text.size() != 8 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // From here on the text is eight digits, so std::stoi cannot throw.
    return std::nullopt;
  }
  const int y = std::stoi(text.substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(text.substr(4, 2))),
                 d = static_cast<unsigned>(std::stoi(text.substr(6, 2)));
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                        std::chrono::day(d)};
  // Refuses days the calendar lacks, such as 20270230.
  if (!ymd.ok()) return std::nullopt;
  return Day(ymd);
}

// The backups to remove on `day`: older than 30 days, unless the first of
// their month still kept and younger than a year.
std::vector<fs::path> pruned(const std::vector<fs::path>& backups, Day day) {
  // The key differs for each month across years: December 2026 gives 24324 and January 2027 gives
  // 24325.
  std::map<int, Day> first_of_month;  // year * 12 + month -> the earliest there
  for (const fs::path& b : backups) {
    // Every path must have a name day_of can read, as those from backups_in do; the optional is
    // used unchecked.
    const Day d = *day_of(b.filename().string());
    if (day - d >= days(kMonthlyKept)) continue;
    const std::chrono::year_month_day ymd{d};
    const int month = int(ymd.year()) * 12 + int(unsigned(ymd.month()));
    const auto it = first_of_month.find(month);
    if (it == first_of_month.end() || d < it->second) first_of_month[month] = d;
  }
  std::vector<fs::path> out;
  for (const fs::path& b : backups) {
    const Day d = *day_of(b.filename().string());
    // On 2027-03-15 a backup of 2027-03-01 is 14 days old and stays. Of 2027-01-04 and 2027-01-05,
    // 70 and 69 days old, the first stays as the earliest of January and the second goes.
    if (day - d < days(kDailyKept)) continue;
    const std::chrono::year_month_day ymd{d};
    const auto it = first_of_month.find(int(ymd.year()) * 12 + int(unsigned(ymd.month())));
    if (it != first_of_month.end() && it->second == d) continue;
    out.push_back(b);
  }
  return out;
}

// The hook's state: the folder of the bound drive C, and the day whose
// backup is known to be there.
fs::path g_folder;
std::optional<Day> g_kept;
std::time_t g_next_look = 0;  // the day is looked at again from then on

void before_change() {
  const std::time_t now = std::time(nullptr);
  // Once a day is settled, the calendar is consulted at most once a minute, so frequent changes
  // stay cheap; a new day may be noticed up to a minute late.
  if (g_kept && now < g_next_look) return;
  g_next_look = now + 60;
  const Day day = today();
  if (g_kept == day || g_folder.empty()) return;
  g_kept = day;  // once a day, kept or not: a failure is said once
  std::string why;
  // An empty reason marks the cases keep_backup passes over quietly: a drive that cannot be
  // written, or a backups folder inside it.
  if (!keep_backup(g_folder, day, why) && !why.empty()) {
    std::cerr << "gradebook: no backup today: " << why << "\n";
  }
}

bool inside(const fs::path& path, const fs::path& folder) {
  std::error_code code;
  const fs::path a = fs::weakly_canonical(path, code), b = fs::weakly_canonical(folder, code);
  // Paths are compared part by part, so /a/bc is not inside /a/b, while a folder does count as
  // inside itself.
  const auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}

}  // namespace

Day today() {
  if (const char* faked = std::getenv("VELKORA_TODAY")) {
    // A value that is no valid day is ignored, and the clock is used.
    if (const auto day = parse_day(faked)) return *day;
  }
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // Local time, so the day changes at the user's midnight.
  localtime_r(&now, &t);
  return Day(std::chrono::year_month_day{std::chrono::year(t.tm_year + 1900),
                                         std::chrono::month(unsigned(t.tm_mon + 1)),
                                         std::chrono::day(unsigned(t.tm_mday))});
}

fs::path backups_folder(const fs::path& drive_c) {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is passed over, as the base directory convention asks.
  const fs::path base =
      data && data[0] == '/' ? fs::path(data) : fs::path(home ? home : ".") / ".local" / "share";
  std::error_code code;
  const std::string key = fs::weakly_canonical(drive_c, code).string();
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08x", fnv1a(key));
  // The hash of the whole path keeps apart two drives whose folders have the same last name; the
  // name in front is for people to read.
  return base / "gradebook" / "backups" / (drive_c.filename().string() + "-" + hash);
}

std::string backup_name(Day day) {
  const std::chrono::year_month_day ymd{day};
  char text[40];
  // Zero padding makes the order of names the order of days: 4 January 2027 gives
  // gradebook-drive-c-20270104.zip.
  std::snprintf(text, sizeof text, "%s%04d%02u%02u.zip", kPrefix, int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()));
  return text;
}

std::optional<Day> day_of(const std::string& name) {
  const std::string prefix = kPrefix;
  if (!name.starts_with(prefix) || !name.ends_with(".zip")) return std::nullopt;
  // The length cannot go below zero: the prefix holds no dot, so it cannot overlap ".zip".
  return parse_day(name.substr(prefix.size(), name.size() - prefix.size() - 4));
}

std::vector<fs::path> backups_in(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code code;
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    std::error_code kind;
    // Files with other names are left out here, and so are never pruned.
    if (it->is_regular_file(kind) && day_of(it->path().filename().string())) {
      found.push_back(it->path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool keep_backup(const fs::path& folder, Day day, std::string& why) {
  const fs::path& root = dos::drive_c();
  // A drive that cannot be written has nothing to lose; one that holds
  // the backups' folder would have them in its backups.
  if (::access(root.c_str(), W_OK) != 0 || inside(folder, root)) return false;
  const fs::path file = folder / backup_name(day);
  std::error_code code;
  const auto files = drive_c_files(root, dos::folder_at_top(), why);
  if (!files) return false;
  // A backup already there is left alone, so the day keeps its earliest state. An empty drive
  // makes no zip, yet still counts as success.
  if (!fs::exists(file, code) && !files->empty()) {
    fs::create_directories(folder, code);
    const auto bytes = zip(*files);
    const int error = platform::replace_file(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        platform::new_file_mode());
    if (error != 0) {
      why = file.string() + ": " + std::strerror(error);
      return false;
    }
  }
  // Pruning comes last, so a failed read or write returns before any old backup is removed.
  for (const fs::path& old : pruned(backups_in(folder), day)) fs::remove(old, code);
  return true;
}

void keep_daily_backups(const platform::Settings& settings) {
  g_folder = backups_folder(settings.drive_c);
  // With no day kept, before_change ignores g_next_look, so the next change is looked at without
  // waiting.
  g_kept.reset();
  dos::on_before_change(before_change);
}

void back_up_before_change() { before_change(); }

}  // namespace gb::desktop
