/*
 * Keeps drive C and the screenshots inside the test's own temporary folder while the platform runs
 * between SetUp and TearDown.
 */
#include "tests/support/runtime_fixture.h"

#include "platform/dos/graphics.h"
#include "platform/frame/start.h"

namespace testsupport {

void RuntimeTest::SetUp() {
  drive_c = root / "c";
  platform::Settings settings;
  settings.title = "velkora-test";
  settings.drive_c = drive_c;
  settings.screenshots = root / "screenshots";
  platform::start(backend, settings);
}

void RuntimeTest::TearDown() { platform::stop(); }

void RuntimeTest::open_graphics() {
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(&driver, &mode, "");
  // A failed ASSERT_EQ returns from this function only, so the calling test carries on.
  ASSERT_EQ(bgi::graphresult(), bgi::grOk);
}

}  // namespace testsupport
