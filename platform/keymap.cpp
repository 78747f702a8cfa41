#include "platform/keymap.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

enum Kind : std::uint8_t {
  kByte,     // a plain byte
  kScan,     // an extended key: 0, then the scan code
  kPadScan,  // a keypad key that acts as an extended key while NumLock is off
};

struct Entry {
  SDL_Keycode key;
  Kind kind;
  std::uint8_t code;
};

// Enter, Esc, Backspace and Tab type no text in SDL, so they come from here.
// With NumLock on the keypad's digits and point arrive as text instead.
constexpr Entry kKeys[] = {
    {SDLK_RETURN, kByte, 13},       {SDLK_KP_ENTER, kByte, 13}, {SDLK_ESCAPE, kByte, 27},
    {SDLK_BACKSPACE, kByte, 8},     {SDLK_TAB, kByte, 9},

    {SDLK_F1, kScan, 59},           {SDLK_F2, kScan, 60},       {SDLK_F3, kScan, 61},
    {SDLK_F4, kScan, 62},           {SDLK_F5, kScan, 63},       {SDLK_F6, kScan, 64},
    {SDLK_F7, kScan, 65},           {SDLK_F8, kScan, 66},       {SDLK_F9, kScan, 67},
    {SDLK_F10, kScan, 68},

    {SDLK_HOME, kScan, 71},         {SDLK_UP, kScan, 72},       {SDLK_PAGEUP, kScan, 73},
    {SDLK_LEFT, kScan, 75},         {SDLK_RIGHT, kScan, 77},    {SDLK_END, kScan, 79},
    {SDLK_DOWN, kScan, 80},         {SDLK_PAGEDOWN, kScan, 81}, {SDLK_INSERT, kScan, 82},
    {SDLK_DELETE, kScan, 83},

    {SDLK_KP_7, kPadScan, 71},      {SDLK_KP_8, kPadScan, 72},  {SDLK_KP_9, kPadScan, 73},
    {SDLK_KP_4, kPadScan, 75},      {SDLK_KP_6, kPadScan, 77},  {SDLK_KP_1, kPadScan, 79},
    {SDLK_KP_2, kPadScan, 80},      {SDLK_KP_3, kPadScan, 81},  {SDLK_KP_0, kPadScan, 82},
    {SDLK_KP_PERIOD, kPadScan, 83},
};

}  // namespace

KeyBytes map_key(SDL_Keycode key, std::uint16_t modifiers) {
  auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                         [key](const Entry& e) { return e.key == key; });
  if (it == std::end(kKeys)) return {};
  switch (it->kind) {
    case kByte:
      return {1, {it->code, 0}};
    case kPadScan:
      if (modifiers & KMOD_NUM) return {};
      [[fallthrough]];
    case kScan:
      return {2, {0, it->code}};
  }
  return {};
}

}  // namespace platform
