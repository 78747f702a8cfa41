// The mouse as the pawn board reads it: one small wrapper per mouse-driver
// function, the pointer the program draws itself, and a text helper.
//
// The DOS program called the resident mouse driver through interrupt 33h with
// one register block. Here `int33` runs the same driver functions on the
// platform's mouse, so the wrappers keep their shape: set AX and the input
// registers, call, read the answer from the block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace pawnboard {

// The general registers of a driver call. The wrappers share one block and
// set only what their function reads; the rest keeps the previous values.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
extern Registers reg;

// Driver function numbers (AX).
enum MouseFunction : std::uint16_t {
  kResetDriver = 0,
  kShowCursor = 1,
  kGetPosition = 3,
  kSetPosition = 4,
  kSetHorizontalRange = 7,
  kSetVerticalRange = 8,
  kSetSensitivity = 26,
};

// What the driver keeps between calls.
struct MouseDriver {
  // The pointer's allowed area, corners inclusive.
  int xmin = 0, xmax = 639, ymin = 0, ymax = 479;
  std::array<std::uint16_t, 3> sensitivity{50, 50, 50};
  int cursor_shown = 0;  // show calls since the last reset; nothing is drawn for it

  // The most recent function numbers, oldest first, so the order of calls
  // can be checked. Bounded: the program polls without end.
  static constexpr std::size_t kHistory = 16;
  std::deque<std::uint16_t> recent;
};
extern MouseDriver driver;

// Runs the driver function in reg.ax.
void int33();

// The driver as after loading and the pointer never drawn.
void reset_mouse();

void Show_Mouse();
void Hide_Mouse();
void Set_Mouse_Sens(std::int16_t horizontal, std::int16_t vertical, std::int16_t threshold);
void Set_Mouse_Coor(std::int16_t XCoor, std::int16_t YCoor);
// Stores the position and the button code (0 none, 1 left, 2 right, 3 both)
// and returns the code.
std::uint8_t Get_Button(std::int16_t* B, std::int16_t* XCoor, std::int16_t* YCoor);
void Set_Mouse_Range(std::int16_t Xmin, std::int16_t Ymin, std::int16_t Xmax, std::int16_t Ymax);

// The 9x9 image under the pointer, saved when it is drawn.
extern std::vector<std::uint8_t> Head_Buf;
// The arrow's outline: six points and the first again, as x, y pairs.
extern std::array<int, 14> ply;

// r != 0 draws the arrow with its tip at (x, y) in colour r, saving what it
// covers; r == 0 puts back what the last drawing covered (at the same x, y).
void Put_Head(std::int16_t x, std::int16_t y, std::uint8_t r);

// Formats like printf into at most 13 characters and draws them at
// (xloc, yloc) in the current colour and font; returns the count drawn.
int gggprintf(std::int16_t xloc, std::int16_t yloc, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace pawnboard
