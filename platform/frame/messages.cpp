/*
 * Binds one gettext catalogue and looks messages up in it. The domain name is shared by all
 * lookups and stays empty until start_messages has run, so a text fetched earlier comes back in
 * English.
 */
#include "platform/frame/messages.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>
#endif

namespace platform {
namespace {

std::string g_domain;

}  // namespace

void start_messages(const std::string& program) {
#ifndef __EMSCRIPTEN__
  namespace fs = std::filesystem;
  std::setlocale(LC_MESSAGES, "");
  std::error_code error;
  const fs::path beside = fs::read_symlink("/proc/self/exe", error).parent_path() / "locale";
  // A failed read of the program's own link also ends in the install's folder.
  const fs::path folder = !error && fs::is_directory(beside, error) ? beside : VELKORA_LOCALE_DIR;
  bindtextdomain(program.c_str(), folder.c_str());
  bind_textdomain_codeset(program.c_str(), "UTF-8");
  g_domain = program;
#else
  (void)program;
#endif
}

const char* _(const char* english) {
#ifndef __EMSCRIPTEN__
  if (!g_domain.empty()) return dgettext(g_domain.c_str(), english);
#endif
  return english;
}

std::string filled(const char* english, std::initializer_list<std::string> parts) {
  const std::string pattern = _(english);
  std::string out;
  auto part = parts.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Inserted parts are not scanned again, and a %s beyond the last part stays as written.
    if (pattern.compare(i, 2, "%s") == 0 && part != parts.end()) {
      out += *part++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace platform
