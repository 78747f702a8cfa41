#include "platform/frame/start.h"

#include <system_error>

#include "platform/dos/console.h"
#include "platform/files/dosfs.h"

namespace platform {

void start(Backend& backend, const Settings& settings) {
  bind(backend, settings);  // fonts first: they may fail
  if (!settings.drive_c.empty()) {
    dos::set_drive_c(settings.drive_c);
    dos::set_folder_at_top(settings.drive_c_top);
  }
  dos::reset_console();
}

std::optional<std::string> folder_problem(const std::filesystem::path& folder) {
  // From the folder up to the first part that exists: that one must be a
  // folder (or a link to one) for the rest to be made inside it.
  for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(p, error);
    if (status.type() == std::filesystem::file_type::not_found) {
      if (p == p.parent_path()) break;
      continue;
    }
    if (error) return p.string() + ": " + error.message();
    if (std::filesystem::is_directory(status)) return std::nullopt;
    return p.string() + " is not a folder";
  }
  return std::nullopt;
}

}  // namespace platform
