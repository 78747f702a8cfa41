#include "platform/backends/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "platform/backends/web_keys.h"
#include "platform/files/dosfs.h"
#include "platform/frame/speech.h"
#include "platform/picture/view.h"

// ---- The page's side --------------------------------------------------------
// Module.velkora is the page script's object (platform/web/page.js).

// Waits until an event arrives or, for ms >= 0, that many milliseconds
// pass. No timer runs while it waits for ever, so an idle program costs
// nothing.
EM_ASYNC_JS(void, js_wait_event, (int ms), { await Module.velkora.waitEvent(ms); });

// Hands the browser its event loop for one turn (a MessageChannel message,
// which nested timers' 4 ms clamp does not slow down).
EM_ASYNC_JS(void, js_yield, (), { await Module.velkora.yieldTurn(); });

// A pause of exactly ms milliseconds.
EM_ASYNC_JS(void, js_sleep, (int ms), { await Module.velkora.sleep(ms); });

// Writes drive C back to IndexedDB and waits until it is there.
EM_ASYNC_JS(void, js_save_storage, (), { await Module.velkora.saveStorage(); });

EM_ASYNC_JS(void, js_mount_storage, (const char* folder),
            { await Module.velkora.mountStorage(UTF8ToString(folder)); });

EM_JS(void, js_open, (const char* title), { Module.velkora.open(UTF8ToString(title)); });

// The rectangle of the pixels that changed (columns left..right of rows
// top..bottom); drawn at the next frame.
EM_JS(void, js_show, (const unsigned char* pixels, int left, int top, int right, int bottom),
      { Module.velkora.show(pixels, left, top, right, bottom); });

EM_JS(double, js_now, (), { return performance.now(); });

// An entry field begins or ends: the page's on-screen keyboard.
EM_JS(void, js_entry_field, (int open, int digits),
      { Module.velkora.entryField(!!open, !!digits); });

// The program ends: the page shows its end line.
EM_JS(void, js_ended, (int status), { Module.velkora.ended(status); });

namespace platform {
namespace {

// What has arrived from the page and the program has not yet taken.
struct Pending {
  std::deque<std::uint8_t> keys;
  MouseState mouse;
  bool mouse_changed = false;
};
Pending pending;

bool storage_changed = false;  // drive C changed since it was last saved
void mark_storage_changed() { storage_changed = true; }

void save_storage_if_changed() {
  if (!storage_changed) return;
  storage_changed = false;
  js_save_storage();
}

// What the program wrote last is saved before the end is shown.
void end_program(int status) {
  save_storage_if_changed();
  js_ended(status);
}

// The palette as the canvas wants it: R, G, B, A bytes in memory, that is
// 0xAABBGGRR on little-endian wasm (kPalette is 0xRRGGBB).
constexpr std::array<std::uint32_t, 16> canvas_palette() {
  std::array<std::uint32_t, 16> lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) {
    const std::uint32_t c = gfx::kPalette[i];
    lut[i] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  return lut;
}
constexpr std::array<std::uint32_t, 16> kCanvasPalette = canvas_palette();

}  // namespace

// A poll that comes less than this long after the program got back from the
// browser's event loop takes what arrived without handing the loop another
// turn: no event can have been delivered since (events arrive only while
// the program is suspended), and each turn costs the page an unwind and
// rewind of the program and a task. A loop that keeps polling still yields
// at least once a millisecond.
constexpr double kFreshTurnMs = 1.0;

// The canvas starts black, as the screen does.
WebBackend::WebBackend()
    : shown_(gfx::kWidth * gfx::kHeight, 0), rgba_(gfx::kWidth * gfx::kHeight, kCanvasPalette[0]) {}

WebBackend::~WebBackend() = default;

void WebBackend::end(int status) { end_program(status); }

// From here on every change to drive C is saved before the next wait.
void WebBackend::mount_storage(const std::filesystem::path& folder) {
  js_mount_storage(folder.c_str());
  dos::on_change(mark_storage_changed);
}

bool WebBackend::open(const char* title, std::string&) {
  js_open(title);
  return true;
}

void WebBackend::close() { save_storage_if_changed(); }

namespace {

// The first and last column where a row differs from the row shown, or
// nothing when it is the same.
struct Span {
  int first = gfx::kWidth, last = -1;
};
Span changed_span(const std::uint8_t* row, const std::uint8_t* old, int from, int to) {
  Span span;
  int x = from;
  while (x <= to && row[x] == old[x]) ++x;
  if (x > to) return span;
  span.first = x;
  int y = to;
  while (row[y] == old[y]) --y;
  span.last = y;
  return span;
}

}  // namespace

// Converts only the pixels of the changed region that differ from the
// picture converted last; the page draws the rectangle around them at its
// next animation frame, once however often the program presents in
// between, so that the browser redraws only that part of the page.
// What the program wrote is saved before the screen that follows it is
// shown: a tab closed or reloaded the moment "saved" shows loses nothing.
void WebBackend::present(const gfx::Bitmap& screen) {
  save_storage_if_changed();
  const gfx::View flat = gfx::fit_view(gfx::kWidth, gfx::kHeight);
  const gfx::Dirty& dirty = screen.dirty();
  const int from = std::max(dirty.x1, 0), to = std::min(dirty.x2, gfx::kWidth - 1);
  int left = gfx::kWidth, right = -1, top = gfx::kHeight, bottom = -1;
  for (int y = std::max(dirty.y1, 0); y <= std::min(dirty.y2, gfx::kHeight - 1); ++y) {
    const std::uint8_t* row = screen.row(y);
    std::uint8_t* old = &shown_[static_cast<std::size_t>(y) * gfx::kWidth];
    const Span span = changed_span(row, old, from, to);
    if (span.last < 0) continue;
    const auto length = static_cast<std::size_t>(span.last - span.first + 1);
    std::memcpy(old + span.first, row + span.first, length);
    gfx::convert(screen, gfx::Dirty{span.first, y, span.last, y}, flat, kCanvasPalette,
                 rgba_.data(), gfx::kWidth);
    left = std::min(left, span.first);
    right = std::max(right, span.last);
    top = std::min(top, y);
    bottom = y;
  }
  if (bottom >= 0) {
    js_show(reinterpret_cast<const unsigned char*>(rgba_.data()), left, top, right, bottom);
  }
}

// The program is suspended in wait while the browser runs its event loop.
template <typename Wait>
void WebBackend::hand_over(Wait wait) {
  wait();
  back_from_browser_ = js_now();
}

// Drive C is saved before every wait, so what the program wrote is in
// IndexedDB before the user can do anything next (close the tab, reload).
void WebBackend::pump(Input& input, int timeout_ms) {
  save_storage_if_changed();
  const bool waiting = pending.keys.empty() && !pending.mouse_changed;
  if (timeout_ms == 0 || !waiting) {
    if (js_now() - back_from_browser_ >= kFreshTurnMs) hand_over([] { js_yield(); });
  } else {
    hand_over([timeout_ms] { js_wait_event(timeout_ms); });
  }
  input.keys.insert(input.keys.end(), pending.keys.begin(), pending.keys.end());
  pending.keys.clear();
  if (pending.mouse_changed) input.mouse = pending.mouse;
  pending.mouse_changed = false;
}

std::uint64_t WebBackend::now_ms() { return static_cast<std::uint64_t>(js_now()); }

void WebBackend::sleep_ms(int ms) {
  save_storage_if_changed();
  if (ms > 0) {
    hand_over([ms] { js_sleep(ms); });
  } else {
    hand_over([] { js_yield(); });
  }
}

void WebBackend::entry_field(bool open, bool digits) { js_entry_field(open, digits); }

void WebBackend::warp_mouse(int x, int y) {
  pending.mouse.x = x;
  pending.mouse.y = y;
}

}  // namespace platform

// ---- Called by the page -----------------------------------------------------

extern "C" {

// A key press: its KeyboardEvent.code and .key, and the KeyMod bits. The
// answer tells the page what to do with the event (a PageKey::Action).
EMSCRIPTEN_KEEPALIVE int web_key(const char* code, const char* key, unsigned mods) {
  const platform::PageKey press = platform::page_key(code, key, mods);
  platform::pending.keys.insert(platform::pending.keys.end(), press.bytes.begin(),
                                press.bytes.end());
  return press.action;
}

// Text inserted without a key press (UTF-8): the bytes its keys would give.
EMSCRIPTEN_KEEPALIVE void web_text(const char* utf8) {
  const std::vector<std::uint8_t> bytes = platform::page_text(utf8);
  platform::pending.keys.insert(platform::pending.keys.end(), bytes.begin(), bytes.end());
}
// Whether the program says the typed keys back: off while the page's
// screen reader echoes them itself.
EMSCRIPTEN_KEEPALIVE void web_set_echo(int on) { speech::set_echo(on != 0); }

// The pointer in screen pixels (moved: x and y are new) and the buttons
// held (bit 0 left, bit 1 right).
EMSCRIPTEN_KEEPALIVE void web_mouse(int x, int y, int moved, unsigned buttons) {
  using namespace platform;
  if (moved) {
    pending.mouse.x = std::clamp(x, 0, gfx::kWidth - 1);
    pending.mouse.y = std::clamp(y, 0, gfx::kHeight - 1);
  }
  pending.mouse.buttons = buttons;
  pending.mouse_changed = true;
}
}
