// The web page's key path: KeyboardEvent.code/key/modifiers to getch bytes
// and to what the page does with the event. The browser test drives the
// same path with real events; these cases cover what it cannot type.
#include "platform/backends/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;
using Bytes = std::vector<std::uint8_t>;

// The same flags the key table takes, so a row here can be set beside its counterpart in the key
// table's own tests.
constexpr unsigned kShift = kModShift, kCtrl = kModCtrl, kAlt = kModAlt, kAltGr = kModAltGr,
                   kNum = kModNumLock;

struct CodeCase {
  // The name of the physical key, whatever the layout prints on it. Case counts: "KeyA" is a key,
  // "Keya" is not.
  const char* code;
  std::uint16_t usage;
};

TEST(WebKeyCodes, NamesAndFamiliesGiveTheirUsages) {
  // Families such as Key, Digit, F and Numpad are a prefix plus a letter or number, and the
  // unknown rows probe their edges. The colon in "F:" is the character after '9', so reading it as
  // a digit without a check would make it 10 and the key F10. "F0" and "F13" lie just outside the
  // range, "Key" and "Numpad" lack their ending, and "KeyAB" has one letter too many.
  const CodeCase cases[] = {
      {"KeyA", hid::kA},
      {"KeyZ", hid::kZ},
      {"Digit1", hid::k1},
      {"Digit9", static_cast<std::uint16_t>(hid::k1 + 8)},
      {"Digit0", hid::k0},
      {"F1", hid::kF1},
      {"F10", hid::kF10},
      {"F11", hid::kF11},
      {"F12", hid::kF12},
      {"Numpad1", hid::kPad1},
      {"Numpad9", static_cast<std::uint16_t>(hid::kPad1 + 8)},
      {"Numpad0", hid::kPad0},
      {"NumpadEnter", hid::kPadEnter},
      {"NumpadDecimal", hid::kPadPeriod},
      {"ArrowUp", hid::kUp},
      {"ArrowLeft", hid::kLeft},
      {"Enter", hid::kEnter},
      {"Semicolon", hid::kSemicolon},
      {"IntlBackslash", hid::kNonUsBackslash},
      {"PrintScreen", hid::kPrintScreen},
      // Not keys of the table: unknown, never a neighbour.
      {"", hid::kUnknown},
      {"F0", hid::kUnknown},
      {"F13", hid::kUnknown},
      {"F:", hid::kUnknown},
      {"Fn", hid::kUnknown},
      {"Key", hid::kUnknown},
      {"Keya", hid::kUnknown},
      {"KeyAB", hid::kUnknown},
      {"Numpad", hid::kUnknown},
      {"ShiftLeft", hid::kUnknown},
      {"MetaLeft", hid::kUnknown},
  };
  // The code is printed on failure because the rows have no other name; for the empty code the
  // message shows nothing after the values.
  for (const CodeCase& c : cases) EXPECT_EQ(usage_of_code(c.code), c.usage) << c.code;
}

struct PressCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores; a space or a plus sign would not do for GoogleTest.
  const char* name;
  const char* code;
  // Either the typed character in UTF-8 or a word such as "Enter", "Home" or "Dead". The word must
  // not be taken for text: the F1 key gives 0 59, not the letters F and 1.
  const char* key;
  unsigned mods;
  // What the page does with the event. In these rows the window actions and kIgnored go with an
  // empty list of bytes; only kDelivered comes with some.
  PageKey::Action action;
  Bytes bytes;
};

// Makes a separate test of each row, so one failing key is reported by name and the others still
// run.
class WebKeyPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(WebKeyPress, GivesTheBiosBytes) {
  const PressCase& c = GetParam();
  // The code finds the key and the key string gives its character. "KeyX" with "x" and Alt gives 0
  // 45. "Numpad7" gives 0 71 without NumLock, but '7' when NumLock is on and the browser reports
  // "7". The s-cedilla becomes the single byte 0x9F, while the euro sign has no byte in the code
  // page, so that press is ignored. Alt+Enter turns into a full-screen action before any bytes are
  // made.
  const PageKey got = page_key(c.code, c.key, c.mods);
  // Compared apart from the bytes, because an empty list alone could not tell an ignored key from
  // a screenshot or a switch to full screen.
  EXPECT_EQ(got.action, c.action);
  EXPECT_EQ(got.bytes, c.bytes);
}

// Keys as Chromium reports them on a US and on a Turkish Q layout.
INSTANTIATE_TEST_SUITE_P(
    Presses, WebKeyPress,
    ::testing::Values(
        PressCase{"Letter", "KeyA", "a", 0, PageKey::kDelivered, {'a'}},
        PressCase{"ShiftLetter", "KeyA", "A", kShift, PageKey::kDelivered, {'A'}},
        PressCase{"TurkishSOnItsOwnKey", "Semicolon", "\xC5\x9F", 0, PageKey::kDelivered, {0x9F}},
        PressCase{"TurkishCapitalS", "Semicolon", "\xC5\x9E", kShift, PageKey::kDelivered, {0x9E}},
        PressCase{"DotlessI", "KeyI", "\xC4\xB1", 0, PageKey::kDelivered, {0x8D}},
        PressCase{"AltGrTypesItsCharacter", "KeyQ", "@", kAltGr, PageKey::kDelivered, {'@'}},
        PressCase{"EuroIsDroppedAndLeftToTheBrowser",
                  "KeyE",
                  "\xE2\x82\xAC",
                  kAltGr,
                  PageKey::kIgnored,
                  {}},
        PressCase{"CtrlCOnTheKeyMarkedC", "KeyC", "c", kCtrl, PageKey::kDelivered, {3}},
        PressCase{"AltXIsItsScanCode", "KeyX", "x", kAlt, PageKey::kDelivered, {0, 45}},
        PressCase{"Space", "Space", " ", 0, PageKey::kDelivered, {32}},
        PressCase{"Enter", "Enter", "Enter", 0, PageKey::kDelivered, {13}},
        PressCase{"PadEnter", "NumpadEnter", "Enter", kNum, PageKey::kDelivered, {13}},
        PressCase{"Escape", "Escape", "Escape", 0, PageKey::kDelivered, {27}},
        PressCase{"Backspace", "Backspace", "Backspace", 0, PageKey::kDelivered, {8}},
        PressCase{"Tab", "Tab", "Tab", 0, PageKey::kDelivered, {9}},
        PressCase{"ShiftTab", "Tab", "Tab", kShift, PageKey::kDelivered, {0, 15}},
        PressCase{"F1", "F1", "F1", 0, PageKey::kDelivered, {0, 59}},
        PressCase{"F10", "F10", "F10", 0, PageKey::kDelivered, {0, 68}},
        PressCase{"AltF4", "F4", "F4", kAlt, PageKey::kDelivered, {0, 107}},
        PressCase{"ShiftF1", "F1", "F1", kShift, PageKey::kDelivered, {0, 84}},
        PressCase{"CtrlF10", "F10", "F10", kCtrl, PageKey::kDelivered, {0, 103}},
        PressCase{"F11", "F11", "F11", 0, PageKey::kDelivered, {0, 133}},
        PressCase{"ShiftF12", "F12", "F12", kShift, PageKey::kDelivered, {0, 136}},
        PressCase{"CtrlF11", "F11", "F11", kCtrl, PageKey::kDelivered, {0, 137}},
        PressCase{"AltF12", "F12", "F12", kAlt, PageKey::kDelivered, {0, 140}},
        PressCase{"CtrlEnter", "Enter", "Enter", kCtrl, PageKey::kDelivered, {10}},
        PressCase{"CtrlBackspace", "Backspace", "Backspace", kCtrl, PageKey::kDelivered, {127}},
        PressCase{"CtrlBracketIsEsc", "BracketLeft", "[", kCtrl, PageKey::kDelivered, {27}},
        PressCase{"CtrlShiftZ", "KeyZ", "Z", kCtrl | kShift, PageKey::kDelivered, {26}},
        PressCase{"AltDigit1", "Digit1", "1", kAlt, PageKey::kDelivered, {0, 120}},
        PressCase{"AltEqual", "Equal", "=", kAlt, PageKey::kDelivered, {0, 131}},
        PressCase{"CtrlPageUp", "PageUp", "PageUp", kCtrl, PageKey::kDelivered, {0, 132}},
        PressCase{"CtrlPageDown", "PageDown", "PageDown", kCtrl, PageKey::kDelivered, {0, 118}},
        PressCase{"CtrlHome", "Home", "Home", kCtrl, PageKey::kDelivered, {0, 119}},
        PressCase{"CtrlEnd", "End", "End", kCtrl, PageKey::kDelivered, {0, 117}},
        PressCase{"CtrlArrowLeft", "ArrowLeft", "ArrowLeft", kCtrl, PageKey::kDelivered, {0, 115}},
        PressCase{
            "CtrlArrowRight", "ArrowRight", "ArrowRight", kCtrl, PageKey::kDelivered, {0, 116}},
        PressCase{"Delete", "Delete", "Delete", 0, PageKey::kDelivered, {0, 83}},
        PressCase{"Insert", "Insert", "Insert", 0, PageKey::kDelivered, {0, 82}},
        PressCase{"ArrowUp", "ArrowUp", "ArrowUp", 0, PageKey::kDelivered, {0, 72}},
        PressCase{
            "PadSevenWithoutNumLockIsHome", "Numpad7", "Home", 0, PageKey::kDelivered, {0, 71}},
        PressCase{"PadSevenWithNumLockTypes", "Numpad7", "7", kNum, PageKey::kDelivered, {'7'}},
        PressCase{"AltEnterIsFullScreen", "Enter", "Enter", kAlt, PageKey::kFullScreen, {}},
        PressCase{"AltPadEnterIsFullScreen",
                  "NumpadEnter",
                  "Enter",
                  kAlt | kNum,
                  PageKey::kFullScreen,
                  {}},
        PressCase{"PrintScreen", "PrintScreen", "PrintScreen", 0, PageKey::kScreenshot, {}},
        PressCase{"ShiftAloneIsNothing", "ShiftLeft", "Shift", kShift, PageKey::kIgnored, {}},
        PressCase{"DeadKeyIsNothing", "BracketRight", "Dead", 0, PageKey::kIgnored, {}},
        PressCase{"CtrlUpIsNothing", "ArrowUp", "ArrowUp", kCtrl, PageKey::kIgnored, {}}),
    [](const ::testing::TestParamInfo<PressCase>& p) { return std::string(p.param.name); });

struct TextCase {
  const char* name;
  // Zero-terminated UTF-8. Where a letter from a to f follows a hex escape the literal is split in
  // two, since the escape takes every hex digit after it: "\xAC" and "b" written together would be
  // read as one number.
  const char* utf8;
  // One byte for each character kept, in order. A dropped character leaves no placeholder, so "a",
  // euro sign, "b" gives just two bytes.
  Bytes bytes;
};

// A fixture of its own because a parameterized fixture is bound to one parameter type, here
// TextCase.
class WebText : public ::testing::TestWithParam<TextCase> {};

// Six bytes of UTF-8 in the TurkishName row become four: 'I', 0x9F, 0x8D, 'l'. In the broken row
// 0xC5 announces a second byte, but 'b' cannot be one, so only the 0xC5 goes and 'b' is kept. Line
// ends and tabs vanish, which joins "ALI", "VEL" and "I" into ALIVELI: a pasted line end must not
// act as the Enter key, although page_key gives 13 for that key.
TEST_P(WebText, GivesTheBytesOfTheKeysThatTypeIt) {
  EXPECT_EQ(page_text(GetParam().utf8), GetParam().bytes);
}

// Text as a soft keyboard, an input method or a paste inserts it.
INSTANTIATE_TEST_SUITE_P(
    Inserted, WebText,
    ::testing::Values(TextCase{"Nothing", "", {}},
                      TextCase{"Letters", "Ali 12", {'A', 'l', 'i', ' ', '1', '2'}},
                      // "Işıl" and "tuğ", which a soft keyboard lost before.
                      TextCase{"TurkishName", "I\xC5\x9F\xC4\xB1l", {'I', 0x9F, 0x8D, 'l'}},
                      TextCase{"TurkishSyllable", "tu\xC4\x9F", {'t', 'u', 0xA7}},
                      // Every Turkish letter as its byte: İŞĞÜÖÇ, üöç.
                      TextCase{"TurkishCapitals",
                               "\xC4\xB0\xC5\x9E\xC4\x9E\xC3\x9C\xC3\x96\xC3\x87",
                               {0x98, 0x9E, 0xA6, 0x9A, 0x99, 0x80}},
                      TextCase{"TurkishSmall", "\xC3\xBC\xC3\xB6\xC3\xA7", {0x81, 0x94, 0x87}},
                      // A character the code page lacks is dropped, its neighbours kept.
                      TextCase{"EuroDropped",
                               "a\xE2\x82\xAC"
                               "b",
                               {'a', 'b'}},
                      TextCase{"EmojiDropped", "x\xF0\x9F\x98\x80y", {'x', 'y'}},
                      // Control characters only come from their own keys.
                      TextCase{
                          "PastedLinesJoin", "ALI\nVEL\tI\r", {'A', 'L', 'I', 'V', 'E', 'L', 'I'}},
                      TextCase{"DeleteDropped",
                               "a\x7f"
                               "b",
                               {'a', 'b'}},
                      // A broken sequence is no character.
                      TextCase{"BrokenUtf8Dropped",
                               "a\xC5"
                               "b",
                               {'a', 'b'}}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

}  // namespace
