// SDL key presses as the PC BIOS delivers them through getch.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

namespace platform {

// What getch gives for one key press: nothing, one byte, or 0 and a scan
// code for an extended key.
struct KeyBytes {
  int count = 0;
  std::array<std::uint8_t, 2> bytes{};
  friend bool operator==(const KeyBytes&, const KeyBytes&) = default;
};

// The keys that do not type text. Printable characters are not here: they
// come as text input (the layout decides them), so a key that types is
// never delivered twice.
KeyBytes map_key(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace platform
