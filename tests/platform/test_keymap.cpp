/*
 * Checks map_key against tables that pair an SDL keycode and modifier mask with the bytes a
 * program should receive. A result is either one byte with a character code, or a zero followed by
 * a scan code, or empty when the key delivers nothing. The tables cover keys that deliver on their
 * own, keys left out because text input brings them, and the keypad, whose answer turns on
 * KMOD_NUM.
 */
#include <gtest/gtest.h>

#include "platform/keymap.h"

namespace {

using platform::KeyBytes;
using platform::map_key;

constexpr KeyBytes none{};
constexpr KeyBytes byte(std::uint8_t b) { return {1, {b, 0}}; }
// The leading zero keeps a scan code apart from a character: F1 is 0 then 59, while 59 alone would
// be a semicolon.
constexpr KeyBytes scan(std::uint8_t s) { return {2, {0, s}}; }

struct Case {
  SDL_Keycode key;
  std::uint16_t mod;
  KeyBytes expected;
};

TEST(KeyMap, KeysAsTheBiosDeliversThem) {
  const Case cases[] = {
      {SDLK_RETURN, 0, byte(13)},    {SDLK_KP_ENTER, 0, byte(13)},     {SDLK_ESCAPE, 0, byte(27)},
      {SDLK_BACKSPACE, 0, byte(8)},  {SDLK_TAB, 0, byte(9)},           {SDLK_F1, 0, scan(59)},
      {SDLK_F5, 0, scan(63)},        {SDLK_F10, 0, scan(68)},          {SDLK_HOME, 0, scan(71)},
      {SDLK_UP, 0, scan(72)},        {SDLK_PAGEUP, 0, scan(73)},       {SDLK_LEFT, 0, scan(75)},
      {SDLK_RIGHT, 0, scan(77)},     {SDLK_END, 0, scan(79)},          {SDLK_DOWN, 0, scan(80)},
      {SDLK_PAGEDOWN, 0, scan(81)},  {SDLK_INSERT, 0, scan(82)},       {SDLK_DELETE, 0, scan(83)},
      {SDLK_UP, KMOD_NUM, scan(72)}, {SDLK_F2, KMOD_LSHIFT, scan(60)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map_key(c.key, c.mod), c.expected) << SDL_GetKeyName(c.key);
  }
}

// Typing keys come as text input only, so none is delivered twice: space
// included, which the programs read as 32 from the text.
TEST(KeyMap, KeysThatTypeTextGiveNothing) {
  // The keypad plus stays empty even with Num Lock off, unlike the keypad digits.
  for (SDL_Keycode key : {SDLK_SPACE, SDLK_a, SDLK_z, SDLK_0, SDLK_PERIOD, SDLK_KP_PLUS,
                          SDLK_LSHIFT, SDLK_F11, SDLK_PRINTSCREEN}) {
    EXPECT_EQ(map_key(key, 0), none) << SDL_GetKeyName(key);
  }
}

TEST(KeyMap, KeypadMovesOnlyWithNumLockOff) {
  // With Num Lock on, KP_8 types a digit and must stay empty here; Enter types no text, so it
  // gives 13 either way.
  const Case cases[] = {
      {SDLK_KP_7, 0, scan(71)},
      {SDLK_KP_8, 0, scan(72)},
      {SDLK_KP_9, 0, scan(73)},
      {SDLK_KP_4, 0, scan(75)},
      {SDLK_KP_6, 0, scan(77)},
      {SDLK_KP_1, 0, scan(79)},
      {SDLK_KP_2, 0, scan(80)},
      {SDLK_KP_3, 0, scan(81)},
      {SDLK_KP_0, 0, scan(82)},
      {SDLK_KP_PERIOD, 0, scan(83)},
      {SDLK_KP_8, KMOD_NUM, none},
      {SDLK_KP_PERIOD, KMOD_NUM, none},
      {SDLK_KP_ENTER, KMOD_NUM, byte(13)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map_key(c.key, c.mod), c.expected) << SDL_GetKeyName(c.key) << " mod " << c.mod;
  }
}

}  // namespace
