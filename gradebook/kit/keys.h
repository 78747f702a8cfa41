// The key loop of a screen as a table: each key the screen answers and what
// it does, either staying in the loop (a highlight moved, a page scrolled)
// or handing control on.
#pragma once

#include <optional>
#include <span>

#include "gradebook/kit/flow.h"

namespace gb {

// What a key does: act(arg) gives the screen control passes to, or nothing
// to go on reading keys.
struct KeyAction {
  int key;
  std::optional<Next> (*act)(int arg);
  int arg = 0;
};

// Whether the letters a-z of a yes/no answer count as A-Z (toupper).
enum class Letters { kExact, kEitherCase };

// Reads keys (getch) until an action hands control on. A key the table
// lacks is read and ignored, the zero byte before an extended key's scan
// code too, so that scan code acts as a key of its own.
Next key_loop(std::span<const KeyAction> keys, Letters letters = Letters::kExact);

// A wait for any key (getch), the listener told to press one; the key.
int any_key();

}  // namespace gb
