#include "platform/frame/start.h"

#include "platform/dos/console.h"
#include "platform/dos/dosfs.h"

namespace platform {

void start(Backend& backend, const Settings& settings) {
  bind(backend, settings);  // fonts first: they may fail
  if (!settings.drive_c.empty()) dos::set_drive_c(settings.drive_c);
  dos::reset_console();
}

}  // namespace platform
