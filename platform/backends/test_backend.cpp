/*
 * Plays a prepared list of key and mouse events to the program on a clock that moves only when the
 * program presents, sleeps or pumps. The builder calls stamp each event with script_time_; during
 * the run now_ advances and pump hands over, in script order, what has come due. Both clocks start
 * at 0 and never run backwards, so the stamps never decrease and next_ can walk the script once.
 */
#include "platform/backends/test_backend.h"

#include <algorithm>

#include "platform/files/cp857.h"

namespace platform {
namespace {

MouseState clamped(int x, int y, unsigned buttons) {
  return {std::clamp(x, 0, gfx::kWidth - 1), std::clamp(y, 0, gfx::kHeight - 1), buttons};
}

// Left and right as the mouse driver reports them; other buttons are not seen.
unsigned button_bit(int button) { return button == 0 ? 1u : button == 1 ? 2u : 0u; }

}  // namespace

TestBackend& TestBackend::wait(int ms) {
  // A negative wait counts as 0: an earlier stamp behind a later one would be held up, as
  // deliver_due stops at the first event not yet due.
  script_time_ += static_cast<std::uint64_t>(std::max(ms, 0));
  return *this;
}

TestBackend& TestBackend::key(std::uint8_t byte) {
  script_.push_back({Event::Key, script_time_, byte});
  return *this;
}

TestBackend& TestBackend::keys(std::string_view bytes) {
  for (char b : bytes) key(static_cast<std::uint8_t>(b));
  return *this;
}

// Both bytes get the same stamp, so one pump delivers the pair whole.
TestBackend& TestBackend::ext(std::uint8_t scan) { return key(0).key(scan); }

TestBackend& TestBackend::text(std::string_view utf8) { return keys(cp857::from_utf8(utf8)); }

TestBackend& TestBackend::mouse_move(int x, int y) {
  script_.push_back({Event::MouseMove, script_time_, x, y});
  return *this;
}

TestBackend& TestBackend::mouse_down(int button) {
  script_.push_back({Event::MouseDown, script_time_, button});
  return *this;
}

TestBackend& TestBackend::mouse_up(int button) {
  script_.push_back({Event::MouseUp, script_time_, button});
  return *this;
}

TestBackend& TestBackend::close_window() {
  script_.push_back({Event::Quit, script_time_});
  return *this;
}

TestBackend& TestBackend::ctrl_alone() {
  script_.push_back({Event::StopSpeech, script_time_});
  return *this;
}

bool TestBackend::open(const char*, std::string& reason) {
  if (!open_failure_.empty()) {
    reason = open_failure_;
    return false;
  }
  open_ = true;
  return true;
}

void TestBackend::close() { open_ = false; }

void TestBackend::present(const gfx::Bitmap& screen) {
  ++frames_;
  last_dirty_ = screen.dirty();
  if (watcher_) watcher_(screen);
  // Noted before the cost is added: at a cost of 20, two presents in a row from 0 are recorded at
  // 0 and 20.
  present_times_.push_back(now_);
  now_ += static_cast<std::uint64_t>(present_cost_ms_);
}

void TestBackend::sleep_ms(int ms) { now_ += static_cast<std::uint64_t>(std::max(ms, 0)); }

void TestBackend::warp_mouse(int x, int y) {
  mouse_ = clamped(x, y, mouse_.buttons);
  warped_ = mouse_;
  ++warps_;
}

bool TestBackend::deliver_due(Input& input) {
  bool delivered = false;
  for (; next_ < script_.size() && script_[next_].at <= now_; ++next_) {
    const Event& e = script_[next_];
    switch (e.kind) {
      case Event::Key:
        input.keys.push_back(static_cast<std::uint8_t>(e.a));
        break;
      case Event::MouseMove:
        mouse_ = clamped(e.a, e.b, mouse_.buttons);
        break;
      case Event::MouseDown:
        mouse_.buttons |= button_bit(e.a);
        break;
      case Event::MouseUp:
        mouse_.buttons &= ~button_bit(e.a);
        break;
      case Event::Quit:
        input.quit = true;
        break;
      case Event::StopSpeech:
        input.stop_speech = true;
        break;
    }
    delivered = true;
  }
  // Copied even when nothing came due, so a warp_mouse since the last pump reaches the program.
  input.mouse = mouse_;
  return delivered;
}

void TestBackend::pump(Input& input, int timeout_ms) {
  if (deliver_due(input)) return;
  const bool exhausted = next_ >= script_.size();
  if (timeout_ms < 0) {
    // Nothing will ever arrive: a program waiting for a key would hang.
    if (exhausted) {
      // Keys still unread in input let the program go on without new events.
      if (input.keys.empty()) throw ScriptEnded();
      return;
    }
    now_ = std::max(now_, script_[next_].at);
  } else {
    // A look costs a millisecond, so a polling loop moves the clock on.
    std::uint64_t step = static_cast<std::uint64_t>(std::max(timeout_ms, 1));
    // The difference cannot wrap, since deliver_due stopped at an event later than now_. At 100
    // with a timeout of 50 and an event at 130, the step is 30.
    if (!exhausted) step = std::min(step, script_[next_].at - now_);
    now_ += step;
    // Counted from script_time_, so a wait after the last event extends the run.
    if (exhausted && now_ > script_time_ + static_cast<std::uint64_t>(idle_limit_ms_)) {
      throw ScriptEnded();
    }
  }
  deliver_due(input);
}

}  // namespace platform
