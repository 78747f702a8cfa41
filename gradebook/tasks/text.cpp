#include "gradebook/tasks/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/files/cp857.h"

namespace gb::tasks {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Characters that would break a message's line or turn its direction.
bool invisible(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string escape(char32_t c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  char text[16];
  std::snprintf(text, sizeof text, c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
  return text;
}

// A byte that is no UTF-8, as "\xFF".
std::string escape_byte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

// The UTF-8 of one character.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

constexpr std::pair<char32_t, char> kHeaderLetters[] = {
    {0x0130, 'i'}, {0x0131, 'i'}, {0x015E, 's'}, {0x015F, 's'}, {0x011E, 'g'}, {0x011F, 'g'},
    {0x00DC, 'u'}, {0x00FC, 'u'}, {0x00D6, 'o'}, {0x00F6, 'o'}, {0x00C7, 'c'}, {0x00E7, 'c'},
};

}  // namespace

std::string shown(std::string_view text, std::size_t most) {
  std::string out;
  for (std::size_t count = 0; !text.empty(); ++count) {
    if (count == most) return out + "...";
    const std::string_view rest = text;
    const char32_t c = cp857::next_utf8(text);
    const std::string_view bytes = rest.substr(0, rest.size() - text.size());
    if (c == kReplacement && bytes != "\xEF\xBF\xBD") {
      out += escape_byte(static_cast<unsigned char>(bytes[0]));  // not UTF-8
    } else {
      out += invisible(c) ? escape(c) : std::string(bytes);
    }
  }
  return out;
}

std::string in_quotes(std::string_view utf8_text) { return "\"" + shown(utf8_text) + "\""; }

bool valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    // ASCII, the most of a roster, 32 bytes at a time, and the ASCII words
    // before a letter beyond it eight at a time.
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::uint64_t words[4] = {};
    if (bytes.size() >= sizeof words) {
      std::memcpy(words, bytes.data(), sizeof words);
      std::size_t ascii = ((words[0] | words[1] | words[2] | words[3]) & kHigh) == 0 ? 4 : 0;
      while (ascii < 4 && (words[ascii] & kHigh) == 0) ++ascii;
      if (ascii > 0) {
        bytes.remove_prefix(ascii * sizeof words[0]);
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes.front()) < 0x80) {
      bytes.remove_prefix(1);
      continue;
    }
    const std::string_view rest = bytes;
    if (cp857::next_utf8(bytes) == kReplacement && !rest.starts_with("\xEF\xBF\xBD")) {
      return false;
    }
  }
  return true;
}

namespace {

// `bytes` in the encoding `from` as UTF-8, through iconv, into `out`. A byte
// the encoding leaves undefined becomes U+FFFD when `replace` is set, and
// otherwise stops the conversion. False when it stopped, or iconv has no
// such encoding.
bool converted_to_utf8(const char* from, std::string_view bytes, bool replace, std::string& out) {
  iconv_t cd = ::iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char buffer[4096];
  bool whole = true;
  while (!bytes.empty()) {
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* to = buffer;
    std::size_t to_left = sizeof buffer;
    const std::size_t done = ::iconv(cd, &in, &in_left, &to, &to_left);
    const int cause = errno;
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    bytes.remove_prefix(bytes.size() - in_left);
    if (done == static_cast<std::size_t>(-1) && cause != E2BIG) {
      // EILSEQ: an undefined byte, a lone surrogate; EINVAL: half a
      // character at the end.
      if (!replace) {
        whole = false;
        break;
      }
      out += utf8(kReplacement);
      bytes.remove_prefix(1);
    }
  }
  ::iconv_close(cd);
  return whole;
}

}  // namespace

std::string utf8_of_1254(std::string_view bytes) {
  std::string out;
  converted_to_utf8("CP1254", bytes, true, out);
  return out;
}

std::optional<std::string> utf8_of_utf16(std::string_view bytes, bool big_endian) {
  std::string out;
  if (!converted_to_utf8(big_endian ? "UTF-16BE" : "UTF-16LE", bytes, false, out)) {
    return std::nullopt;
  }
  return out;
}

std::string folded_header(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::string_view rest = text;
    const char32_t c = cp857::next_utf8(text);
    if (c == ' ' || c == 0xA0 || c == '.' || c == '-' || c == '_') continue;
    char letter = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : 0;
    for (const auto& [turkish, ascii] : kHeaderLetters) {
      if (c == turkish) letter = ascii;
    }
    out += letter ? std::string(1, letter) : std::string(rest.substr(0, rest.size() - text.size()));
  }
  return out;
}

}  // namespace gb::tasks
