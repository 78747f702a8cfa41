// A class as the command-line tasks name it and read it: the name field's
// rule for a text in UTF-8, a stored name in Turkish capitals, the class
// file of a class name as typed, and a class file read for a task, with the
// message that says why it cannot be.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/store/records.h"

namespace gb::tasks {

// What the name field stores for a UTF-8 text: a-z as capitals, the Turkish
// capitals Ç Ğ Ö Ş Ü as the lower-case letters it takes and İ as I, a space
// (and the "_" it stores for one) as "_". Nothing, and the first character
// it does not take in `refused`, when it holds one.
std::optional<std::string> fold_name(std::string_view utf8, std::string& refused);

// fold_name from `at` on, a character at a time, up to the first character
// the field does not take (or "?", when it stops there: a roster's "?" is a
// letter a spreadsheet lost, not a question mark). The keys go to `out`, at
// most `room` of them; a text longer than that ends the scan at the
// character past them, counted as room + 1. Where it stopped, and how many
// characters it read.
enum class QuestionMark { kStored, kStops };
struct NameScan {
  const char* stop;
  std::size_t length;
};
inline NameScan scan_name(const char* at, const char* end, QuestionMark question_mark, char* out,
                          std::size_t room);

// What the name field stores for each byte that is a character of its own
// (ASCII; 0 for one it does not take and for the bytes beyond ASCII), one
// table for each QuestionMark, as scan_name takes them.
using NameKeys = std::array<char, 256>;
extern const std::array<NameKeys, 2> kNameKeys;
// The key the name field stores for the character beyond ASCII at `at`, and
// its length in bytes; 0 when the field does not take it.
char other_name_key(const char* at, const char* end, std::size_t& length);

// The character at `at` (where a scan stopped) as a message names it: its
// text, or "a byte that is not UTF-8".
std::string refused_at(const char* at, const char* end);

// A stored name as people write it, in UTF-8: the lower-case letters the
// name field keeps for the Turkish capitals (ç ğ ö ş ü, and ı) as Ç Ğ Ö Ş Ü
// and I; everything else as it is ("şULE" -> "ŞULE"). fold_name takes it back,
// except for ı: the field stores i and I both as I, so an I read back is I.
// A text that is read back (the CSV export) keeps ı as it is, so that the
// class made from it holds the same bytes.
enum class Dotless { kAsI, kKept };
std::string name_in_capitals(std::string_view stored, Dotless dotless = Dotless::kAsI);

// The class file name ("7A" -> nothing; "ali" -> "ALI.dat") of a class
// name as typed: at most 8 characters the name field takes, that DOS can
// create, not a name the program keeps for its own files (DEGISIM).
// Nothing, and the reason in `error`, otherwise.
std::optional<std::string> class_file_name(std::string_view typed, std::string& error);

// "ALI.dat" as the class name the teacher knows, "ALI".
std::string class_of(const std::string& file);

// The note of an export or a report of a class without a weights record.
std::string no_weights_note(const std::string& class_name);

// The bytes of the class file "c:\zermin\" + file (found whatever the
// case), read without writing anything; nothing and why in `error` ("no
// class ALI (no file ALI.dat in ...)", "cannot read PATH: why").
std::optional<std::vector<std::uint8_t>> read_class_file(const std::string& file,
                                                         std::string& error);

// The class's weights record (nothing when none names it) into `weights`;
// false with `error` when the weights file is there but cannot be read: a
// failed read is not a class without weights.
bool read_weights_of(const std::string& file, std::optional<dyuz>& weights, std::string& error);

// Inline: it reads every name of a roster.
NameScan scan_name(const char* at, const char* end, QuestionMark question_mark, char* out,
                   std::size_t room) {
  // Kept in locals: a store through `out` could otherwise be taken to change them.
  const char* const keys = kNameKeys[static_cast<std::size_t>(question_mark)].data();
  std::size_t stored = 0;
  while (at != end) {
    // ASCII is its own code page 857 byte and no capital to fold: most names
    // are only that, and take the table's way, a run of them at a time, as
    // many as there is room for.
    const std::size_t run = std::min(static_cast<std::size_t>(end - at), room - stored);
    std::size_t i = 0;
    for (char key; i != run && (key = keys[static_cast<unsigned char>(at[i])]) != 0; ++i) {
      out[stored + i] = key;
    }
    at += i;
    stored += i;
    if (at == end) break;
    // What stopped the run: a byte the table does not take, or one more than room.
    std::size_t length = 1;
    char key = keys[static_cast<unsigned char>(*at)];
    if (key == 0) {
      std::size_t other = 0;  // apart from `length`, which stays out of memory
      if (static_cast<unsigned char>(*at) < 0x80 || (key = other_name_key(at, end, other)) == 0) {
        break;
      }
      length = other;
    }
    if (stored == room) return {at, room + 1};  // one too many: the rest is not read
    out[stored++] = key;
    at += length;
  }
  return {at, stored};
}

}  // namespace gb::tasks
