// What a display back end gives the program: a window (or a test double)
// that shows the screen, delivers keys as PC BIOS bytes and the mouse, and
// keeps time. Only the SDL back end includes SDL.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/picture/bitmap.h"

namespace platform {

struct MouseState {
  int x = 0, y = 0;      // screen pixels
  unsigned buttons = 0;  // bit 0 left, bit 1 right
};

// What the back end has received and the program has not yet taken.
struct Input {
  std::deque<std::uint8_t> keys;  // getch bytes: an extended key is 0, scan code
  MouseState mouse;
  bool quit = false;         // the window was closed
  bool stop_speech = false;  // Ctrl was pressed alone: speech stops, as in a screen reader
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the display; on failure returns false and sets the reason.
  virtual bool open(const char* title, std::string& reason) = 0;
  virtual void close() = 0;

  // Shows the screen. Called whenever the program waits.
  virtual void present(const gfx::Bitmap& screen) = 0;

  // Takes in what has arrived. timeout_ms < 0 waits until something arrives,
  // 0 only looks, > 0 waits at most that long.
  virtual void pump(Input& input, int timeout_ms) = 0;

  // Milliseconds on the back end's clock, and a sleep on it.
  virtual std::uint64_t now_ms() = 0;
  virtual void sleep_ms(int ms) = 0;

  // Moves the pointer to a screen pixel.
  virtual void warp_mouse(int x, int y) = 0;

  // An entry field begins (digits: it takes only digits) or ends. The page
  // opens the device's on-screen keyboard for it and closes it after; a
  // window has nothing to do.
  virtual void entry_field(bool open, bool digits) {
    (void)open;
    (void)digits;
  }
};

}  // namespace platform
