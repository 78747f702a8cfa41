// The page's key events (KeyboardEvent.code, .key and the modifiers) in
// the terms of the shared key table, and what the page does with each: the
// web back end's key path, kept apart from the browser so that it is tested
// like the rest of the platform.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backends/keymap.h"

namespace platform {

// The USB HID usage of a KeyboardEvent.code name ("KeyA", "Numpad7",
// "ArrowUp"); hid::kUnknown for a name the table lacks.
std::uint16_t usage_of_code(std::string_view code);

struct PageKey {
  enum Action : int {
    kIgnored = 0,    // nothing for the program: the browser may act on it
    kDelivered = 1,  // bytes for the program: the browser's own action is prevented
    kFullScreen = 2,
    kScreenshot = 3,
  };
  Action action = kIgnored;
  std::vector<std::uint8_t> bytes;  // getch bytes
};

// One press: code and key as the event has them, mods the KeyMod bits. Text
// comes from key, the layout's character, as its code page 857 byte; a
// character the code page lacks is dropped.
PageKey page_key(std::string_view code, std::string_view key, unsigned mods);

// Text that arrived without a key press (a soft keyboard, an input method,
// dictation, a paste) as the bytes the keys typing it give: each character
// as its code page 857 byte. What a key press could not type is dropped as
// the key path drops it: a character the code page lacks, and control
// characters (a pasted line break or tab), which only their own keys give.
std::vector<std::uint8_t> page_text(std::string_view utf8);

}  // namespace platform
