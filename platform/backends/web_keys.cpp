/*
 * Turns a browser key event into what the page should do with it. The code name becomes a USB HID
 * usage, which page_key puts in a KeyPress with the modifiers and the typed character. The
 * window's own commands are tried first, and what is left goes through map_key to become bytes.
 * Text without a key press takes the shorter way through page_text, which skips the key table and
 * shares only the code page conversion.
 */
#include "platform/backends/web_keys.h"

#include "platform/files/cp857.h"

namespace platform {
namespace {

// KeyboardEvent.code names of the keys, as USB HID usages.
struct CodeName {
  std::string_view name;
  std::uint16_t usage;
};
constexpr CodeName kCodes[] = {
    {"Enter", hid::kEnter},
    {"Escape", hid::kEscape},
    {"Backspace", hid::kBackspace},
    {"Tab", hid::kTab},
    {"Space", hid::kSpace},
    {"Minus", hid::kMinus},
    {"Equal", hid::kEquals},
    {"BracketLeft", hid::kLeftBracket},
    {"BracketRight", hid::kRightBracket},
    {"Backslash", hid::kBackslash},
    {"IntlHash", hid::kNonUsHash},
    {"Semicolon", hid::kSemicolon},
    {"Quote", hid::kApostrophe},
    {"Backquote", hid::kGrave},
    {"Comma", hid::kComma},
    {"Period", hid::kPeriod},
    {"Slash", hid::kSlash},
    {"CapsLock", hid::kCapsLock},
    {"F11", hid::kF11},
    {"F12", hid::kF12},
    {"PrintScreen", hid::kPrintScreen},
    {"ScrollLock", hid::kScrollLock},
    {"Pause", hid::kPause},
    {"Insert", hid::kInsert},
    {"Home", hid::kHome},
    {"PageUp", hid::kPageUp},
    {"Delete", hid::kDelete},
    {"End", hid::kEnd},
    {"PageDown", hid::kPageDown},
    {"ArrowRight", hid::kRight},
    {"ArrowLeft", hid::kLeft},
    {"ArrowDown", hid::kDown},
    {"ArrowUp", hid::kUp},
    {"NumLock", hid::kNumLock},
    {"NumpadDivide", hid::kPadDivide},
    {"NumpadMultiply", hid::kPadMultiply},
    {"NumpadSubtract", hid::kPadMinus},
    {"NumpadAdd", hid::kPadPlus},
    {"NumpadEnter", hid::kPadEnter},
    {"Numpad0", hid::kPad0},
    {"NumpadDecimal", hid::kPadPeriod},
    {"IntlBackslash", hid::kNonUsBackslash},
};

// The families: KeyA-KeyZ, Digit1-Digit9 then Digit0, F1-F10, Numpad1-Numpad9.
struct CodeFamily {
  std::string_view prefix;
  char first, last;
  std::uint16_t usage;  // of the first
};
// Each family relies on its usages running in the same order as its characters. Zero is kept out
// because its usage does not come before that of 1, so Digit0 and Numpad0 are matched apart.
constexpr CodeFamily kFamilies[] = {
    {"Key", 'A', 'Z', hid::kA},
    {"Digit", '1', '9', hid::k1},
    {"Numpad", '1', '9', hid::kPad1},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// F1-F10 ("F11" and "F12" are in the table).
int function_number(std::string_view code) {
  // The length limit keeps n at 99 or less. "F10" gives 10, while "F" and "Fn" give 0, which no
  // function key uses.
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (!is_digit(c)) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// KeyboardEvent.key as one character, or 0 for a named key ("Enter",
// "Dead") or anything longer.
char32_t single_character(std::string_view key) {
  // next_utf8 reads the first byte unconditionally, so an empty key must stop here.
  if (key.empty()) return 0;
  const char32_t c = cp857::next_utf8(key);
  // next_utf8 has moved the view past one character, so anything left means a name: "Enter" leaves
  // "nter" and gives 0.
  return key.empty() ? c : 0;
}

}  // namespace

std::uint16_t usage_of_code(std::string_view code) {
  for (const CodeName& c : kCodes) {
    if (c.name == code) return c.usage;
  }
  if (code == "Digit0") return hid::k0;
  if (const int n = function_number(code); n >= 1 && n <= 10) {
    return static_cast<std::uint16_t>(hid::kF1 + n - 1);
  }
  for (const CodeFamily& f : kFamilies) {
    // The exact length keeps names such as "NumpadAdd" out of the family and guarantees that
    // back() has a character. "KeyC" then gives hid::kA + 2.
    if (code.size() == f.prefix.size() + 1 && code.starts_with(f.prefix)) {
      const char c = code.back();
      if (c >= f.first && c <= f.last) return static_cast<std::uint16_t>(f.usage + (c - f.first));
    }
  }
  return hid::kUnknown;
}

PageKey page_key(std::string_view code, std::string_view key, unsigned mods) {
  KeyPress press;
  press.key = usage_of_code(code);
  press.mods = mods;
  const char32_t typed = single_character(key);
  // The event's character stands for the key's own: Ctrl and Alt leave it
  // unshifted, and the table folds a capital to its letter.
  press.base = typed;
  // Window commands return before map_key runs, so the program gets no bytes for them.
  switch (window_command(press)) {
    case WindowCommand::kToggleFullScreen:
      return {PageKey::kFullScreen, {}};
    case WindowCommand::kScreenshot:
      return {PageKey::kScreenshot, {}};
    case WindowCommand::kNone:
      break;
  }
  const KeyBytes bytes = map_key(press);
  PageKey out;
  out.bytes.assign(bytes.bytes.begin(), bytes.bytes.begin() + bytes.count);
  // The typed character goes after whatever bytes map_key gave, so those act as its prefix.
  if (bytes.text && typed) {
    if (const auto b = cp857::from_unicode(typed)) out.bytes.push_back(*b);
  }
  // A character the code page lacks, with no bytes from map_key, ends up here as ignored and stays
  // with the browser.
  out.action = out.bytes.empty() ? PageKey::kIgnored : PageKey::kDelivered;
  return out;
}

std::vector<std::uint8_t> page_text(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  while (!utf8.empty()) {
    const char32_t c = cp857::next_utf8(utf8);
    // from_unicode passes everything below 0x80 unchanged, so control characters have to be
    // dropped before it. Malformed UTF-8 arrives as U+FFFD, which the code page lacks, and falls
    // out below.
    if (c < 0x20 || c == 0x7F) continue;
    if (const auto b = cp857::from_unicode(c)) out.push_back(*b);
  }
  return out;
}

}  // namespace platform
