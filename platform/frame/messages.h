// The programs' messages in the user's language: gettext, one catalogue a
// program (po/tr.po compiled to <locale>/tr/LC_MESSAGES/gradebook.mo),
// looked for beside the program (the build folder's locale/) and then in
// the install's locale folder. Only the language of messages follows the
// locale: numbers, letters and sorting stay as the program has them.
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

// Binds the program's catalogue; before any message is looked up.
void start_messages(const std::string& program);

// The message in the user's language (the English text when there is no
// translation, or no catalogue).
const char* _(const char* english);

// Marks a message to look up later (a table's texts).
constexpr const char* N_(const char* english) { return english; }

// The message with each %s filled in order by `parts`.
std::string filled(const char* english, std::initializer_list<std::string> parts);

}  // namespace platform
