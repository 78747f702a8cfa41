// The backups the program keeps by itself: before the first change of drive
// C on a day, a zip of the whole drive (the web page's "Download all"
// format) in $XDG_DATA_HOME/gradebook/backups/, one folder a drive C. Kept:
// every backup of the last 30 days, and of older ones the first of each
// month for a year; the rest are removed. Nothing is ever written into drive
// C itself, and a drive that cannot be written gets none.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/settings.h"

namespace gb::desktop {

using Day = std::chrono::sys_days;

// Today in local time; VELKORA_TODAY=YYYY-MM-DD stands for the clock (the
// tests' faked days).
Day today();

// The backups' folder of this drive C.
std::filesystem::path backups_folder(const std::filesystem::path& drive_c);

// A backup's file name for a day, "gradebook-drive-c-20270104.zip", and back.
std::string backup_name(Day day);
std::optional<Day> day_of(const std::string& name);

// The day's backup of the bound drive C into `folder` when there is none
// yet, then the old ones pruned. False when none could be kept (and why).
bool keep_backup(const std::filesystem::path& folder, Day day, std::string& why);

// The backups of the folder, oldest first.
std::vector<std::filesystem::path> backups_in(const std::filesystem::path& folder);

// Takes the day's backup before drive C's first change each day, from now
// on (dos::on_before_change).
void keep_daily_backups(const platform::Settings& settings);
// The same, for a change made without drive C's calls (a restore).
void back_up_before_change();

}  // namespace gb::desktop
