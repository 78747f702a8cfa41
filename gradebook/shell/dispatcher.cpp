#include "gradebook/shell/dispatcher.h"

#include "gradebook/kit/contrast.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/frame/speech.h"

namespace gb {

void run_screens(Screen first) {
  apply_contrast();
  Screen next = first, last = nullptr;
  for (;;) {
    if (next == nullptr) next = kontrol;
    if (next == kontrol) close_all_files();
    // Back from an operation: the listener is told where she is again.
    if (next == kontrol && last != nullptr && last != menuciz) speech::place("Ana menü");
    last = next;
    try {
      next = next().screen;
    } catch (const ToMainMenu&) {
      next = kontrol;
    }
  }
}

}  // namespace gb
