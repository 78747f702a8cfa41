// The graphics calls by the names the programs use, over the running
// program's painter. They keep the little state the painter does not: the
// current position of moveto/lineto and the result of the last initgraph.
#include "platform/dos/graphics.h"

#include <string>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/picture/painter.h"

namespace bgi {
namespace {

// The driver and mode reported after every successful open; the values the caller passed in are
// not read.
constexpr int kDriverVga = 9;
constexpr int kModeVgaHi = 2;

struct State {
  int result = grOk;
  std::string failure;  // the back end's reason for the last failed open
  gfx::Point position;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
State& state() {
  static State s;
  return s;
}

gfx::Painter& painter() { return platform::painter(); }

}  // namespace

// Returns nothing, so a program learns of a failure from graphresult or from *driver. On failure
// *mode, the position and the painter's settings stay as they were.
void initgraph(int* driver, int* mode, const char* /*folder*/) {
  std::string reason;
  if (!platform::backend().open(platform::settings().title.c_str(), reason)) {
    state().result = grNotDetected;
    state().failure = reason;
    if (driver) *driver = grNotDetected;
    return;
  }
  state().result = grOk;
  // From here on everything goes back to its starting value, so a second initgraph does not
  // inherit colours, text style or position from the first.
  state().position = {};
  if (driver) *driver = kDriverVga;
  if (mode) *mode = kModeVgaHi;
  gfx::Painter& p = painter();
  p.set_color(15);
  p.set_fill(15);
  p.set_text_style({});
  p.clear();
}

// Reading clears the result: after a failed open the first call gives grNotDetected and the next
// grOk. A caller that needs the code twice must keep it.
int graphresult() {
  const int r = state().result;
  state().result = grOk;
  return r;
}

const char* grapherrormsg(int code) {
  // The returned pointer refers to this one string, so the next call overwrites the text.
  static std::string message;
  switch (code) {
    case grOk:
      message = "No error";
      break;
    case grNoInitGraph:
      message = "Graphics not initialized (use initgraph)";
      break;
    case grNotDetected:
      // The reason is stored apart from the result, so it is still there after graphresult has
      // reset the code.
      message = "Graphics hardware not detected (no display: " + state().failure + ")";
      break;
    default:
      message = "Graphics error " + std::to_string(code);
  }
  return message.c_str();
}

void closegraph() { platform::backend().close(); }

void cleardevice() {
  painter().clear();
  state().position = {};
}

void setcolor(int colour) { painter().set_color(colour); }
int getcolor() { return painter().color(); }

// Only the solid style is drawn: any other pattern is solid in its colour,
// except the empty one, which fills with the background.
void setfillstyle(int pattern, int colour) {
  // EMPTY_FILL with colour 4 sets 0; any other pattern with colour 4 sets 4.
  painter().set_fill(pattern == EMPTY_FILL ? 0 : colour);
}

int getpixel(int x, int y) { return painter().screen().get(x, y); }
void putpixel(int x, int y, int colour) { painter().pixel(x, y, colour); }

// Leaves the current position alone; only moveto, lineto, cleardevice and a successful initgraph
// change it.
void line(int x1, int y1, int x2, int y2) { painter().line({x1, y1}, {x2, y2}); }
void moveto(int x, int y) { state().position = {x, y}; }
// Ends at the new point, so calls chain: moveto(10, 10), lineto(50, 10), lineto(50, 40) draws two
// joined sides.
void lineto(int x, int y) {
  painter().line(state().position, {x, y});
  state().position = {x, y};
}

void rectangle(int x1, int y1, int x2, int y2) { painter().rectangle({x1, y1, x2, y2}); }
void bar(int x1, int y1, int x2, int y2) { painter().bar({x1, y1, x2, y2}); }
void bar3d(int x1, int y1, int x2, int y2, int depth, int top) {
  painter().bar3d({x1, y1, x2, y2}, depth, top != 0);
}

void circle(int x, int y, int radius) { painter().ellipse_arc({x, y}, 0, 360, radius, radius); }
void ellipse(int x, int y, int start_angle, int end_angle, int rx, int ry) {
  painter().ellipse_arc({x, y}, start_angle, end_angle, rx, ry);
}
void sector(int x, int y, int start_angle, int end_angle, int rx, int ry) {
  painter().sector({x, y}, start_angle, end_angle, rx, ry);
}
void floodfill(int x, int y, int border) { painter().flood_fill({x, y}, border); }

// Reads 2 * n ints, so three vertices need points[0] to points[5]. With n of zero or less the
// painter gets an empty list.
void fillpoly(int n, const int* points) {
  std::vector<gfx::Point> vertices;
  for (int i = 0; i < n; ++i) vertices.push_back({points[2 * i], points[2 * i + 1]});
  painter().fill_poly(vertices);
}

void settextstyle(int font, int direction, int size) {
  painter().set_text_style({font, direction, size});
}
void outtextxy(int x, int y, const char* text) { painter().text({x, y}, text); }
int textwidth(const char* text) { return painter().text_width(text); }
// The height comes from the current text style alone, whatever the text.
int textheight(const char* /*text*/) { return painter().text_height(); }

unsigned imagesize(int x1, int y1, int x2, int y2) {
  return static_cast<unsigned>(gfx::Painter::image_size({x1, y1, x2, y2}));
}
// The buffer's length is not passed on, so the caller must size it beforehand with imagesize for
// the same corners.
void getimage(int x1, int y1, int x2, int y2, void* buffer) {
  painter().get_image({x1, y1, x2, y2}, static_cast<std::uint8_t*>(buffer));
}
// Any op but XOR_PUT copies. Drawing the same image twice with XOR_PUT at one place brings back
// what was there.
void putimage(int x, int y, const void* buffer, int op) {
  painter().put_image({x, y}, static_cast<const std::uint8_t*>(buffer),
                      op == XOR_PUT ? gfx::Op::Xor : gfx::Op::Copy);
}

}  // namespace bgi
