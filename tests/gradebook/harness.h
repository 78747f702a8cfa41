// A gradebook run on the test back end: a temporary drive C, the runtime on
// a scripted back end with hooks, and helpers that read the screen. (The
// support library saves the screen of a failing test.)
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gradebook/kit/flow.h"
#include "platform/backends/test_backend.h"
#include "platform/picture/bitmap.h"
#include "tests/support/temp_dir.h"

namespace gbtest {

// The test back end with hooks: every sleep (a delay) and every wait for
// input can be watched.
class WatchedBackend : public platform::TestBackend {
 public:
  std::function<void(int ms)> on_sleep;
  std::function<void()> on_pump;

  void sleep_ms(int ms) override;
  void pump(platform::Input& input, int timeout_ms) override;
};

struct Box {
  int x1, y1, x2, y2;
};

class GradebookTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The whole program from its start; nothing when the script ran out first.
  std::optional<int> run_program();
  // Screens from `first` on an open display in c:\zermin, until the script
  // runs out.
  void run_screens_from(gb::Screen first);
  // Opens the display and enters the data directory, as start-up does.
  void open_display();
  // A fresh run: a new script, drive C and runtime, within one test.
  void restart();

  // Saves the screen as <test output>/<name>.png when VELKORA_SAVE_SCREENS is set.
  void snap(const std::string& name) const;
  // The screen (the running one, or a kept picture) against the reviewed
  // picture tests/screens/gradebook/<name>.png (tests/support/golden_screen.h).
  static ::testing::AssertionResult shows(const std::string& name);
  static ::testing::AssertionResult shows(const std::string& name, const gfx::Bitmap& screen);

  static int px(int x, int y);
  // A panel drawn highlighted (face 1, pressed bevel) or plain (face 4, raised).
  static ::testing::AssertionResult lit(const Box& b);
  static ::testing::AssertionResult plain(const Box& b);
  // Every pixel of the 8x8 glyphs of text at (x, y) is colour and, unless
  // background is -1, every other pixel of their cells is background.
  static ::testing::AssertionResult text_at(int x, int y, const std::string& text, int colour,
                                            int background = -1);
  // Pixels of colour c in the box.
  static int count(const Box& b, int c);
  static int count_not(const Box& b, int c);

  WatchedBackend backend_;
  std::optional<testsupport::TempDir> temp_;  // a fresh one for every run
  std::filesystem::path drive_;
};

}  // namespace gbtest
