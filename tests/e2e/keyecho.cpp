// keyecho: a tool of the end-to-end tests. It opens the window the way the
// programs do, shows the sixteen palette colours as stripes along the top
// and two one-pixel white lines below them, and writes every getch byte as a
// decimal number on a line of its own, until the bytes of --until have
// arrived or the window is closed.
//
//   --wait getch   blocking reads (default)
//   --wait kbhit   a polling loop, kbhit without a pause, as the animations poll
//   --wait mouse   poll_mouse and kbhit, as pawnboard polls; mouse changes are
//                  written as "mouse X Y BUTTONS"
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>

#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/app.h"
#include "platform/frame/runtime.h"

namespace {

std::deque<int> parse_bytes(const std::string& text) {
  std::deque<int> bytes;
  std::istringstream in(text);
  for (int b; in >> b;) bytes.push_back(b);
  return bytes;
}

void draw_stripes() {
  for (int c = 0; c < 16; ++c) {
    bgi::setfillstyle(bgi::SOLID_FILL, c);
    bgi::bar(c * 40, 0, c * 40 + 39, 39);
  }
  // One-pixel white lines on black, to see how sharp scaling keeps them:
  // a column at x 300 (y 100-200) and a row at y 300 (x 100-200).
  bgi::setcolor(15);
  bgi::line(300, 100, 300, 200);
  bgi::line(100, 300, 200, 300);
}

class Echo {
 public:
  Echo(std::FILE* out, std::deque<int> until) : out_(out), until_(std::move(until)) {}

  // Writes the byte; true once the ending sequence has arrived.
  bool key(int byte) {
    std::fprintf(out_, "%d\n", byte);
    std::fflush(out_);
    recent_.push_back(byte);
    if (recent_.size() > until_.size()) recent_.pop_front();
    return !until_.empty() && recent_ == until_;
  }

  void mouse(const platform::MouseState& m) {
    if (m.x == last_.x && m.y == last_.y && m.buttons == last_.buttons) return;
    last_ = m;
    std::fprintf(out_, "mouse %d %d %u\n", m.x, m.y, m.buttons);
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
  std::deque<int> until_;
  std::deque<int> recent_;
  platform::MouseState last_{-1, -1, 0};
};

int echo_keys(const std::string& out_path, const std::string& until, const std::string& wait) {
  int driver = bgi::DETECT, mode = 0;
  bgi::initgraph(&driver, &mode, "");
  if (const int error = bgi::graphresult(); error != bgi::grOk) {
    std::fprintf(stderr, "keyecho: %s\n", bgi::grapherrormsg(error));
    return 1;
  }
  draw_stripes();
  std::FILE* out = out_path.empty() ? stdout : std::fopen(out_path.c_str(), "w");
  if (!out) {
    std::perror(out_path.c_str());
    return 1;
  }
  Echo echo(out, parse_bytes(until));
  // A closed window (or SIGTERM, which SDL turns into a close) ends the run.
  struct Closed {};
  platform::on_quit([] { throw Closed{}; });
  try {
    for (bool done = false; !done;) {
      if (wait == "mouse") echo.mouse(platform::poll_mouse());
      if (wait == "getch" || dos::kbhit()) done = echo.key(dos::getch());
    }
  } catch (const Closed&) {
  }
  if (out != stdout) std::fclose(out);
  bgi::closegraph();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path, until = "0 68", wait = "getch";
  const platform::ProgramInfo info{
      "keyecho",
      "Writes every key byte the window receives as a decimal line (a test tool).",
      {{"--out", "FILE", "write to FILE instead of stdout", &out_path},
       {"--until", "BYTES", "end after these bytes, decimal numbers (default \"0 68\": F10)",
        &until},
       {"--wait", "HOW", "getch (default), kbhit or mouse: how the keys are waited for", &wait}}};
  return platform::run_program(argc, argv, info, [&] {
    if (wait != "getch" && wait != "kbhit" && wait != "mouse") {
      std::fprintf(stderr, "keyecho: --wait wants getch, kbhit or mouse\n");
      return 2;
    }
    return echo_keys(out_path, until, wait);
  });
}
