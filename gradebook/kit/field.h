// The entry fields: every value the user types goes through one of them.
//
// A field works in 8x16 text cells (1-based column korx, row kory), keeps
// the mark "_" in the cell after the last character and returns on Enter
// with the text zero-terminated in std, which must hold max - korx + 2
// bytes. Esc repaints the work area and abandons the whole operation
// (throws ToMainMenu); the buffer then keeps what was typed, unterminated.
#pragma once

#include <cstdint>

namespace gb {

// Names: a-z as capitals, the bytes ">" to "Z", the Turkish lower-case
// letters ç ğ ı ö ş ü as typed, the Turkish capitals Ç Ğ Ö Ş Ü as those
// small letters and İ as I, and a space stored (and shown) as "_".
void yazkont(char* std, std::int16_t korx, std::int16_t kory, std::int16_t min, std::int16_t max);

// What yazkont stores for a key byte; 0 when it does not take the byte.
char name_key(std::uint8_t byte);

// Digits 0-9 only; saykont1 serves student numbers, saykont grades and
// weights, and both behave the same.
int saykont(char* std, std::int16_t korx, std::int16_t kory, std::int16_t min, std::int16_t max);
int saykont1(char* std, std::int16_t korx, std::int16_t kory, std::int16_t min, std::int16_t max);

}  // namespace gb
