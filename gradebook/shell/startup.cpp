#include "gradebook/shell/startup.h"

#include <cstdio>
#include <string>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/shell/dispatcher.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/shell/one_writer.h"
#include "gradebook/shell/opening.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/messages.h"
#include "platform/frame/runtime.h"
#include "platform/frame/speech.h"

namespace gb {

void reset_shell_state() {
  menu = MenuState{};
  il = 100;
  jl = 100;
  ay = 0;
}

void graphicac() {
  int gd = bgi::DETECT;
  int gm = 0;
  bgi::initgraph(&gd, &gm, "c:\\progdil\\tc\\bgi");
  // The original went on without a screen; there is nothing to show then.
  const int result = bgi::graphresult();
  if (result != bgi::grOk) {
    std::fprintf(stderr, "gradebook: %s\n", bgi::grapherrormsg(result));
    throw Shutdown{1};
  }
  apply_contrast();
  yazistersen();
  acilis();
  acilis2();
  run_screens(menuciz);
}

namespace {

// The whole screen dark grey, the outline past its right edge.
constexpr Panel kShutdownScreen = {{0, 0, 650, 480}, kDarkGrey, 0};

}  // namespace

void shut_down() {
  speech::say_now("program kapanıyor");
  panel(kShutdownScreen);
  hakkinda();
  dos::delay(500);
  throw Shutdown{0};
}

int run_gradebook() {
  if (const std::string misfit = contact_misfit(); !misfit.empty()) {
    std::fprintf(stderr, "gradebook: %s\n", misfit.c_str());
    return 2;
  }
  reset_shell_state();
  platform::on_quit([] { throw Shutdown{0}; });
  if (!take_drive_c()) return 1;
  // Held to the end, however the program ends.
  const struct Holding {
    ~Holding() { let_go_of_drive_c(); }
  } holding;
  dos::mkdir(kDataDir);
  dos::chdir(kDataDir);
  // A window that only reads leaves an interrupted put to the one writing.
  if (!dos::writes_refused()) {
    if (const Recovery recovery = finish_interrupted_put(); !recovery.said.empty()) {
      const std::string line = filled_in(platform::_(recovery.pattern), recovery.parts);
      std::fprintf(stderr, "gradebook: %s\n", line.c_str());
    }
  }
  try {
    graphicac();
  } catch (const Shutdown& end) {
    close_all_files();
    return end.status;
  }
}

}  // namespace gb
