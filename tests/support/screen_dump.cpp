#include "tests/support/screen_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/frame/runtime.h"
#include "platform/picture/png.h"

namespace testsupport {
namespace {

class DumpOnFailure : public ::testing::EmptyTestEventListener {
  // The name is kept from the start: asking gtest for the current test
  // while it reports a failure would wait on its own lock.
  void OnTestStart(const ::testing::TestInfo& test) override {
    name_ = std::string(test.test_suite_name()) + "." + test.name();
    std::replace(name_.begin(), name_.end(), '/', '_');
    dumped_ = false;
  }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || dumped_ || name_.empty()) return;
    const std::filesystem::path path = dump_screen(name_);
    if (!path.empty()) {
      dumped_ = true;
      std::printf("screen saved: %s\n", path.c_str());
    }
  }
  void OnTestEnd(const ::testing::TestInfo&) override { name_.clear(); }

  std::string name_;
  bool dumped_ = false;
};

// Installed before main runs: the support library is linked as objects, so
// this runs in every test program.
const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DumpOnFailure);
  return true;
}();

}  // namespace

std::filesystem::path output_dir() {
  const char* dir = std::getenv("VELKORA_TEST_OUTPUT");
  std::filesystem::path path =
      dir && *dir ? dir : std::filesystem::temp_directory_path() / "velkora-test-output";
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return path;
}

std::filesystem::path dump_screen(const std::string& name) {
  const gfx::Bitmap* screen = nullptr;
  try {
    screen = &platform::screen();
  } catch (const std::logic_error&) {
    return {};  // no runtime: nothing to show
  }
  std::filesystem::path path = output_dir() / (name + ".png");
  return platform::save_png(*screen, path) ? path : std::filesystem::path{};
}

}  // namespace testsupport
