// The running program's platform: its settings, screen, painter, input and
// back end, bound in one place at start-up.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/backends/backend.h"
#include "platform/frame/settings.h"
#include "platform/picture/bitmap.h"
#include "platform/picture/fonts.h"
#include "platform/picture/painter.h"

namespace platform {

// Loads the fonts (throws gfx::FontError) and binds the back end; the
// program's start (platform/frame/start.h) also sets up the DOS services.
// The back end must outlive the runtime.
void bind(Backend& backend, const Settings& settings);
void stop();  // closes the display, forgets the back end

const Settings& settings();
gfx::Bitmap& screen();
gfx::Painter& painter();
const gfx::FontSet& fonts();
Backend& backend();
Input& input();

// Shows the screen at once if it changed since it was last shown; the back
// end is handed the screen with its dirty rectangle, which is cleared after.
void present();

// The mouse as the back end last reported it (after taking in what has
// arrived), and a move of the pointer.
MouseState poll_mouse();
void warp_mouse(int x, int y);

// What happens when the window is closed. The default lets the close arrive
// as a key (kbhit true, getch 27); gradebook sets a handler that throws.
void on_quit(std::function<void()> handler);
void handle_quit();  // called by the console when input().quit is seen

// The waits of the console and the mouse. Each shows the screen first (if it
// changed), takes in what the back end has received and passes a window close
// to handle_quit.
void wait_input(int timeout_ms);  // as Backend::pump: < 0 until something arrives
// One look by a polling loop (kbhit, poll_mouse). It shows a change at most
// once a frame (about 60 a second), the rest wait for a later poll or for the
// next key read or pause, which show the screen at once. Polled again and
// again with nothing new, it waits in the back end's event wait until an
// event arrives (or until a change waiting for its frame is due), so that an
// idle polling program does not wake at all; a poll right after a pause or a
// change costs no time.
void poll_input();
// delay: ends ms after it began, the present at its start included.
void pause_ms(unsigned ms);  // delay

// An entry field begins or ends (Backend::entry_field).
void entry_field(bool open, bool digits);

}  // namespace platform
