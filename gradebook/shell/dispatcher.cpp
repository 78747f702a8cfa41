#include "gradebook/shell/dispatcher.h"

#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"

namespace gb {

void run_screens(Screen first) {
  Screen next = first;
  for (;;) {
    if (next == nullptr) next = kontrol;
    if (next == kontrol) close_all_files();
    try {
      next = next().screen;
    } catch (const ToMainMenu&) {
      next = kontrol;
    }
  }
}

}  // namespace gb
