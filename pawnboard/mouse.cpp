#include "pawnboard/mouse.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <tuple>
#include <utility>

#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"

namespace pawnboard {

Registers reg;
MouseDriver driver;
std::vector<std::uint8_t> Head_Buf;
std::array<int, 14> ply{};

namespace {

constexpr unsigned kLeftBit = 1;
constexpr unsigned kRightBit = 2;

std::int16_t as_int16(std::uint16_t word) { return static_cast<std::int16_t>(word); }
std::uint16_t as_word(int value) { return static_cast<std::uint16_t>(value); }

void remember(std::uint16_t function) {
  driver.recent.push_back(function);
  if (driver.recent.size() > MouseDriver::kHistory) driver.recent.pop_front();
}

// The driver keeps min <= max whichever order the caller gives them in.
std::pair<int, int> ordered(std::uint16_t a, std::uint16_t b) {
  const int first = as_int16(a), second = as_int16(b);
  return {std::min(first, second), std::max(first, second)};
}

void reset_driver() {
  std::deque<std::uint16_t> recent = std::move(driver.recent);
  driver = MouseDriver{};
  driver.recent = std::move(recent);
  reg.ax = 0xFFFF;  // a driver is installed
  reg.bx = 2;       // with two buttons
}

void get_position() {
  const platform::MouseState host = platform::poll_mouse();
  reg.bx = static_cast<std::uint16_t>(host.buttons & 0xFFFF);
  reg.cx = as_word(std::clamp(host.x, driver.xmin, driver.xmax));
  reg.dx = as_word(std::clamp(host.y, driver.ymin, driver.ymax));
}

// The platform reports the new place at the next read, before the window
// system has moved the pointer, as the driver did.
void set_position() {
  platform::warp_mouse(std::clamp(static_cast<int>(as_int16(reg.cx)), driver.xmin, driver.xmax),
                       std::clamp(static_cast<int>(as_int16(reg.dx)), driver.ymin, driver.ymax));
}

}  // namespace

void int33() {
  remember(reg.ax);
  switch (reg.ax) {
    case kResetDriver:
      reset_driver();
      break;
    case kShowCursor:
      // The driver's own cursor is never drawn: the program draws its
      // pointer itself (Put_Head). Only the count is kept.
      ++driver.cursor_shown;
      break;
    case kGetPosition:
      get_position();
      break;
    case kSetPosition:
      set_position();
      break;
    case kSetHorizontalRange:
      std::tie(driver.xmin, driver.xmax) = ordered(reg.cx, reg.dx);
      break;
    case kSetVerticalRange:
      std::tie(driver.ymin, driver.ymax) = ordered(reg.cx, reg.dx);
      break;
    case kSetSensitivity:
      // Kept but not applied: the host pointer arrives as an absolute
      // position already moved by the host's own speed settings, so there
      // are no mickeys to scale, and changing the desktop's pointer speed
      // would reach beyond this program.
      driver.sensitivity = {reg.bx, reg.cx, reg.dx};
      break;
    default:
      break;  // a function the driver does not have changes nothing
  }
}

void reset_mouse() {
  reg = Registers{};
  driver = MouseDriver{};
  Head_Buf = std::vector<std::uint8_t>();
  ply = {};
}

void Show_Mouse() {
  reg.ax = kShowCursor;
  int33();
}

void Hide_Mouse() {
  reg.ax = kResetDriver;
  int33();
}

void Set_Mouse_Sens(std::int16_t horizontal, std::int16_t vertical, std::int16_t threshold) {
  reg.ax = kSetSensitivity;
  reg.bx = static_cast<std::uint16_t>(horizontal);
  reg.cx = static_cast<std::uint16_t>(vertical);
  reg.dx = static_cast<std::uint16_t>(threshold);
  int33();
}

void Set_Mouse_Coor(std::int16_t XCoor, std::int16_t YCoor) {
  reg.ax = kSetPosition;
  reg.cx = static_cast<std::uint16_t>(XCoor);
  reg.dx = static_cast<std::uint16_t>(YCoor);
  int33();
}

std::uint8_t Get_Button(std::int16_t* B, std::int16_t* XCoor, std::int16_t* YCoor) {
  reg.ax = kGetPosition;
  int33();
  *XCoor = as_int16(reg.cx);
  *YCoor = as_int16(reg.dx);
  const bool left = (reg.bx & kLeftBit) != 0;
  const bool right = (reg.bx & kRightBit) != 0;
  std::uint8_t code = 0;
  if (left && right) {
    code = 3;
  } else if (left) {
    code = 1;
  } else if (right) {
    code = 2;
  }
  *B = code;
  return code;
}

void Set_Mouse_Range(std::int16_t Xmin, std::int16_t Ymin, std::int16_t Xmax, std::int16_t Ymax) {
  reg.ax = kSetHorizontalRange;
  reg.cx = static_cast<std::uint16_t>(Xmin);
  reg.dx = static_cast<std::uint16_t>(Xmax);
  int33();
  reg.ax = kSetVerticalRange;
  reg.cx = static_cast<std::uint16_t>(Ymin);
  reg.dx = static_cast<std::uint16_t>(Ymax);
  int33();
}

void Put_Head(std::int16_t x, std::int16_t y, std::uint8_t r) {
  if (r == 0) {
    // Nothing was saved before the first drawing, so there is nothing to
    // put back.
    if (!Head_Buf.empty()) bgi::putimage(x, y, Head_Buf.data(), bgi::COPY_PUT);
    return;
  }
  if (Head_Buf.empty()) Head_Buf.resize(bgi::imagesize(0, 0, 8, 8));
  bgi::getimage(x, y, x + 8, y + 8, Head_Buf.data());
  bgi::setcolor(r);
  bgi::setfillstyle(bgi::SOLID_FILL, r);
  ply = {x, y, x, y + 6, x + 2, y + 3, x + 5, y + 7, x + 2, y + 3, x + 6, y + 3, x, y};
  bgi::fillpoly(6, ply.data());
}

int gggprintf(std::int16_t xloc, std::int16_t yloc, const char* fmt, ...) {
  char text[14];
  va_list args;
  va_start(args, fmt);
  const int formatted = std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  if (formatted < 0) return formatted;
  bgi::outtextxy(xloc, yloc, text);
  return std::min(formatted, static_cast<int>(sizeof text) - 1);
}

}  // namespace pawnboard
