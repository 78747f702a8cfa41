/*
 * Converts text between code page 857 bytes and Unicode, in both directions. Values below 0x80 are
 * the same on both sides; the upper half is read from kHigh, and the way back is a binary search
 * in a sorted copy of it. The string functions work one character at a time and drop what has no
 * counterpart. Malformed UTF-8 decodes to U+FFFD, which the code page lacks, so from_utf8 drops
 * that too.
 */
#include "platform/files/cp857.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cp857 {
namespace {

// Unicode of the bytes 0x80-0xFF; 0 where the code page has no character.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x0131, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x0130, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x015E, 0x015F,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x011E, 0x011F,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00BA, 0x00AA, 0x00CA, 0x00CB, 0x00C8, 0x0000, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x0000,  // E0
    0x00D7, 0x00DA, 0x00DB, 0x00D9, 0x00EC, 0x00FF, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x0000, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The reverse table, sorted by Unicode, built once.
using Pair = std::pair<char16_t, std::uint8_t>;
// The size is the 128 entries of kHigh less its three zeros. It must follow any change there: too
// small and the fill loop writes past the end, too large and empty pairs sort to the front.
const std::array<Pair, 125>& reverse_table() {
  static const auto table = [] {
    std::array<Pair, 125> t{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
      if (kHigh[i] != 0) t[n++] = {kHigh[i], static_cast<std::uint8_t>(0x80 + i)};
    }
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// Three bytes are the most needed, since kHigh holds 16-bit values. U+011F becomes 0xC4 0x9F.
void append_utf8(std::string& out, char32_t c) {
  auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t to_unicode(std::uint8_t byte) { return byte < 0x80 ? byte : kHigh[byte - 0x80]; }

std::optional<std::uint8_t> from_unicode(char32_t ch) {
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  // Must come before the cast to 16 bits, which would turn U+100C7 into U+00C7 and find a false
  // match.
  if (ch > 0xFFFF) return std::nullopt;
  const auto& table = reverse_table();
  // Byte 0 is the lowest second value, so the search cannot land beyond the entry for ch.
  auto it = std::lower_bound(table.begin(), table.end(), Pair{static_cast<char16_t>(ch), 0});
  if (it == table.end() || it->first != ch) return std::nullopt;
  return it->second;
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) {
    char32_t c = to_unicode(static_cast<std::uint8_t>(b));
    // to_unicode gives 0 both for byte 0 and for a byte without a character; only the first is
    // kept.
    if (c != 0 || b == 0) append_utf8(out, c);
  }
  return out;
}

// The text must not be empty. Each call removes at least one byte, so loops that run until the
// view is empty come to an end.
char32_t next_utf8(std::string_view& text) {
  constexpr char32_t kBad = 0xFFFD;
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned lead = byte(0);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                                                     : 0;
  // Length 0 marks a byte that cannot start a character, and a sequence cut off by the end of the
  // text is treated alike.
  if (length == 0 || length > text.size()) {
    text.remove_prefix(1);
    return kBad;
  }
  // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
  // 0xC4 0x9F that leaves 4, and the loop makes it 0x11F.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      // Only the lead byte is dropped, as the byte that broke the sequence may start a character:
      // 0xC4 0x41 gives U+FFFD, then "A".
      text.remove_prefix(1);
      return kBad;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms and surrogates are malformed too.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin is indexed by length: 0xE0 0x80 0x80 decodes to 0, below the 0x800 that three bytes
  // require.
  if (c < kMin[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
    text.remove_prefix(1);
    return kBad;
  }
  text.remove_prefix(length);
  return c;
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    if (auto b = from_unicode(next_utf8(utf8))) out.push_back(static_cast<char>(*b));
  }
  return out;
}

}  // namespace cp857
