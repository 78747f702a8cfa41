// A test that runs the platform on the scripted back end: the runtime is
// started with drive C on a fresh temporary folder and stopped afterwards,
// the folder removed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backends/test_backend.h"
#include "platform/frame/runtime.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the display the way the programs do (initgraph).
  void open_graphics();

  static int pixel(int x, int y) { return platform::screen().get(x, y); }

  platform::TestBackend backend;
  TempDir temp{"velkora-test"};
  std::filesystem::path root = temp.path();  // the temporary folder
  std::filesystem::path drive_c;             // root / "c"
};

}  // namespace testsupport
