#include "tests/support/runtime_fixture.h"

#include <stdlib.h>

#include <string>

#include "platform/graphics.h"

namespace testsupport {

void RuntimeTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkora-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root = pattern;
  drive_c = root / "c";
  platform::Settings settings;
  settings.title = "velkora-test";
  settings.drive_c = drive_c;
  settings.screenshots = root / "screenshots";
  platform::start(backend, settings);
}

void RuntimeTest::TearDown() {
  platform::stop();
  std::error_code error;
  if (!root.empty()) std::filesystem::remove_all(root, error);
}

void RuntimeTest::open_graphics() {
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(&driver, &mode, "");
  ASSERT_EQ(bgi::graphresult(), bgi::grOk);
}

}  // namespace testsupport
