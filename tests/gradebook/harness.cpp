/*
 * Starts and stops the program's runtime around each test and reads the result back from the
 * screen's pixels. SetUp makes a new temporary drive and starts the runtime on the scripted back
 * end, the run helpers go on until the script or the program ends, and the checks then compare
 * colours at fixed points, glyph by glyph or against a stored picture. Keys and hooks have to be
 * in backend_ before a run helper is called.
 */
#include "tests/gradebook/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "gradebook/shell/dispatcher.h"
#include "gradebook/shell/startup.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/runtime.h"
#include "platform/frame/start.h"
#include "platform/picture/png.h"
#include "tests/support/golden_screen.h"
#include "tests/support/screen_dump.h"

namespace gbtest {

void WatchedBackend::sleep_ms(int ms) {
  // The hook runs before the sleep itself, so it sees the screen as it stands when the delay
  // begins.
  if (on_sleep) on_sleep(ms);
  TestBackend::sleep_ms(ms);
}

void WatchedBackend::pump(platform::Input& input, int timeout_ms) {
  if (on_pump) on_pump();
  TestBackend::pump(input, timeout_ms);
}

void GradebookTest::SetUp() {
  temp_.emplace("gradebook-test");
  drive_ = temp_->path() / "c";
  platform::Settings settings;
  settings.title = "gradebook";
  settings.drive_c = drive_;
  platform::start(backend_, settings);
  gb::reset_shell_state();
  gb::dnr[0] = 0;
}

void GradebookTest::restart() {
  // The runtime is stopped before the back end it was started on is replaced. The new back end has
  // no script and no hooks, so a test sets them again after this call. Both calls are virtual, so
  // a derived fixture's own clean-up runs too.
  TearDown();
  backend_ = WatchedBackend();
  SetUp();
}

void GradebookTest::TearDown() {
  // Files are closed while the runtime is still up, and the directory that holds them is deleted
  // last.
  gb::close_all_files();
  gb::dnr[0] = 0;
  platform::stop();
  temp_.reset();
}

std::optional<int> GradebookTest::run_program() {
  // Only the end of the script is caught; any other exception reaches the test.
  try {
    return gb::run_gradebook();
  } catch (const platform::ScriptEnded&) {
    return std::nullopt;
  }
}

void GradebookTest::open_display() {
  dos::mkdir("c:\\zermin");
  dos::chdir("c:\\zermin");
  int gd = bgi::DETECT, gm = 0;
  bgi::initgraph(&gd, &gm, "");
  ASSERT_EQ(bgi::graphresult(), bgi::grOk);
}

void GradebookTest::run_screens_from(gb::Screen first) {
  open_display();
  try {
    gb::run_screens(first);
  } catch (const platform::ScriptEnded&) {
  }
}

void GradebookTest::snap(const std::string& name) const {
  // Without the variable nothing is written, so calls to snap can stay in the tests.
  if (!std::getenv("VELKORA_SAVE_SCREENS")) return;
  const std::filesystem::path dir = testsupport::output_dir() / "screens";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  platform::save_png(platform::screen(), dir / (name + ".png"));
}

::testing::AssertionResult GradebookTest::shows(const std::string& name) {
  return testsupport::screen_is("gradebook/" + name);
}

::testing::AssertionResult GradebookTest::shows(const std::string& name,
                                                const gfx::Bitmap& screen) {
  return testsupport::screen_is("gradebook/" + name, screen);
}

int GradebookTest::px(int x, int y) { return platform::screen().get(x, y); }

namespace {

// The panel check is a free function and cannot reach the fixture's protected px.
int px(int x, int y) { return platform::screen().get(x, y); }

::testing::AssertionResult panel(const Box& b, int face, int left, int top, const char* what) {
  // Three single pixels stand for the whole panel. For the box (10,20)-(110,40) they are the face
  // at (104,25), the left bevel at (12,30) and the top bevel at (60,22), so a label drawn over one
  // of them would change the answer.
  const int fx = b.x2 - 6, fy = b.y1 + 5;
  const int lx = b.x1 + 2, ly = (b.y1 + b.y2) / 2;
  const int tx = (b.x1 + b.x2) / 2, ty = b.y1 + 2;
  if (px(fx, fy) == face && px(lx, ly) == left && px(tx, ty) == top)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "panel (" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ") is not " << what
         << ": face " << px(fx, fy) << ", left bevel " << px(lx, ly) << ", top bevel "
         << px(tx, ty);
}

}  // namespace

::testing::AssertionResult GradebookTest::lit(const Box& b) {
  // The two bevel colours trade places between highlighted and plain, which tells a pressed panel
  // from a raised one.
  return panel(b, 1, 15, 0, "highlighted");
}

::testing::AssertionResult GradebookTest::plain(const Box& b) {
  return panel(b, 4, 0, 15, "plain");
}

::testing::AssertionResult GradebookTest::text_at(int x, int y, const std::string& text, int colour,
                                                  int background) {
  const gfx::BitmapFont& font = platform::fonts().font8x8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast a character above 127 could become a negative glyph number where char is
    // signed.
    const auto ch = static_cast<std::uint8_t>(text[i]);
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        // The highest bit is the leftmost pixel: gx 0 tests 0x80 and gx 7 tests 0x01.
        const bool ink = font.row(ch, gy) & (0x80u >> gx);
        if (!ink && background < 0) continue;
        const int want = ink ? colour : background;
        // Each character is 8 pixels wide: with x = 100, column 3 of the third character is 100 +
        // 2 * 8 + 3 = 119.
        const int cx = x + static_cast<int>(i) * 8 + gx, cy = y + gy;
        if (px(cx, cy) != want)
          return ::testing::AssertionFailure()
                 << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << cx << "," << cy
                 << ") is " << px(cx, cy) << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

int GradebookTest::count(const Box& b, int c) {
  int total = 0;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) total += px(x, y) == c;
  return total;
}

int GradebookTest::count_not(const Box& b, int c) {
  // Both corners belong to the box, hence the + 1: from 0 to 9 is 10 pixels each way, 100 in all.
  return (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1) - count(b, c);
}

}  // namespace gbtest
