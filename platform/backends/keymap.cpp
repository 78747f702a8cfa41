#include "platform/backends/keymap.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace platform {
namespace {

// One cell of the table: what a key gives with one modifier.
struct Code {
  enum Kind : std::uint8_t {
    kNone,  // nothing: the BIOS dropped this combination
    kText,  // the layout's text for the press
    kByte,  // one byte
    kScan,  // an extended key: 0, then the scan code
  } kind;
  std::uint8_t value;
};

constexpr Code N{Code::kNone, 0};
constexpr Code T{Code::kText, 0};
constexpr Code B(std::uint8_t b) { return {Code::kByte, b}; }
constexpr Code S(std::uint8_t s) { return {Code::kScan, s}; }

// A keypad key moves (gives the extended code of its grey twin) while
// NumLock and Shift are both off or both on; otherwise it types a digit.
enum Place : std::uint8_t { kMain, kPad };

struct Row {
  std::uint16_t key;
  Place place;
  Code plain, shift, ctrl, alt;
};

constexpr Row letter(std::uint16_t key, std::uint8_t scan) {
  return {key, kMain, T, T, B(static_cast<std::uint8_t>(key - hid::kA + 1)), S(scan)};
}
constexpr Row digit(std::uint16_t key, std::uint8_t alt_scan) {
  return {key, kMain, T, T, N, S(alt_scan)};
}
constexpr Row function_key(std::uint16_t key, std::uint8_t plain, std::uint8_t shift,
                           std::uint8_t ctrl, std::uint8_t alt) {
  return {key, kMain, S(plain), S(shift), S(ctrl), S(alt)};
}
constexpr std::uint16_t k(int offset, std::uint16_t first) {
  return static_cast<std::uint16_t>(first + offset);
}

// The keys as the PC BIOS's keyboard service gave them: plain, with Shift,
// with Ctrl, with Alt (Alt counts before Ctrl, Ctrl before Shift). Keys that
// type text give it from the layout (T), so a Turkish layout types its own
// letters; a combination the BIOS did not know gives nothing (N), so that
// Ctrl+Up is not taken for Up.
constexpr Row kTable[] = {
    // Letters: Ctrl gives 1-26, Alt 0 and the key's scan code.
    letter(hid::kA + 0, 30),
    letter(hid::kA + 1, 48),
    letter(hid::kA + 2, 46),
    letter(hid::kA + 3, 32),
    letter(hid::kA + 4, 18),
    letter(hid::kA + 5, 33),
    letter(hid::kA + 6, 34),
    letter(hid::kA + 7, 35),
    letter(hid::kA + 8, 23),
    letter(hid::kA + 9, 36),
    letter(hid::kA + 10, 37),
    letter(hid::kA + 11, 38),
    letter(hid::kA + 12, 50),
    letter(hid::kA + 13, 49),
    letter(hid::kA + 14, 24),
    letter(hid::kA + 15, 25),
    letter(hid::kA + 16, 16),
    letter(hid::kA + 17, 19),
    letter(hid::kA + 18, 31),
    letter(hid::kA + 19, 20),
    letter(hid::kA + 20, 22),
    letter(hid::kA + 21, 47),
    letter(hid::kA + 22, 17),
    letter(hid::kA + 23, 45),
    letter(hid::kA + 24, 21),
    letter(hid::kA + 25, 44),

    // Digits 1-9 and 0, - and =: Alt gives 0 and 120-131.
    digit(hid::k1 + 0, 120),
    digit(hid::k1 + 1, 121),
    digit(hid::k1 + 2, 122),
    digit(hid::k1 + 3, 123),
    digit(hid::k1 + 4, 124),
    digit(hid::k1 + 5, 125),
    digit(hid::k1 + 6, 126),
    digit(hid::k1 + 7, 127),
    digit(hid::k1 + 8, 128),
    digit(hid::k0, 129),
    digit(hid::kMinus, 130),
    digit(hid::kEquals, 131),

    {hid::kLeftBracket, kMain, T, T, B(27), N},
    {hid::kBackslash, kMain, T, T, B(28), N},
    {hid::kRightBracket, kMain, T, T, B(29), N},
    {hid::kSpace, kMain, T, T, B(32), B(32)},

    {hid::kEnter, kMain, B(13), B(13), B(10), N},
    {hid::kPadEnter, kMain, B(13), B(13), B(10), N},
    {hid::kEscape, kMain, B(27), B(27), B(27), N},
    {hid::kBackspace, kMain, B(8), B(8), B(127), N},
    {hid::kTab, kMain, B(9), S(15), N, N},

    // F1-F10: 59-68, with Shift 84-93, Ctrl 94-103, Alt 104-113.
    function_key(k(0, hid::kF1), 59, 84, 94, 104),
    function_key(k(1, hid::kF1), 60, 85, 95, 105),
    function_key(k(2, hid::kF1), 61, 86, 96, 106),
    function_key(k(3, hid::kF1), 62, 87, 97, 107),
    function_key(k(4, hid::kF1), 63, 88, 98, 108),
    function_key(k(5, hid::kF1), 64, 89, 99, 109),
    function_key(k(6, hid::kF1), 65, 90, 100, 110),
    function_key(k(7, hid::kF1), 66, 91, 101, 111),
    function_key(k(8, hid::kF1), 67, 92, 102, 112),
    function_key(k(9, hid::kF1), 68, 93, 103, 113),
    function_key(hid::kF11, 133, 135, 137, 139),
    function_key(hid::kF12, 134, 136, 138, 140),

    {hid::kHome, kMain, S(71), S(71), S(119), N},
    {hid::kUp, kMain, S(72), S(72), N, N},
    {hid::kPageUp, kMain, S(73), S(73), S(132), N},
    {hid::kLeft, kMain, S(75), S(75), S(115), N},
    {hid::kRight, kMain, S(77), S(77), S(116), N},
    {hid::kEnd, kMain, S(79), S(79), S(117), N},
    {hid::kDown, kMain, S(80), S(80), N, N},
    {hid::kPageDown, kMain, S(81), S(81), S(118), N},
    {hid::kInsert, kMain, S(82), S(82), N, N},
    {hid::kDelete, kMain, S(83), S(83), N, N},

    // The keypad's digits and point as their grey twins.
    {k(6, hid::kPad1), kPad, S(71), S(71), S(119), N},
    {k(7, hid::kPad1), kPad, S(72), S(72), N, N},
    {k(8, hid::kPad1), kPad, S(73), S(73), S(132), N},
    {k(3, hid::kPad1), kPad, S(75), S(75), S(115), N},
    {k(5, hid::kPad1), kPad, S(77), S(77), S(116), N},
    {k(0, hid::kPad1), kPad, S(79), S(79), S(117), N},
    {k(1, hid::kPad1), kPad, S(80), S(80), N, N},
    {k(2, hid::kPad1), kPad, S(81), S(81), S(118), N},
    {hid::kPad0, kPad, S(82), S(82), N, N},
    {hid::kPadPeriod, kPad, S(83), S(83), N, N},
};

// The characters a US keyboard types without Shift, in the order of their
// keys' usages from kA: a letter, digit or sign names its key whatever the
// layout, so Ctrl+C is the key that types c.
constexpr std::string_view kUsKeys = "abcdefghijklmnopqrstuvwxyz1234567890";
constexpr std::string_view kUsSigns = " -=[]\\";  // kSpace .. kBackslash
constexpr std::string_view kUsSigns2 = ";'`,./";  // kSemicolon .. kSlash

bool typing_key(std::uint16_t key) {
  return (key >= hid::kA && key <= hid::kSlash) || key == hid::kNonUsBackslash;
}

std::uint16_t key_of(const KeyPress& press) {
  char32_t c = press.base;
  if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  if (!typing_key(press.key) || c < 0x20 || c > 0x7E) return press.key;
  const char ch = static_cast<char>(c);
  if (auto i = kUsKeys.find(ch); i != std::string_view::npos)
    return k(static_cast<int>(i), hid::kA);
  if (auto i = kUsSigns.find(ch); i != std::string_view::npos) {
    return k(static_cast<int>(i), hid::kSpace);
  }
  if (auto i = kUsSigns2.find(ch); i != std::string_view::npos) {
    return k(static_cast<int>(i), hid::kSemicolon);
  }
  return press.key;  // a sign that needs Shift on a US keyboard: the key itself
}

const Row* find_row(std::uint16_t key) {
  const Row* it = std::find_if(std::begin(kTable), std::end(kTable),
                               [key](const Row& r) { return r.key == key; });
  return it == std::end(kTable) ? nullptr : it;
}

// Ctrl+Shift with these keys: the listener's review of the screen, codes
// the BIOS never gave (speech::kReviewFirstScan on, in this order).
constexpr std::uint16_t kReviewKeys[] = {hid::kUp,     hid::kDown,     hid::kLeft, hid::kRight,
                                         hid::kPageUp, hid::kPageDown, hid::kEnter};
constexpr std::uint8_t kReviewFirstScan = 0xF0;

Code cell(const Row& row, unsigned mods) {
  const bool shift = mods & kModShift;
  if ((mods & kModCtrl) && shift && !(mods & kModAlt) && row.place == kMain) {
    const auto* it = std::find(std::begin(kReviewKeys), std::end(kReviewKeys), row.key);
    if (it != std::end(kReviewKeys))
      return S(static_cast<std::uint8_t>(kReviewFirstScan + (it - std::begin(kReviewKeys))));
  }
  if (mods & kModAlt) return row.alt;
  if (mods & kModCtrl) return row.ctrl;
  if (row.place == kPad) return shift == bool(mods & kModNumLock) ? row.plain : T;
  return shift ? row.shift : row.plain;
}

}  // namespace

KeyBytes map_key(const KeyPress& press) {
  unsigned mods = press.mods;
  if (mods & kModAltGr) mods &= ~(kModCtrl | kModAlt);
  const Row* row = find_row(key_of(press));
  if (!row) {
    // Keys without a row type their text, unless Ctrl or Alt is held.
    KeyBytes none;
    none.text = !(mods & (kModCtrl | kModAlt));
    return none;
  }
  const Code c = cell(*row, mods);
  switch (c.kind) {
    case Code::kNone:
      return {};
    case Code::kText:
      return {0, {}, true};
    case Code::kByte:
      return {1, {c.value, 0}, false};
    case Code::kScan:
      return {2, {0, c.value}, false};
  }
  return {};
}

WindowCommand window_command(const KeyPress& press) {
  if ((press.key == hid::kEnter || press.key == hid::kPadEnter) && (press.mods & kModAlt)) {
    return WindowCommand::kToggleFullScreen;
  }
  if (press.key == hid::kPrintScreen) return WindowCommand::kScreenshot;
  // Desktops take PrintScreen for their own screenshots; plain F12, which
  // they leave alone and the programs never read, saves the screen as well.
  // With Shift, Ctrl or Alt it still arrives as the BIOS gave it.
  if (press.key == hid::kF12 && !(press.mods & (kModShift | kModCtrl | kModAlt))) {
    return WindowCommand::kScreenshot;
  }
  return WindowCommand::kNone;
}

}  // namespace platform
