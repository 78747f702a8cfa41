// A pawn board run on the scripted back end: the runtime started on a fresh
// TestBackend, the program's state back to its start values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pawnboard/board.h"
#include "platform/backends/test_backend.h"
#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"
#include "platform/frame/start.h"
#include "platform/picture/bitmap.h"
#include "tests/support/golden_screen.h"
#include "tests/support/screen_dump.h"

namespace pawnboard_test {

// The scripted back end, also keeping the picture that was on the display
// during the latest pause (a delay): the drag's copy is visible only then,
// and how long each pause was.
// It can also report button bits beyond left and right, as a mouse with a
// middle button might, which the plain test back end never does.
class RecordingBackend : public platform::TestBackend {
 public:
  void pump(platform::Input& input, int timeout_ms) override {
    TestBackend::pump(input, timeout_ms);
    input.mouse.buttons |= extra_buttons;
  }
  void present(const gfx::Bitmap& screen) override {
    TestBackend::present(screen);
    shown_ = screen;
  }
  void sleep_ms(int ms) override {
    paused = shown_;
    pauses.push_back(ms);
    TestBackend::sleep_ms(ms);
  }
  gfx::Bitmap paused;
  std::vector<int> pauses;  // the length of every delay, in order
  unsigned extra_buttons = 0;

 private:
  gfx::Bitmap shown_;
};

class Session {
 public:
  Session() {
    platform::Settings settings;
    settings.title = "pawnboard";
    platform::start(backend, settings);
    pawnboard::reset_board();
    backend.set_idle_limit(2000);
  }
  ~Session() { platform::stop(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // For the parts that are tested without the whole program.
  void open_graphics() {
    int driver = bgi::DETECT, mode = 0;
    bgi::initgraph(&driver, &mode, "");
  }

  static int pixel(int x, int y) { return platform::screen().get(x, y); }
  // The screen against tests/screens/pawnboard/<name>.png.
  static ::testing::AssertionResult shows(const std::string& name) {
    return testsupport::screen_is("pawnboard/" + name);
  }
  static ::testing::AssertionResult shows(const std::string& name, const gfx::Bitmap& screen) {
    return testsupport::screen_is("pawnboard/" + name, screen);
  }
  static std::vector<std::uint8_t> pixels() {
    const gfx::Bitmap& s = platform::screen();
    return {s.data(), s.data() + gfx::kWidth * gfx::kHeight};
  }

  RecordingBackend backend;
};

}  // namespace pawnboard_test
