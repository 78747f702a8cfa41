// Key presses as the PC BIOS delivered them through getch, for every back
// end. A back end describes a press by its physical key (a USB HID usage:
// SDL_Scancode has the same numbers, and each KeyboardEvent.code name stands
// for one), the character its layout puts on the key, and the modifiers
// held; map_key gives the bytes from one table. This header knows no window
// system.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Keys by their USB HID usage (keyboard page 0x07).
namespace hid {
enum Key : std::uint16_t {
  kUnknown = 0,
  kA = 4,  // kA + n is the n-th letter of the alphabet, up to kZ = 29
  kZ = 29,
  k1 = 30,  // k1 .. k9 = 30 .. 38, then k0
  k0 = 39,
  kEnter = 40,
  kEscape = 41,
  kBackspace = 42,
  kTab = 43,
  kSpace = 44,
  kMinus = 45,
  kEquals = 46,
  kLeftBracket = 47,
  kRightBracket = 48,
  kBackslash = 49,
  kNonUsHash = 50,  // ISO keyboards: the key left of Enter
  kSemicolon = 51,
  kApostrophe = 52,
  kGrave = 53,
  kComma = 54,
  kPeriod = 55,
  kSlash = 56,
  kCapsLock = 57,
  kF1 = 58,  // kF1 .. kF12 = 58 .. 69
  kF10 = 67,
  kF11 = 68,
  kF12 = 69,
  kPrintScreen = 70,
  kScrollLock = 71,
  kPause = 72,
  kInsert = 73,
  kHome = 74,
  kPageUp = 75,
  kDelete = 76,
  kEnd = 77,
  kPageDown = 78,
  kRight = 79,
  kLeft = 80,
  kDown = 81,
  kUp = 82,
  kNumLock = 83,
  kPadDivide = 84,
  kPadMultiply = 85,
  kPadMinus = 86,
  kPadPlus = 87,
  kPadEnter = 88,
  kPad1 = 89,  // kPad1 .. kPad9 = 89 .. 97, then kPad0
  kPad0 = 98,
  kPadPeriod = 99,
  kNonUsBackslash = 100,  // ISO keyboards: the key right of left Shift
};
}  // namespace hid

// Modifiers held during a press. kAltGr is the third-level shift of a layout
// (AltGr, or Ctrl+Alt where a system reports it so): with it a key types its
// layout's character and neither Ctrl nor Alt counts.
enum KeyMod : unsigned {
  kModShift = 1u << 0,
  kModCtrl = 1u << 1,
  kModAlt = 1u << 2,
  kModAltGr = 1u << 3,
  kModNumLock = 1u << 4,
};

struct KeyPress {
  std::uint16_t key = hid::kUnknown;  // the physical key, a hid::Key value
  // The character the layout puts on the key without modifiers (SDL's
  // keycode, KeyboardEvent.key), lower case; 0 when unknown. A letter,
  // digit or one of - = [ ] \ here names the key that Ctrl and Alt act on,
  // so Ctrl+C is the key marked C on any layout.
  char32_t base = 0;
  unsigned mods = 0;  // KeyMod bits
};

// What getch gives for one key press: nothing, one byte, or 0 and a scan
// code for an extended key.
struct KeyBytes {
  int count = 0;
  std::array<std::uint8_t, 2> bytes{};
  // True when the text the layout types for this press (SDL text input,
  // KeyboardEvent.key) stands for the key: deliver that text, as its code
  // page 857 bytes. False: drop any text of this press, so that nothing
  // arrives twice and Ctrl or Alt combinations type no letters.
  bool text = false;
  friend bool operator==(const KeyBytes&, const KeyBytes&) = default;
};

KeyBytes map_key(const KeyPress& press);

// Presses that work the window instead of reaching the program.
enum class WindowCommand {
  kNone,
  kToggleFullScreen,  // Alt+Enter (either Enter)
  kScreenshot,        // PrintScreen, or F12 alone
};
WindowCommand window_command(const KeyPress& press);

}  // namespace platform
