// Texts as a roster brings them and as messages show them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gb::tasks {

// A text for a message, on one line and of bounded length: control
// characters (and the invisible marks that turn text right to left) as
// escapes ("\n", "\x01", "\u202E"), and a text longer than `most`
// characters cut there with "..." after it.
std::string shown(std::string_view utf8, std::size_t most = 40);

// shown(), in double quotes.
std::string in_quotes(std::string_view utf8);

// Is the whole text valid UTF-8?
bool valid_utf8(std::string_view bytes);

// Windows-1254 (what Turkish spreadsheets save as plain "CSV") as UTF-8;
// a byte the code page leaves undefined becomes U+FFFD.
std::string utf8_of_1254(std::string_view bytes);

// UTF-16 without its byte-order mark, little- or big-endian, as UTF-8;
// nothing when the bytes are not UTF-16 (an odd length, a lone surrogate).
std::optional<std::string> utf8_of_utf16(std::string_view bytes, bool big_endian);

// A header as people write it, folded so that spellings of one name meet:
// A-Z and the Turkish letters to lower-case ASCII (İ I ı i to i, Ş ş to s,
// Ğ ğ to g, Ü ü to u, Ö ö to o, Ç ç to c), spaces, dots, hyphens and
// underscores left out ("Öğr. No" meets "Ogr No", "1. Yazılı" "1.Yazili").
std::string folded_header(std::string_view utf8);

}  // namespace gb::tasks
