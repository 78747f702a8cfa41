// An in-process back end for tests: a script of keys and mouse events on a
// virtual clock. A delay advances the clock at once. When the program waits
// for input after the script has run out, ScriptEnded is thrown, so a test
// can never hang.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/backend.h"

namespace platform {

struct ScriptEnded : std::exception {
  const char* what() const noexcept override { return "the test script ran out"; }
};

class TestBackend : public Backend {
 public:
  // Script building; every event arrives at the time reached by the waits
  // before it (0 at the start).
  TestBackend& wait(int ms);                  // later events arrive ms later
  TestBackend& key(std::uint8_t byte);        // one getch byte
  TestBackend& keys(std::string_view bytes);  // several getch bytes
  TestBackend& ext(std::uint8_t scan);        // an extended key: 0, scan
  TestBackend& text(std::string_view utf8);   // typed text, as a layout gives it
  TestBackend& mouse_move(int x, int y);
  TestBackend& mouse_down(int button);  // 0 left, 1 right, 2 middle
  TestBackend& mouse_up(int button);
  TestBackend& close_window();
  TestBackend& ctrl_alone();  // Ctrl pressed and let go with no other key

  // How long a polling program may run on after the last event before the
  // run ends with ScriptEnded (virtual milliseconds).
  void set_idle_limit(int ms) { idle_limit_ms_ = ms; }
  void set_open_failure(std::string reason) { open_failure_ = std::move(reason); }
  // Virtual milliseconds that each present takes, as a slow window system's.
  void set_present_cost(int ms) { present_cost_ms_ = std::max(ms, 0); }

  // What the program did.
  int frames() const { return frames_; }  // presents
  // The changed rectangle handed to the last present, and the virtual times
  // of every present.
  const gfx::Dirty& last_dirty() const { return last_dirty_; }
  // Called with every picture presented (what a window would show).
  void watch(std::function<void(const gfx::Bitmap&)> watcher) { watcher_ = std::move(watcher); }
  const std::vector<std::uint64_t>& present_times() const { return present_times_; }
  MouseState warped() const { return warped_; }  // last warp_mouse
  int warps() const { return warps_; }
  bool is_open() const { return open_; }
  // Every begin and end of an entry field: "digits", "text" or "end".
  const std::vector<std::string>& entry_fields() const { return entry_fields_; }

  // Backend
  bool open(const char* title, std::string& reason) override;
  void close() override;
  void present(const gfx::Bitmap& screen) override;
  void pump(Input& input, int timeout_ms) override;
  std::uint64_t now_ms() override { return now_; }
  void sleep_ms(int ms) override;
  void warp_mouse(int x, int y) override;
  void entry_field(bool open, bool digits) override {
    entry_fields_.push_back(!open ? "end" : digits ? "digits" : "text");
  }

 private:
  struct Event {
    enum Kind { Key, MouseMove, MouseDown, MouseUp, Quit, StopSpeech } kind;
    std::uint64_t at;
    int a = 0, b = 0;
  };
  bool deliver_due(Input& input);  // true when anything arrived

  std::vector<Event> script_;
  std::size_t next_ = 0;
  std::uint64_t script_time_ = 0;
  std::uint64_t now_ = 0;
  int idle_limit_ms_ = 120000;
  std::string open_failure_;
  bool open_ = false;
  int frames_ = 0;
  int present_cost_ms_ = 0;
  gfx::Dirty last_dirty_;
  std::function<void(const gfx::Bitmap&)> watcher_;
  std::vector<std::uint64_t> present_times_;
  int warps_ = 0;
  MouseState warped_{};
  MouseState mouse_{};
  std::vector<std::string> entry_fields_;
};

}  // namespace platform
