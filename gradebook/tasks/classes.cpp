/*
 * Translates between class names as typed in UTF-8 and as stored in code page 857, and reads a
 * class's files for a task, putting a failure into words. A typed name goes through fold_name,
 * which runs scan_name over the kNameKeys tables and turns to other_name_key for characters beyond
 * ASCII; class_file_name then checks the result as a file name. name_in_capitals goes the other
 * way, for display and export. The readers hand back their result or fill `error`, and leave
 * printing to the caller.
 */
#include "gradebook/tasks/classes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gradebook/kit/field.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"
#include "platform/files/dosfs.h"
#include "platform/frame/messages.h"

namespace gb::tasks {

using platform::_;
using platform::filled;
namespace {

// The message in class_file_name spells this limit out as 8 and has to change with it.
constexpr std::size_t kClassNameMax = sizeof(sinif) - 1;  // 8

// The Turkish capitals the name field lacks, and the letters it takes for
// them: Ç Ğ Ö Ş Ü as ç ğ ö ş ü, İ as I.
constexpr std::pair<char32_t, char32_t> kCapitals[] = {
    {0x00C7, 0x00E7}, {0x011E, 0x011F}, {0x00D6, 0x00F6},
    {0x015E, 0x015F}, {0x00DC, 0x00FC}, {0x0130, U'I'},
};

char32_t fold_capital(char32_t c) {
  for (const auto& [capital, taken] : kCapitals) {
    if (c == capital) return taken;
  }
  return c;
}

// What the name field stores for each ASCII character (the "_" it stores for
// a space, and for "_" itself), taken once from the field's own table; and
// the same without "?" for a scan that stops there.
NameKeys name_keys(QuestionMark question_mark) {
  // Entries from 0x80 up stay 0, which makes scan_name hand those bytes to other_name_key.
  NameKeys keys{};
  for (std::size_t c = 0; c < 0x80; ++c) {
    keys[c] = c == '_' ? '_' : name_key(static_cast<std::uint8_t>(c));
  }
  if (question_mark == QuestionMark::kStops) keys['?'] = 0;
  return keys;
}

// The character at `at` folded, and its length in bytes.
char32_t folded_at(const char* at, const char* end, std::size_t& length) {
  // next_utf8 takes the character off the front of `rest`, so the length is what `rest` lost: 2
  // for "Ş", which comes back as ş.
  std::string_view rest(at, static_cast<std::size_t>(end - at));
  const char32_t c = fold_capital(cp857::next_utf8(rest));
  length = static_cast<std::size_t>(end - at) - rest.size();
  return c;
}

std::string text_of(const char* field) { return cp857::to_utf8(field); }

}  // namespace

// In the order of QuestionMark's values, since scan_name uses the value as the index.
const std::array<NameKeys, 2> kNameKeys = {name_keys(QuestionMark::kStored),
                                           name_keys(QuestionMark::kStops)};

// Apart from the loop of scan_name, which it would crowd.
[[gnu::noinline]] char other_name_key(const char* at, const char* end, std::size_t& length) {
  // 0 covers both refusals: a character the code page lacks, and one it has but the field does not
  // take. `length` is set in either case.
  const auto byte = cp857::from_unicode(folded_at(at, end, length));
  return byte ? name_key(*byte) : 0;
}

// `at` must lie before `end`. The character is returned as it was typed, not folded, so that the
// message shows what the user wrote.
std::string refused_at(const char* at, const char* end) {
  std::size_t length = 0;
  if (folded_at(at, end, length) == U'\uFFFD') return "a byte that is not UTF-8";
  return std::string(at, length);
}

std::optional<std::string> fold_name(std::string_view utf8, std::string& refused) {
  // One byte a character: the text's length is room enough.
  std::string out(utf8.size(), '\0');
  const char* const end = utf8.data() + utf8.size();
  // A character takes at least one byte and gives one key, so room cannot run out, and a stop
  // before `end` means a refused character.
  const NameScan scan = scan_name(utf8.data(), end, QuestionMark::kStored, out.data(), out.size());
  if (scan.stop != end) {
    refused = refused_at(scan.stop, end);
    return std::nullopt;
  }
  // Drops the bytes that multi-byte characters left over: "Şu" is 3 bytes long but gives 2 keys.
  out.resize(scan.length);
  return out;
}

std::optional<std::string> class_file_name(std::string_view typed, std::string& error) {
  std::string refused;
  const auto name = fold_name(typed, refused);
  // Asked first because an empty text folds without complaint and would give the file name ".dat".
  // The order below matters too: `name` is not looked into before it is known to be there, and its
  // size counts stored characters, so "ŞULE" is 4 and not its 5 UTF-8 bytes.
  if (typed.empty()) {
    error = _("the class name is empty");
  } else if (!name) {
    error = filled("class name %s holds %s, which the name field does not take",
                   {in_quotes(typed), in_quotes(refused)});
  } else if (name->size() > kClassNameMax) {
    error = filled("class name %s is longer than 8 characters", {in_quotes(typed)});
  } else if (!dos::can_create((*name + ".dat").c_str())) {
    error = filled("class name %s is not a file name DOS can create", {in_quotes(typed)});
  } else if (is_kept_name((*name + ".dat").c_str())) {
    error =
        filled("class name %s is the name of one of the program's own files", {in_quotes(typed)});
  } else {
    return *name + ".dat";
  }
  return std::nullopt;
}

// Works in place, one code page byte for another, and converts to UTF-8 once at the end.
std::string name_in_capitals(std::string_view stored, Dotless dotless) {
  std::string bytes(stored);
  for (char& byte : bytes) {
    char32_t c = cp857::to_unicode(static_cast<std::uint8_t>(byte));
    if (c == 0) continue;  // undefined in the code page: to_utf8 leaves it out
    if (c == 0x0131 && dotless == Dotless::kAsI) c = U'I';
    for (const auto& [capital, taken] : kCapitals) {
      if (c == taken && taken != U'I') c = capital;
    }
    byte = static_cast<char>(cp857::from_unicode(c).value_or(static_cast<std::uint8_t>(byte)));
  }
  return cp857::to_utf8(bytes);
}

// Cuts the last four characters without looking at them, so `file` must end in ".dat".
std::string class_of(const std::string& file) {
  return text_of(file.substr(0, file.size() - 4).c_str());
}

std::string no_weights_note(const std::string& class_name) {
  return filled("class %s has no weights record; Ortalama is left empty", {class_name});
}

std::optional<std::vector<std::uint8_t>> read_class_file(const std::string& file,
                                                         std::string& error) {
  ReadFailure failure;
  // The gb:: is needed: without it the name would mean this function, which hides the store's.
  auto bytes = gb::read_class_file(file.c_str(), failure);
  if (bytes) return bytes;
  switch (failure.kind) {
    case ReadFailure::kMissing:
      error = filled(
          "no class %s (no file %s in %s)",
          {class_of(file), text_of(file.c_str()), (dos::drive_c() / kDataFolderName).string()});
      break;
    case ReadFailure::kNotAFile:
      error = filled("cannot read %s: not a file", {failure.host.string()});
      break;
    case ReadFailure::kUnreadable:
    case ReadFailure::kTooLarge: {
      // Names the host's path where the failure carries one, and otherwise the path built from the
      // data folder.
      const std::string where = failure.host.empty()
                                    ? (dos::drive_c() / kDataFolderName / file).string()
                                    : failure.host.string();
      error = filled("cannot read %s: %s", {shown(where, 200), std::strerror(failure.cause)});
      break;
    }
  }
  return std::nullopt;
}

bool read_weights_of(const std::string& file, std::optional<dyuz>& weights, std::string& error) {
  ReadFailure failure;
  const auto records = read_weights_file(failure);
  if (!records) {
    const std::string where = failure.host.empty()
                                  ? (dos::drive_c() / kDataFolderName / "yuzde1.dat").string()
                                  : failure.host.string();
    error = failure.kind == ReadFailure::kNotAFile
                ? filled("cannot read %s: not a file", {shown(where, 200)})
                : filled("cannot read %s: %s", {shown(where, 200), std::strerror(failure.cause)});
    return false;
  }
  const dyuz* found = weights_of(*records, file.c_str());
  // `found` points into `records`, which ends with this function, so the record is copied out.
  // When none matches, `weights` is emptied, so no value from an earlier class stays behind; on a
  // failed read it is left untouched.
  weights = found ? std::optional<dyuz>(*found) : std::nullopt;
  return true;
}

}  // namespace gb::tasks
