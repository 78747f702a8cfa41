#include "platform/frame/runtime.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/frame/speech.h"
#include "platform/frame/task_list.h"

namespace platform {
namespace {

// A polling loop that finds nothing new this many times in a row, each poll
// within a millisecond of the last, is spinning: from then on each poll
// waits in the back end's event wait, up to kIdleWaitMs (about one display
// frame) while it still draws, for ever (until an event) once it has drawn
// nothing for as many polls with its picture shown. An event ends the wait at
// once, so keys and the mouse are not delayed; a program that works or
// pauses between its polls never waits here, and an idle polling program
// (pawnboard with the mouse still) does not wake at all.
constexpr int kSpinningPolls = 3;
constexpr int kIdleWaitMs = 16;
// A polling loop shows a change at most once a frame (about 60 a second);
// nobody sees more, and each present costs the window system work.
constexpr std::uint64_t kFrameMs = 16;

struct Runtime {
  Runtime(Backend& b, const Settings& s)
      : backend(b), settings(s), fonts(gfx::load_fonts(s.fonts)), painter(screen, fonts) {}

  Backend& backend;
  Settings settings;
  gfx::FontSet fonts;
  gfx::Bitmap screen;
  gfx::Painter painter;
  Input input;
  std::optional<std::uint64_t> shown;  // generation of the screen last presented
  std::uint64_t shown_at = 0;          // back end time of that present
  bool paused = false;                 // a pause has ended at pause_end
  std::uint64_t pause_end = 0;
  int spinning_polls = 0;
  int still_polls = 0;  // polls in a row that found the screen as the last poll left it
  std::uint64_t last_poll_end = 0;
  std::uint64_t last_poll_generation = 0;
};

std::unique_ptr<Runtime> current;
std::function<void()> quit_handler;

Runtime& rt() {
  if (!current) throw std::logic_error("the platform runtime has not been started");
  return *current;
}

void check_quit(Runtime& r) {
  if (!r.input.quit) return;
  r.input.quit = false;
  handle_quit();
}

bool same_mouse(const MouseState& a, const MouseState& b) {
  return a.x == b.x && a.y == b.y && a.buttons == b.buttons;
}

}  // namespace

void bind(Backend& backend, const Settings& settings) {
  stop();
  current = std::make_unique<Runtime>(backend, settings);
}

void stop() {
  if (current) disable_speech();
  if (current) current->backend.close();
  current.reset();
  quit_handler = nullptr;
}

const Settings& settings() { return rt().settings; }
gfx::Bitmap& screen() { return rt().screen; }
gfx::Painter& painter() { return rt().painter; }
const gfx::FontSet& fonts() { return rt().fonts; }
Backend& backend() { return rt().backend; }
Input& input() { return rt().input; }

void present() {
  Runtime& r = rt();
  if (r.shown == r.screen.generation()) return;
  r.backend.present(r.screen);
  r.screen.clear_dirty();
  r.shown = r.screen.generation();
  r.shown_at = r.backend.now_ms();
}

namespace {

// The earliest time a polling loop may present: a frame after the last
// present. A loop that paces itself with pauses has its picture shown by the
// next pause, inside the pause's time, so there it waits a frame after the
// last pause too; a present in the poll would only add to every step.
std::uint64_t loop_present_due(const Runtime& r) {
  std::uint64_t due = r.shown ? r.shown_at + kFrameMs : 0;
  if (r.paused) due = std::max(due, r.pause_end + kFrameMs);
  return due;
}

// How long a polling loop may wait for input now (as Backend::pump, < 0 until
// an event): 0 until it spins; then, with its picture shown, up to
// kIdleWaitMs while it still draws and for ever once it draws nothing; with
// a change waiting for its frame, until that frame.
int poll_wait_ms(Runtime& r) {
  if (r.spinning_polls <= kSpinningPolls) return 0;
  if (r.shown == r.screen.generation()) return r.still_polls > kSpinningPolls ? -1 : kIdleWaitMs;
  const std::uint64_t now = r.backend.now_ms();
  const std::uint64_t due = loop_present_due(r);
  return due > now ? static_cast<int>(std::min<std::uint64_t>(due - now, kIdleWaitMs)) : 0;
}

// True when it presented.
bool present_in_loop(Runtime& r) {
  if (r.shown == r.screen.generation() || r.backend.now_ms() < loop_present_due(r)) return false;
  present();
  return true;
}

}  // namespace

void wait_input(int timeout_ms) {
  Runtime& r = rt();
  present();
  const std::size_t before = r.input.keys.size();
  r.backend.pump(r.input, timeout_ms);
  take_speech_keys(r.input.keys, before);
  take_task_key(r.input.keys, before);
  if (std::exchange(r.input.stop_speech, false)) stop_speech();
  r.spinning_polls = 0;
  check_quit(r);
}

void poll_input() {
  Runtime& r = rt();
  // A poll that has just shown a change only looks: the loop that made it
  // may make the next one.
  const bool presented = present_in_loop(r);
  const bool spinning = r.backend.now_ms() <= r.last_poll_end + 1;
  r.spinning_polls = spinning ? r.spinning_polls + 1 : 0;
  const bool still = r.screen.generation() == r.last_poll_generation;
  r.still_polls = still ? r.still_polls + 1 : 0;
  r.last_poll_generation = r.screen.generation();
  const std::size_t keys = r.input.keys.size();
  const MouseState mouse = r.input.mouse;
  r.backend.pump(r.input, presented ? 0 : poll_wait_ms(r));
  take_speech_keys(r.input.keys, keys);
  take_task_key(r.input.keys, keys);
  if (std::exchange(r.input.stop_speech, false)) stop_speech();
  if (r.input.keys.size() != keys || !same_mouse(mouse, r.input.mouse) || r.input.quit) {
    r.spinning_polls = 0;
  }
  r.last_poll_end = r.backend.now_ms();
  check_quit(r);
}

// A deadline: the present inside the pause is part of it, so a pause of
// N ms ends N ms after it began however long the picture took to show.
void pause_ms(unsigned ms) {
  Runtime& r = rt();
  const std::uint64_t end = r.backend.now_ms() + std::min(ms, 0x7FFFFFFFu);
  present();
  const std::uint64_t now = r.backend.now_ms();
  if (now < end) r.backend.sleep_ms(static_cast<int>(end - now));
  r.spinning_polls = 0;
  r.paused = true;
  r.pause_end = r.backend.now_ms();
}

MouseState poll_mouse() {
  poll_input();
  return rt().input.mouse;
}

void entry_field(bool open, bool digits) {
  if (current) current->backend.entry_field(open, digits);
}

void warp_mouse(int x, int y) {
  Runtime& r = rt();
  x = std::clamp(x, 0, gfx::kWidth - 1);
  y = std::clamp(y, 0, gfx::kHeight - 1);
  // Known at once, as the mouse driver reports a set position at the next
  // read, before the window system has moved the pointer.
  r.input.mouse.x = x;
  r.input.mouse.y = y;
  r.backend.warp_mouse(x, y);
}

void on_quit(std::function<void()> handler) { quit_handler = std::move(handler); }

void handle_quit() {
  if (quit_handler) {
    quit_handler();
    return;
  }
  // A closed window arrives as Esc: pawnboard ends on any key, and every
  // screen of a DOS program answers Esc by going back or ending.
  rt().input.keys.push_back(27);
}

}  // namespace platform
