// The school's heading of the printed report and the student sheets: the
// school, lesson, teacher, term and head of department, kept in a settings
// file of the user's (school.conf) and given for one report by options.
//
// The file holds one "key = value" a line in UTF-8 (keys school, lesson,
// teacher, term, head); blank lines and lines starting with "#" are left
// out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb::tasks {

struct School {
  std::string school, lesson, teacher, term, head;
};

// The file's fields over `base`; a line it cannot read is named in `notes`
// ("school.conf line 3: no key \"okul\"") and left out.
School read_school(std::string_view text, School base, std::vector<std::string>& notes);

// Each field of `given` that is set replaces the one of `base`.
School overridden(School base, const std::optional<std::string> (&given)[5]);

// The settings file: $XDG_CONFIG_HOME/gradebook/school.conf when that is an
// absolute path, else $HOME/.config/gradebook/school.conf.
std::filesystem::path school_file(std::string_view xdg_config_home, std::string_view home);

// The file read: empty fields when it does not exist; a file that cannot
// be read is named in `notes`.
School load_school(const std::filesystem::path& file, std::vector<std::string>& notes);

// The settings file of this user (school_file of the environment), read.
School load_users_school(std::vector<std::string>& notes);

}  // namespace gb::tasks
