/*
 * Runs key presses through map_key and compares the result with the bytes a DOS program would
 * read. A press carries a physical key, the layout's character for it and modifier flags; the
 * answer is one byte, a zero and a scan code, a note that the layout's text will follow, or
 * nothing. The tests are tables of such pairs handed to check, grouped by modifier, and they share
 * no state, so their order is free. WindowCommands asks window_command instead, which picks out
 * the presses the window itself acts on.
 */
#include "platform/backends/keymap.h"

#include <gtest/gtest.h>

#include "platform/frame/speech.h"

namespace {

using namespace platform;

// Both carry no bytes, and the flag makes the difference: none means the press gives nothing at
// all, while text means the character arrives separately as text. Mixing them up would lose a
// letter or let a dead combination type one.
constexpr KeyBytes none{};
constexpr KeyBytes text{0, {}, true};
constexpr KeyBytes byte(std::uint8_t b) { return {1, {b, 0}, false}; }
// A key without a character of its own reads as two bytes, zero first: scan(59) is 0 then 59. The
// zero tells it from byte(59), which is a semicolon.
constexpr KeyBytes scan(std::uint8_t s) { return {2, {0, s}, false}; }

constexpr unsigned kShift = kModShift, kCtrl = kModCtrl, kAlt = kModAlt, kAltGr = kModAltGr,
                   kNum = kModNumLock;

// Takes lower-case letters only and counts on the usages running from a to z without a gap:
// letter('q') is hid::kA + 16.
std::uint16_t letter(char c) { return static_cast<std::uint16_t>(hid::kA + (c - 'a')); }
std::uint16_t fkey(int n) { return static_cast<std::uint16_t>(hid::kF1 + n - 1); }
// Zero needs its own branch because its usage follows that of 9 instead of preceding that of 1.
// pad(7) is kPad1 + 6, but the same sum for 0 would land one below kPad1.
std::uint16_t pad(int n) {
  return static_cast<std::uint16_t>(n == 0 ? hid::kPad0 : hid::kPad1 + n - 1);
}

struct Case {
  const char* name;
  // In braces: the physical key, the character the layout gives it without modifiers (0 if none),
  // then the modifier flags ORed together.
  KeyPress press;
  KeyBytes expected;
};

void check(const Case& c) {
  const KeyBytes got = map_key(c.press);
  // EXPECT_EQ lets the remaining rows run after a mismatch, so the row's name has to be in the
  // message. The int casts print the bytes as numbers; a std::uint8_t would be streamed as a
  // character.
  EXPECT_EQ(got, c.expected) << c.name << ": got " << got.count << " bytes " << int(got.bytes[0])
                             << " " << int(got.bytes[1]) << " text " << got.text;
}

TEST(KeyMap, KeysWithoutModifiers) {
  // F1 to F10 run from 59 to 68, but F11 does not go on at 69: it and F12 have 133 and 134. Enter,
  // Esc, Backspace and Tab give their byte here although the layout also reports a character for
  // them.
  const Case cases[] = {
      {"Enter", {hid::kEnter, '\r', 0}, byte(13)},
      {"keypad Enter", {hid::kPadEnter, 0, 0}, byte(13)},
      {"Esc", {hid::kEscape, 27, 0}, byte(27)},
      {"Backspace", {hid::kBackspace, 8, 0}, byte(8)},
      {"Tab", {hid::kTab, 9, 0}, byte(9)},
      {"F1", {fkey(1), 0, 0}, scan(59)},
      {"F5", {fkey(5), 0, 0}, scan(63)},
      {"F10", {hid::kF10, 0, 0}, scan(68)},
      {"F11", {hid::kF11, 0, 0}, scan(133)},
      {"F12", {hid::kF12, 0, 0}, scan(134)},
      {"Home", {hid::kHome, 0, 0}, scan(71)},
      {"Up", {hid::kUp, 0, 0}, scan(72)},
      {"PgUp", {hid::kPageUp, 0, 0}, scan(73)},
      {"Left", {hid::kLeft, 0, 0}, scan(75)},
      {"Right", {hid::kRight, 0, 0}, scan(77)},
      {"End", {hid::kEnd, 0, 0}, scan(79)},
      {"Down", {hid::kDown, 0, 0}, scan(80)},
      {"PgDn", {hid::kPageDown, 0, 0}, scan(81)},
      {"Ins", {hid::kInsert, 0, 0}, scan(82)},
      {"Del", {hid::kDelete, 0, 0}, scan(83)},
      {"Up with NumLock", {hid::kUp, 0, kNum}, scan(72)},
      // Typing keys come as the layout's text, so none is delivered twice.
      {"a", {letter('a'), 'a', 0}, text},
      {"space", {hid::kSpace, ' ', 0}, text},
      {"0", {hid::k0, '0', 0}, text},
      {"period", {hid::kPeriod, '.', 0}, text},
      {"keypad plus", {hid::kPadPlus, 0, 0}, text},
      {"a key the table lacks", {hid::kUnknown, 0x15F, 0}, text},
  };
  for (const Case& c : cases) check(c);
}

TEST(KeyMap, CtrlLettersAndSigns) {
  // A letter gives its place in the alphabet, so Ctrl+C is 3 and Ctrl+M is 13, the same byte as
  // Enter. The three signs carry on after Z as their ASCII code less 64: '[' is 91, which gives
  // 27, the byte of Esc. Ctrl turns Enter from 13 into 10 and Backspace from 8 into 127.
  const Case cases[] = {
      {"Ctrl+A", {letter('a'), 'a', kCtrl}, byte(1)},
      {"Ctrl+C", {letter('c'), 'c', kCtrl}, byte(3)},
      {"Ctrl+M", {letter('m'), 'm', kCtrl}, byte(13)},
      {"Ctrl+Z", {letter('z'), 'z', kCtrl}, byte(26)},
      {"Ctrl+Shift+C", {letter('c'), 'c', kCtrl | kShift}, byte(3)},
      {"Ctrl+[", {hid::kLeftBracket, '[', kCtrl}, byte(27)},
      {"Ctrl+\\", {hid::kBackslash, '\\', kCtrl}, byte(28)},
      {"Ctrl+]", {hid::kRightBracket, ']', kCtrl}, byte(29)},
      {"Ctrl+Enter", {hid::kEnter, '\r', kCtrl}, byte(10)},
      {"Ctrl+keypad Enter", {hid::kPadEnter, 0, kCtrl}, byte(10)},
      {"Ctrl+Backspace", {hid::kBackspace, 8, kCtrl}, byte(127)},
      {"Ctrl+Esc", {hid::kEscape, 27, kCtrl}, byte(27)},
      {"Ctrl+space", {hid::kSpace, ' ', kCtrl}, byte(32)},
      // The BIOS knew no Ctrl+digit or Ctrl+Tab: nothing, and no text.
      {"Ctrl+1", {hid::k1, '1', kCtrl}, none},
      {"Ctrl+Tab", {hid::kTab, 9, kCtrl}, none},
      {"Ctrl+period", {hid::kPeriod, '.', kCtrl}, none},
      {"Ctrl+keypad plus", {hid::kPadPlus, 0, kCtrl}, none},
  };
  for (const Case& c : cases) check(c);
}

TEST(KeyMap, AltLettersDigitsAndSigns) {
  // Letter codes follow the rows of the keyboard, not the alphabet: Q to P are 16 to 25, A to L
  // are 30 to 38, Z to M are 44 to 50. The digit row runs on from 120 for 1 to 129 for 0, then 130
  // and 131 for the two signs after it. With Ctrl held as well, Alt decides.
  const Case cases[] = {
      {"Alt+Q", {letter('q'), 'q', kAlt}, scan(16)},
      {"Alt+P", {letter('p'), 'p', kAlt}, scan(25)},
      {"Alt+A", {letter('a'), 'a', kAlt}, scan(30)},
      {"Alt+L", {letter('l'), 'l', kAlt}, scan(38)},
      {"Alt+Z", {letter('z'), 'z', kAlt}, scan(44)},
      {"Alt+M", {letter('m'), 'm', kAlt}, scan(50)},
      {"Alt+E", {letter('e'), 'e', kAlt}, scan(18)},
      {"Alt+H", {letter('h'), 'h', kAlt}, scan(35)},
      {"Alt+C", {letter('c'), 'c', kAlt}, scan(46)},
      {"Alt+N", {letter('n'), 'n', kAlt}, scan(49)},
      {"Alt+Shift+E", {letter('e'), 'e', kAlt | kShift}, scan(18)},
      {"Ctrl+Alt+E (Alt first)", {letter('e'), 'e', kAlt | kCtrl}, scan(18)},
      {"Alt+1", {hid::k1, '1', kAlt}, scan(120)},
      {"Alt+9", {hid::k1 + 8, '9', kAlt}, scan(128)},
      {"Alt+0", {hid::k0, '0', kAlt}, scan(129)},
      {"Alt+-", {hid::kMinus, '-', kAlt}, scan(130)},
      {"Alt+=", {hid::kEquals, '=', kAlt}, scan(131)},
      {"Alt+space", {hid::kSpace, ' ', kAlt}, byte(32)},
      {"Alt+[", {hid::kLeftBracket, '[', kAlt}, none},
      {"Alt+Esc", {hid::kEscape, 27, kAlt}, none},
      {"Alt+Backspace", {hid::kBackspace, 8, kAlt}, none},
      {"Alt+Up", {hid::kUp, 0, kAlt}, none},
      {"Alt+comma", {hid::kComma, ',', kAlt}, none},
  };
  for (const Case& c : cases) check(c);
}

// Every F1-F12 column: plain, Shift, Ctrl, Alt.
TEST(KeyMap, FunctionKeysWithModifiers) {
  // Stops at F10 because each block holds ten codes: 59 to 68 plain, 84 to 93 with Shift, 94 to
  // 103 with Ctrl, 104 to 113 with Alt. F10 with Ctrl is 94 + 9 = 103; an eleventh key would run
  // into the Alt block.
  for (int n = 1; n <= 10; ++n) {
    const auto f = fkey(n);
    const auto i = static_cast<std::uint8_t>(n - 1);
    check({"F", {f, 0, 0}, scan(static_cast<std::uint8_t>(59 + i))});
    check({"Shift+F", {f, 0, kShift}, scan(static_cast<std::uint8_t>(84 + i))});
    check({"Ctrl+F", {f, 0, kCtrl}, scan(static_cast<std::uint8_t>(94 + i))});
    check({"Alt+F", {f, 0, kAlt}, scan(static_cast<std::uint8_t>(104 + i))});
  }
  // F11 and F12 take their codes in pairs, from 135 with Shift to 140 with Alt. The last two rows
  // fix the order when several modifiers are down: Alt before Ctrl, Ctrl before Shift.
  const Case cases[] = {
      {"Shift+F11", {hid::kF11, 0, kShift}, scan(135)},
      {"Shift+F12", {hid::kF12, 0, kShift}, scan(136)},
      {"Ctrl+F11", {hid::kF11, 0, kCtrl}, scan(137)},
      {"Ctrl+F12", {hid::kF12, 0, kCtrl}, scan(138)},
      {"Alt+F11", {hid::kF11, 0, kAlt}, scan(139)},
      {"Alt+F12", {hid::kF12, 0, kAlt}, scan(140)},
      {"Shift+Ctrl+F1 (Ctrl first)", {fkey(1), 0, kShift | kCtrl}, scan(94)},
      {"Ctrl+Alt+F1 (Alt first)", {fkey(1), 0, kCtrl | kAlt}, scan(104)},
  };
  for (const Case& c : cases) check(c);
}

TEST(KeyMap, MovementKeysWithModifiers) {
  // Shift changes Tab to 0 15 but leaves Up, Enter and Backspace as they are. Ctrl has codes for
  // Left, Right, Home, End and the page keys, with Ctrl+PgUp apart from the others at 132; with
  // Up, Down and Del it gives nothing.
  const Case cases[] = {
      {"Shift+Tab", {hid::kTab, 9, kShift}, scan(15)},
      {"Ctrl+Left", {hid::kLeft, 0, kCtrl}, scan(115)},
      {"Ctrl+Right", {hid::kRight, 0, kCtrl}, scan(116)},
      {"Ctrl+End", {hid::kEnd, 0, kCtrl}, scan(117)},
      {"Ctrl+PgDn", {hid::kPageDown, 0, kCtrl}, scan(118)},
      {"Ctrl+Home", {hid::kHome, 0, kCtrl}, scan(119)},
      {"Ctrl+PgUp", {hid::kPageUp, 0, kCtrl}, scan(132)},
      {"Shift+Up", {hid::kUp, 0, kShift}, scan(72)},
      {"Shift+Enter", {hid::kEnter, '\r', kShift}, byte(13)},
      {"Shift+Backspace", {hid::kBackspace, 8, kShift}, byte(8)},
      {"Ctrl+Up", {hid::kUp, 0, kCtrl}, none},
      {"Ctrl+Down", {hid::kDown, 0, kCtrl}, none},
      {"Ctrl+Del", {hid::kDelete, 0, kCtrl}, none},
  };
  for (const Case& c : cases) check(c);
}

// NumLock and Shift both off or both on: the keypad moves; otherwise it
// types its digit. Ctrl acts as on the grey keys.
TEST(KeyMap, KeypadFollowsNumLockAndShift) {
  // The 5 has no movement to give, so it counts as text even with NumLock off. Ctrl is decided
  // before NumLock: pad 4 gives 115 in both states.
  const Case cases[] = {
      {"pad 7", {pad(7), 0, 0}, scan(71)},
      {"pad 8", {pad(8), 0, 0}, scan(72)},
      {"pad 9", {pad(9), 0, 0}, scan(73)},
      {"pad 4", {pad(4), 0, 0}, scan(75)},
      {"pad 6", {pad(6), 0, 0}, scan(77)},
      {"pad 1", {pad(1), 0, 0}, scan(79)},
      {"pad 2", {pad(2), 0, 0}, scan(80)},
      {"pad 3", {pad(3), 0, 0}, scan(81)},
      {"pad 0", {pad(0), 0, 0}, scan(82)},
      {"pad point", {hid::kPadPeriod, 0, 0}, scan(83)},
      {"pad 5", {pad(5), 0, 0}, text},
      {"pad 8 NumLock", {pad(8), '8', kNum}, text},
      {"pad point NumLock", {hid::kPadPeriod, 0, kNum}, text},
      {"pad 8 Shift", {pad(8), 0, kShift}, text},
      {"pad 8 NumLock Shift", {pad(8), 0, kNum | kShift}, scan(72)},
      {"pad 4 Ctrl", {pad(4), 0, kCtrl}, scan(115)},
      {"pad 4 Ctrl NumLock", {pad(4), 0, kCtrl | kNum}, scan(115)},
      {"pad Enter NumLock", {hid::kPadEnter, 0, kNum}, byte(13)},
  };
  for (const Case& c : cases) check(c);
}

// Ctrl and Alt act on the key the layout marks with a letter, digit or sign;
// AltGr types the layout's character and is neither Ctrl nor Alt.
TEST(KeyMap, LayoutsDecideTheKey) {
  const Case cases[] = {
      // AZERTY: the key in the place of Q types a; the key in the place of M
      // types a comma.
      {"AZERTY Ctrl+A", {letter('q'), 'a', kCtrl}, byte(1)},
      {"AZERTY Alt+A", {letter('q'), 'a', kAlt}, scan(30)},
      {"AZERTY Ctrl+comma", {letter('m'), ',', kCtrl}, none},
      // The digit row of AZERTY types signs that need Shift in the US: the
      // physical key counts.
      {"AZERTY Alt+&", {hid::k1, '&', kAlt}, scan(120)},
      // Turkish Q: dotless i in the place of I, and a key of its own for ş.
      {"Turkish Ctrl+dotless i", {letter('i'), 0x131, kCtrl}, byte(9)},
      {"Turkish Alt+s-cedilla", {hid::kSemicolon, 0x15F, kAlt}, none},
      {"Turkish s-cedilla", {hid::kSemicolon, 0x15F, 0}, text},
      {"Dvorak Ctrl+[", {hid::kMinus, '[', kCtrl}, byte(27)},
      {"upper-case base", {letter('c'), 'C', kCtrl}, byte(3)},
      {"AltGr+q", {letter('q'), 'q', kAltGr}, text},
      {"AltGr as Ctrl+Alt", {letter('q'), 'q', kAltGr | kCtrl | kAlt}, text},
      {"AltGr+F1", {fkey(1), 0, kAltGr}, scan(59)},
      // A keypad key is never renamed by the character it types.
      {"pad 7 named 7", {pad(7), '7', 0}, scan(71)},
  };
  for (const Case& c : cases) check(c);
}

TEST(KeyMap, WindowCommands) {
  struct Command {
    KeyPress press;
    WindowCommand expected;
  };
  // F12 takes a screenshot only without Shift, Ctrl and Alt, whose combinations belong to the
  // program; NumLock is a lock, not a held key, and must not get in the way. Print Screen does so
  // with Shift too.
  const Command cases[] = {
      {{hid::kEnter, '\r', kAlt}, WindowCommand::kToggleFullScreen},
      {{hid::kPadEnter, 0, kAlt}, WindowCommand::kToggleFullScreen},
      {{hid::kEnter, '\r', 0}, WindowCommand::kNone},
      {{hid::kEnter, '\r', kCtrl}, WindowCommand::kNone},
      {{hid::kPrintScreen, 0, 0}, WindowCommand::kScreenshot},
      {{hid::kPrintScreen, 0, kShift}, WindowCommand::kScreenshot},
      {{hid::kF12, 0, 0}, WindowCommand::kScreenshot},
      {{hid::kF12, 0, kModNumLock}, WindowCommand::kScreenshot},
      {{hid::kF12, 0, kShift}, WindowCommand::kNone},  // still 0 136 for the program
      {{hid::kF12, 0, kCtrl}, WindowCommand::kNone},
      {{hid::kF12, 0, kAlt}, WindowCommand::kNone},
      {{hid::kF11, 0, 0}, WindowCommand::kNone},
      {{letter('e'), 'e', kAlt}, WindowCommand::kNone},
  };
  for (const Command& c : cases) {
    EXPECT_EQ(window_command(c.press), c.expected) << c.press.key << " mods " << c.press.mods;
  }
}

}  // namespace

namespace {

// Ctrl+Shift with the arrows, Page Up/Down and Enter: the listener's review
// codes, the ones the runtime takes (platform/frame/speech.h); Ctrl alone
// or with Alt stays the BIOS's.
TEST(KeyMap, CtrlShiftGivesTheReviewCodes) {
  // The order is part of the test: the key at index i must give kReviewFirstScan + i, so Up has
  // the first code and Enter the one six above it.
  const std::uint16_t keys[] = {hid::kUp,     hid::kDown,     hid::kLeft, hid::kRight,
                                hid::kPageUp, hid::kPageDown, hid::kEnter};
  for (std::size_t i = 0; i < std::size(keys); ++i)
    check(
        {"review", {keys[i], 0, kCtrl | kShift}, scan(std::uint8_t(speech::kReviewFirstScan + i))});
  // Ties the list to the range at both ends: a review code added without a key here, or a key
  // without a code, fails this line.
  EXPECT_EQ(speech::kReviewFirstScan + std::size(keys) - 1, speech::kReviewLastScan);
  // Near misses that must stay outside the review codes: Alt added to the pair wins and gives
  // nothing, and the keypad's Enter still gives the 10 of Ctrl+Enter.
  const Case kept[] = {
      {"Ctrl+Left", {hid::kLeft, 0, kCtrl}, scan(115)},
      {"Ctrl+Alt+Shift+Left", {hid::kLeft, 0, kCtrl | kShift | kAlt}, none},
      {"Ctrl+Shift+keypad Enter", {hid::kPadEnter, 0, kCtrl | kShift}, byte(10)},
  };
  for (const Case& c : kept) check(c);
}

}  // namespace
