// Code page 857 (IBM PC Turkish), the character set of the programs' texts,
// keys and file names, and its mapping to Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp857 {

// The Unicode character of a byte: 0x20-0x7E are ASCII, 0x80-0xFF the code
// page's letters, signs and box drawing. Control bytes (below 0x20, 0x7F)
// map to themselves; the three bytes the code page leaves undefined (0xD5,
// 0xE7, 0xF2) map to nothing (0).
char32_t to_unicode(std::uint8_t byte);

// The byte of a Unicode character, or nothing when the code page lacks it.
std::optional<std::uint8_t> from_unicode(char32_t ch);

// Whole texts. to_utf8 skips the undefined bytes; from_utf8 drops every
// character the code page lacks and every malformed UTF-8 sequence.
std::string to_utf8(std::string_view bytes);
std::string from_utf8(std::string_view utf8);

// Decodes one UTF-8 character at the front of text and removes it; a
// malformed sequence gives U+FFFD and removes one byte.
char32_t next_utf8(std::string_view& text);

}  // namespace cp857
