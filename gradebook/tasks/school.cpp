/*
 * Turns "key = value" text into the five heading fields, which options can then replace.
 * load_users_school gets the path from school_file, load_school fetches the bytes, and read_school
 * hands the lines that are neither blank nor "#" to apply. Problems become notes and do not stop
 * the reading.
 */
#include "gradebook/tasks/school.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gradebook/tasks/text.h"
#include "platform/frame/messages.h"

namespace gb::tasks {
namespace {

using platform::filled;

// The keys in the order of the options (--school, --lesson, --teacher,
// --term, --head).
constexpr std::string_view kKeys[5] = {"school", "lesson", "teacher", "term", "head"};
// Matched by index to kKeys, and in overridden to the given options: an entry moved in one of the
// three alone sends values to the wrong field.
constexpr std::string School::*kFields[5] = {&School::school, &School::lesson, &School::teacher,
                                             &School::term, &School::head};

std::string_view trimmed(std::string_view text) {
  // With "\r" among the spaces, a line of a CRLF file does not carry it into its value.
  constexpr std::string_view kSpace = " \t\r";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) + 1 - first);
}

// The field a line sets, and its value; false when it names no field.
bool apply(std::string_view line, School& school) {
  // The first "=" splits, so "lesson = A=B" stores "A=B", and "term =" stores an empty text over
  // the base's.
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = trimmed(line.substr(0, equals));
  for (std::size_t i = 0; i < 5; ++i) {
    if (key == kKeys[i]) {
      school.*kFields[i] = std::string(trimmed(line.substr(equals + 1)));
      return true;
    }
  }
  return false;
}

}  // namespace

School read_school(std::string_view text, School base, std::vector<std::string>& notes) {
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    // apply writes into `base` as it is tested, so a key given twice keeps its last value.
    if (line.empty() || line.front() == '#' || apply(line, base)) continue;
    notes.push_back(
        filled("school.conf line %s: not \"KEY = VALUE\" with KEY school, lesson, teacher, term or "
               "head: %s",
               {std::to_string(number), in_quotes(line)}));
  }
  return base;
}

School overridden(School base, const std::optional<std::string> (&given)[5]) {
  for (std::size_t i = 0; i < 5; ++i) {
    // An option given as an empty text still counts as set and clears the field.
    if (given[i]) base.*kFields[i] = *given[i];
  }
  return base;
}

std::filesystem::path school_file(std::string_view xdg_config_home, std::string_view home) {
  const std::filesystem::path config =
      !xdg_config_home.empty() && xdg_config_home.front() == '/'
          ? std::filesystem::path(xdg_config_home)
          : std::filesystem::path(home.empty() ? "." : home) / ".config";
  return config / "gradebook" / "school.conf";
}

School load_school(const std::filesystem::path& file, std::vector<std::string>& notes) {
  std::error_code code;
  if (!std::filesystem::exists(file, code)) return {};
  std::ifstream in(file, std::ios::binary);
  std::string text;
  if (std::filesystem::is_regular_file(file, code) && in) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Reading through the buffer's iterators leaves the stream's state alone, so reaching the end
  // does not make !in true.
  if (!std::filesystem::is_regular_file(file, code) || !in || in.bad()) {
    notes.push_back(
        filled("cannot read %s; the heading is left empty", {shown(file.string(), 200)}));
    return {};
  }
  return read_school(text, {}, notes);
}

School load_users_school(std::vector<std::string>& notes) {
  const auto env = [](const char* name) {
    // A string_view must not be built from null, so an unset variable becomes "".
    const char* value = std::getenv(name);
    return std::string_view(value ? value : "");
  };
  return load_school(school_file(env("XDG_CONFIG_HOME"), env("HOME")), notes);
}

}  // namespace gb::tasks
