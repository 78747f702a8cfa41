/*
 * Gives each key to the first table row that matches it; that row's action either yields the next
 * screen or sends the loop back to read again.
 */
#include "gradebook/kit/keys.h"

#include "platform/dos/console.h"
#include "platform/frame/speech.h"

namespace gb {

Next key_loop(std::span<const KeyAction> keys, Letters letters) {
  for (;;) {
    int key = dos::getch();
    if (letters == Letters::kEitherCase) key = dos::toupper(key);
    for (const KeyAction& k : keys) {
      if (k.key != key) continue;
      if (const std::optional<Next> next = k.act(k.arg)) return *next;
      break;
    }
  }
}

int any_key() {
  speech::notice("bir tuşa basın");
  return dos::getch();
}

}  // namespace gb
