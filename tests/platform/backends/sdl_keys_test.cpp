// SDL key events in the terms of the key table: the physical key, the
// layout's character, the modifiers, and AltGr told from a right Alt.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backends/keymap.h"
#include "platform/backends/sdl_backend.h"

namespace {

using namespace platform;

SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
  SDL_Keysym k{};
  k.scancode = scancode;
  k.sym = sym;
  k.mod = mod;
  return k;
}

TEST(SdlKeys, EventsInTheTermsOfTheKeyTable) {
  struct Case {
    const char* name;
    SDL_Keysym key;
    const char* text;
    KeyPress expected;
  };
  const Case cases[] = {
      {"e", keysym(SDL_SCANCODE_E, SDLK_e, 0), "e", {hid::kA + 4, 'e', 0}},
      {"Shift+e", keysym(SDL_SCANCODE_E, SDLK_e, KMOD_LSHIFT), "E", {hid::kA + 4, 'e', kModShift}},
      {"Ctrl+c", keysym(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), "", {hid::kA + 2, 'c', kModCtrl}},
      {"left Alt+e", keysym(SDL_SCANCODE_E, SDLK_e, KMOD_LALT), "e", {hid::kA + 4, 'e', kModAlt}},
      // A US right Alt types the key's own letter: Alt.
      {"right Alt+e", keysym(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), "e", {hid::kA + 4, 'e', kModAlt}},
      {"right Alt+Shift+e",
       keysym(SDL_SCANCODE_E, SDLK_e, KMOD_RALT | KMOD_LSHIFT),
       "E",
       {hid::kA + 4, 'e', kModAlt | kModShift}},
      {"right Alt+F1", keysym(SDL_SCANCODE_F1, SDLK_F1, KMOD_RALT), "", {hid::kF1, 0, kModAlt}},
      // A Turkish AltGr types another character: AltGr.
      {"AltGr+q",
       keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT),
       "@",
       {hid::kA + 16, 'q', kModAlt | kModAltGr}},
      {"Mode switch",
       keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_MODE),
       "@",
       {hid::kA + 16, 'q', kModAltGr}},
      {"both Alts",
       keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT | KMOD_RALT),
       "@",
       {hid::kA + 16, 'q', kModAlt}},
      // The Turkish s-cedilla key types its own letter.
      {"s-cedilla",
       keysym(SDL_SCANCODE_SEMICOLON, 0x15F, 0),
       "\xC5\x9F",
       {hid::kSemicolon, 0x15F, 0}},
      {"keypad 7 with NumLock",
       keysym(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM),
       "7",
       {hid::kPad1 + 6, 0, kModNumLock}},
      {"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, 0), "", {hid::kEnter, '\r', 0}},
  };
  for (const Case& c : cases) {
    const KeyPress got = key_press_of(c.key, c.text);
    EXPECT_EQ(got.key, c.expected.key) << c.name;
    EXPECT_EQ(got.base, c.expected.base) << c.name;
    EXPECT_EQ(got.mods, c.expected.mods) << c.name;
  }
}

// Through the table: AltGr text is typed, Alt+letters are not.
TEST(SdlKeys, AltGrTypesAndAltDoesNot) {
  EXPECT_TRUE(map_key(key_press_of(keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), "@")).text);
  const KeyBytes alt_e = map_key(key_press_of(keysym(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), "e"));
  EXPECT_FALSE(alt_e.text);
  EXPECT_EQ(alt_e.count, 2);
  EXPECT_EQ(alt_e.bytes[1], 18);
}

}  // namespace
