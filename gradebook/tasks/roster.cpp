#include "gradebook/tasks/roster.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "gradebook/kit/field.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "gradebook/tasks/table.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"
#include "platform/files/dosfs.h"

namespace gb::tasks {
namespace {

constexpr std::size_t kNameMax = sizeof(ogr::ad) - 1;       // 9
constexpr std::size_t kNumberMax = sizeof(ogr::ogrno) - 1;  // 7
constexpr std::size_t kClassNameMax = sizeof(sinif) - 1;    // 8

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
// a space, and for "_" itself), taken once from the field's own table.
const std::array<char, 0x80> kAsciiNameKeys = [] {
  std::array<char, 0x80> keys{};
  for (std::size_t c = 0; c < keys.size(); ++c) {
    keys[c] = c == '_' ? '_' : name_key(static_cast<std::uint8_t>(c));
  }
  return keys;
}();

std::string text_of(const char* field) { return cp857::to_utf8(field); }

// The pages of room the program is about to fill, mapped by one call: a
// first write to each page one at a time costs several times more (a
// roster and its class file are a megabyte each). Only a hint.
void prefault(void* room, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(room);
  const std::uintptr_t first = (start + page - 1) & ~(page - 1), end = (start + size) & ~(page - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)room;
  (void)size;
#endif
}

// "ALI.dat" as the class name the teacher knows, "ALI".
std::string class_of(const std::string& file) {
  return text_of(file.substr(0, file.size() - 4).c_str());
}

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A grade or weight as the digit field takes it: up to 3 digits (empty is
// 0), at most 100; false when the text is none. (A flag and an out value,
// not an optional: it is read three times a row.)
bool percent(std::string_view text, std::int16_t& out) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > 100) return false;  // also ends a long run of digits at once
  }
  if (text.size() > 3) return false;  // "0100" is no grade
  out = static_cast<std::int16_t>(value);
  return true;
}

template <std::size_t N>
void copy_text(char (&out)[N], std::string_view text) {
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), std::min(text.size(), N));
}

// What fold_name_into gives for a text holding a character the name field
// does not take.
constexpr std::size_t kRefused = SIZE_MAX;

// The key the name field stores for the character at `at` that the ASCII
// table does not give (a letter beyond ASCII, or one refused), and its
// length in bytes; 0, with the character in `refused`, when the field does
// not take it. Apart from the loop below, which it would crowd.
[[gnu::noinline]] char other_key(const char* at, const char* end, std::size_t& length,
                                 std::string& refused) {
  std::string_view rest(at, static_cast<std::size_t>(end - at));
  const char32_t c = fold_capital(cp857::next_utf8(rest));
  length = static_cast<std::size_t>(end - at) - rest.size();
  const auto byte = cp857::from_unicode(c);
  const char key = byte ? name_key(*byte) : 0;
  if (key == 0) refused = c == U'\uFFFD' ? "a byte that is not UTF-8" : std::string(at, length);
  return key;
}

// fold_name straight into `out`, at most `room` bytes of it (the characters
// past them only counted): the number of characters the text folds to, or
// kRefused with the first character refused in `refused`.
std::size_t fold_name_into(std::string_view utf8, char* out, std::size_t room,
                           std::string& refused) {
  // Kept in locals: a store through `out` could otherwise be taken to change them.
  const char* const keys = kAsciiNameKeys.data();
  const char* at = utf8.data();
  const char* const end = at + utf8.size();
  std::size_t stored = 0;
  for (; at != end; ++stored) {
    // ASCII is its own code page 857 byte and no capital to fold: most names
    // are only that, and take the table's way.
    const auto ascii = static_cast<unsigned char>(*at);
    char key = ascii < 0x80 ? keys[ascii] : 0;
    std::size_t length = 1;
    if (key == 0 && (key = other_key(at, end, length, refused)) == 0) return kRefused;
    if (stored < room) out[stored] = key;
    at += length;
  }
  return stored;
}

// ---- Export -------------------------------------------------------------

std::optional<std::string> read_host_file(const std::string& file, std::string& error) {
  char path[sizeof kDataDir + 13];
  data_path(path, file.c_str());
  const auto host = dos::find(path);
  if (!host) {
    error = "no class " + class_of(file) + " (no file " + text_of(file.c_str()) + " in " +
            (dos::drive_c() / "zermin").string() + ")";
    return std::nullopt;
  }
  std::error_code code;
  if (!std::filesystem::is_regular_file(*host, code)) {
    error = "cannot read " + host->string() + ": not a file";
    return std::nullopt;
  }
  return read_whole_file(host->string(), error);
}

// The characters a spreadsheet starts a formula with (a tab or a CR before
// one hides it in the cell).
bool starts_formula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string guarded(std::string text) { return starts_formula(text) ? "'" + text : text; }

// The bytes of a field that code page 857 leaves undefined, which its text
// in UTF-8 cannot hold.
std::string undefined_bytes(const char* field) {
  std::string found;
  for (const char* at = field; *at != 0; ++at) {
    const auto byte = static_cast<std::uint8_t>(*at);
    if (cp857::to_unicode(byte) != 0) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%s0x%02X", found.empty() ? "" : " ", byte);
    found += text;
  }
  return found;
}

struct TextField {
  const char* name;
  const char* (*of)(const ogr&);
};
constexpr TextField kTextFields[] = {
    {"Ad", [](const ogr& r) -> const char* { return r.ad; }},
    {"Soyad", [](const ogr& r) -> const char* { return r.soyad; }},
    {"Ogr No", [](const ogr& r) -> const char* { return r.ogrno; }},
};

std::string decimal(std::string number, Style style) {
  if (style == Style::kExcel) std::replace(number.begin(), number.end(), '.', ',');
  return number;
}

csv::Row row_of(const ogr& r, const std::optional<dyuz>& w, Style style) {
  return {guarded(name_in_capitals(r.ad, Dotless::kKept)),
          guarded(name_in_capitals(r.soyad, Dotless::kKept)),
          guarded(text_of(r.ogrno)),
          std::to_string(r.nnot1),
          std::to_string(r.nnot2),
          std::to_string(r.nnot3),
          w ? decimal(mean(r, *w), style) : ""};
}

// Notes for the bytes of a student's texts that the CSV cannot hold.
void note_undefined(const ogr& r, std::size_t row, const std::string& file,
                    std::vector<std::string>& notes) {
  for (const TextField& f : kTextFields) {
    const std::string bytes = undefined_bytes(f.of(r));
    if (bytes.empty()) continue;
    notes.push_back("class " + class_of(file) + ", student " + std::to_string(row) + ": " + f.name +
                    " holds " + bytes +
                    ", which code page 857 leaves undefined; left out of the CSV");
  }
}

// ---- Import -------------------------------------------------------------

// The columns an import reads, by their header names: the program's own
// first, then the spellings of spreadsheets and school lists.
enum Column { kAd, kSoyad, kOgrNo, kVize1, kVize2, kFinal, kColumns };
struct ColumnNames {
  const char* label;
  std::array<const char*, 5> spellings;  // nullptr after the last
};
constexpr std::array<ColumnNames, kColumns> kColumnNames = {{
    {"Ad", {"Ad", "Ad\u0131"}},
    {"Soyad", {"Soyad", "Soyad\u0131"}},
    {"Ogr No", {"Ogr No", "\u00D6\u011Fr No", "\u00D6\u011Frenci No", "Numara", "No"}},
    {"Vize 1", {"Vize 1", "1. Vize", "1.Vize"}},
    {"Vize 2", {"Vize 2", "2. Vize", "2.Vize"}},
    {"Final", {"Final"}},
}};
// A column of the export that an import passes over.
constexpr char kMeanColumn[] = "Ortalama";

std::string label(Column c) { return kColumnNames[c].label; }

// "Ogr No, Öğr No, Öğrenci No, Numara or No".
std::string spellings_of(Column c) {
  std::string out;
  const auto& names = kColumnNames[c].spellings;
  for (std::size_t i = 0; i < names.size() && names[i]; ++i) {
    const bool last = i + 1 == names.size() || !names[i + 1];
    out += (i == 0 ? "" : last ? " or " : ", ") + std::string(names[i]);
  }
  return out;
}

std::optional<Column> column_named(std::string_view header) {
  const std::string folded = folded_header(header);
  for (std::size_t c = 0; c < kColumns; ++c) {
    for (const char* name : kColumnNames[c].spellings) {
      if (name && folded_header(name) == folded) return static_cast<Column>(c);
    }
  }
  return std::nullopt;
}

// Comma, unless the header row holds more semicolons than commas.
char separator_of(std::string_view text) {
  const std::string_view first_line = text.substr(0, text.find_first_of("\r\n"));
  const auto commas = std::count(first_line.begin(), first_line.end(), ',');
  const auto semicolons = std::count(first_line.begin(), first_line.end(), ';');
  return semicolons > commas ? ';' : ',';
}

constexpr std::size_t kNowhere = SIZE_MAX;
using Places = std::array<std::size_t, kColumns>;

// Where each column is, with a problem for each column missing or given
// twice and one naming the headers not known; nothing when any is missing.
std::optional<Places> find_columns(const csv::Fields& header, std::vector<std::string>& problems) {
  Places places;
  places.fill(kNowhere);
  std::string unknown;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const auto c = column_named(header[i]);
    if (!c) {
      const bool ignored =
          header[i].empty() || folded_header(header[i]) == folded_header(kMeanColumn);
      if (!ignored) unknown += (unknown.empty() ? "" : ", ") + in_quotes(header[i]);
    } else if (places[*c] != kNowhere) {
      problems.push_back("the header row has column " + label(*c) + " twice (" +
                         in_quotes(header[places[*c]]) + " and " + in_quotes(header[i]) + ")");
    } else {
      places[*c] = i;
    }
  }
  bool missing = false;
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (places[c] != kNowhere) continue;
    missing = true;
    problems.push_back("the header row has no column " + label(static_cast<Column>(c)) +
                       " (written " + spellings_of(static_cast<Column>(c)) + ")");
  }
  if (missing && !unknown.empty()) {
    problems.push_back("the header row's columns " + unknown + " are none of these");
  }
  if (!problems.empty()) return std::nullopt;
  return places;
}

bool blank(const csv::Fields& fields) {
  return std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); });
}

// A text cell as the export wrote it: the apostrophe it puts before what a
// spreadsheet would take for a formula comes off again.
std::string_view unguarded(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && starts_formula(text.substr(1))) {
    text.remove_prefix(1);
  }
  return text;
}

// What is wrong with a field's text, after the column's name; nothing when
// it is good, the value then in `out`.
using Problem = std::optional<std::string>;

// A spreadsheet that cannot save a letter in the code page it writes puts
// "?" in its place, so a "?" is taken for a lost letter, not for itself.
Problem lost_letter(std::string_view text) {
  if (text.find('?') == std::string_view::npos) return std::nullopt;
  return in_quotes(text) +
         " holds \"?\", which a spreadsheet writes for a letter it could not save";
}

// A name into its field, which is all zeros before: the common case, a name
// the field takes whole, is told by the fold alone.
Problem name_problem(std::string_view text, char (&out)[sizeof(ogr::ad)]) {
  std::string refused;
  const std::size_t length = fold_name_into(text, out, kNameMax, refused);
  // "?" is stored as itself: a name the field takes holds one only there.
  const bool taken = length != kRefused && length <= kNameMax;
  if (taken && length > 0 && std::find(out, out + length, '?') == out + length) return std::nullopt;
  if (text.empty()) return "is empty";
  if (auto lost = lost_letter(text)) return lost;
  if (length == kRefused) {
    return in_quotes(text) + " holds " + in_quotes(refused) +
           ", which the name field does not take";
  }
  return in_quotes(text) + " is longer than 9 characters";
}

// A number into its field, which is all zeros before.
Problem number_problem(std::string_view text, char (&out)[sizeof(ogr::ogrno)]) {
  if (!text.empty() && text.size() <= kNumberMax && all_digits(text)) {
    std::memcpy(out, text.data(), text.size());
    return std::nullopt;
  }
  if (auto lost = lost_letter(text)) return lost;
  return in_quotes(text) + " is not a number of 1 to 7 digits";
}

// The problems of an import as they are found: the first kMaxProblems
// listed, the rest only counted, so a file of a million bad rows prints a
// hundred lines and their count.
class ProblemList {
 public:
  ProblemList(std::string label, std::vector<std::string>& out)
      : label_(std::move(label)), out_(out) {}
  void add(int line, const std::string& what) {
    if (++count_ <= kMaxProblems) out_.push_back(label_ + ":" + std::to_string(line) + ": " + what);
  }
  void finish() const {
    if (count_ <= kMaxProblems) return;
    out_.push_back(label_ + ": " + std::to_string(count_) + " problems in all; the first " +
                   std::to_string(kMaxProblems) + " are listed");
  }
  bool any() const { return count_ > 0; }

 private:
  std::string label_;
  std::vector<std::string>& out_;
  std::size_t count_ = 0;
};

// Checks one row of record.line into `r`; false, each problem added, when
// any field is wrong.
bool student_of(const csv::Record& record, const Places& at, ProblemList& problems, ogr& r) {
  auto field = [&](Column c) -> std::string_view {
    const std::string_view text =
        at[c] < record.fields.size() ? record.fields[at[c]] : std::string_view();
    return text.empty() || text.front() != '\'' ? text : unguarded(text);
  };
  bool good = true;
  auto check = [&](Column c, const Problem& problem) {
    if (!problem) return;
    problems.add(record.line, label(c) + " " + *problem);
    good = false;
  };
  // A grade is read three times a row: its message is made only when wrong.
  auto grade = [&](Column c, std::int16_t& out) {
    const std::string_view text = field(c);
    if (!percent(text, out)) check(c, in_quotes(text) + " is not a grade from 0 to 100");
  };
  check(kAd, name_problem(field(kAd), r.ad));
  check(kSoyad, name_problem(field(kSoyad), r.soyad));
  check(kOgrNo, number_problem(field(kOgrNo), r.ogrno));
  grade(kVize1, r.nnot1);
  grade(kVize2, r.nnot2);
  grade(kFinal, r.nnot3);
  return good;
}

// A header row holds the six columns and a few others; a row with more
// cells than this is wrong whatever its header, so only this many are kept.
constexpr std::size_t kMaxCells = 256;

// Most rows of a roster are plain: unquoted cells, names of ASCII letters
// the name field takes, a number and three grades as they should be. Such a
// row is split, checked and encoded in one pass; any other (a quote, an
// apostrophe, a letter beyond ASCII, a blank row, anything wrong) goes the
// general way, which reads it again and says what is wrong with it.
class PlainRows {
 public:
  PlainRows(const Places& places, std::size_t cells, char separator) : cells_(cells) {
    column_.fill(kColumns);
    for (std::size_t c = 0; c < kColumns; ++c) {
      if (places[c] < column_.size()) column_[places[c]] = static_cast<Column>(c);
    }
    for (const char c : {separator, '\n', '\r'}) ends_[static_cast<unsigned char>(c)] = true;
    separator_ = separator;
  }

  // The row at the start of `text` into `record`, a student's kOgrSize
  // bytes, zeros before: the row's length with its line end, or 0 when it
  // is not plain (then some of the bytes may be written).
  std::size_t read(std::string_view text, std::uint8_t* record) const {
    if (cells_ > column_.size()) return 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    for (std::size_t cell = 0; cell < cells_; ++cell) {
      if (at != end && (*at == '"' || *at == '\'')) return 0;
      // Each cell read by one pass, which stops at the first byte its
      // column does not take: the cell is plain when that byte ends it.
      if (!take(column_[cell], at, end, record)) return 0;
      const bool last = cell + 1 == cells_;
      if (at == end) return last ? text.size() : 0;
      const char c = *at++;
      if (!ends_[static_cast<unsigned char>(c)]) return 0;
      if ((c == separator_) == last) return 0;  // a separator after the last cell, or none before
      if (c == '\r' && at != end && *at == '\n') ++at;
    }
    return static_cast<std::size_t>(at - text.data());
  }

 private:
  static bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

  // The name field's key for each byte of a plain name: kAsciiNameKeys but
  // for "?", a lost letter, and the bytes beyond ASCII.
  static const std::array<char, 256>& plain_keys() {
    static const std::array<char, 256> keys = [] {
      std::array<char, 256> t{};
      std::copy(kAsciiNameKeys.begin(), kAsciiNameKeys.end(), t.begin());
      t['?'] = 0;
      return t;
    }();
    return keys;
  }

  static bool plain_name(const char*& at, const char* end, std::uint8_t* out) {
    const char* const keys = plain_keys().data();
    std::size_t length = 0;
    for (; at != end; ++at, ++length) {
      const char key = keys[static_cast<unsigned char>(*at)];
      if (key == 0) break;
      if (length == kNameMax) return false;
      out[length] = static_cast<std::uint8_t>(key);
    }
    return length > 0;
  }

  static bool plain_number(const char*& at, const char* end, std::uint8_t* out) {
    std::size_t length = 0;
    for (; at != end && is_digit(*at); ++at, ++length) {
      if (length == kNumberMax) return false;
      out[length] = static_cast<std::uint8_t>(*at);
    }
    return length > 0;
  }

  // As percent reads a grade: up to 3 digits (none is 0), at most 100.
  static bool plain_grade(const char*& at, const char* end, std::uint8_t* out) {
    int value = 0;
    for (std::size_t length = 0; at != end && is_digit(*at); ++at) {
      if (++length > 3) return false;
      value = value * 10 + (*at - '0');
    }
    put_int16(out, static_cast<std::int16_t>(value));
    return value <= 100;
  }

  bool take(Column column, const char*& at, const char* end, std::uint8_t* record) const {
    switch (column) {
      case kAd:
        return plain_name(at, end, record + ogr_at::kAd);
      case kSoyad:
        return plain_name(at, end, record + ogr_at::kSoyad);
      case kOgrNo:
        return plain_number(at, end, record + ogr_at::kOgrno);
      case kVize1:
        return plain_grade(at, end, record + ogr_at::kNnot1);
      case kVize2:
        return plain_grade(at, end, record + ogr_at::kNnot2);
      case kFinal:
        return plain_grade(at, end, record + ogr_at::kNnot3);
      case kColumns:
        break;
    }
    // A cell no column reads.
    while (at != end && !ends_[static_cast<unsigned char>(*at)]) ++at;
    return true;
  }

  std::array<Column, kMaxCells> column_;  // kColumns for a cell no column reads
  std::array<bool, 256> ends_{};          // the bytes that end a cell
  std::size_t cells_;
  char separator_;
};

// The class file's bytes as they are made: room made a block of records
// at a time, zeros, a record written into the next one and kept, or
// encoded there.
class RecordBytes {
 public:
  explicit RecordBytes(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  RecordBytes(const RecordBytes&) = delete;
  RecordBytes& operator=(const RecordBytes&) = delete;
  ~RecordBytes() { bytes_.resize(used_); }

  // The next record's bytes, all zeros.
  std::uint8_t* next() {
    if (used_ == bytes_.size()) {
      // Within the room made before while it lasts: a block past it would move every record.
      const std::size_t block = used_ + kBlock * kOgrSize, room = bytes_.capacity();
      const std::size_t size = used_ + kOgrSize <= room ? std::min(block, room) : block;
      if (size <= room) prefault(bytes_.data() + used_, size - used_);
      bytes_.resize(size);
    }
    return bytes_.data() + used_;
  }
  // The next record as written, or zeros again for the one after.
  void keep(bool kept) {
    if (kept) {
      used_ += kOgrSize;
    } else {
      std::memset(bytes_.data() + used_, 0, kOgrSize);
    }
  }
  void append(const ogr& r) {
    encode(r, next());
    keep(true);
  }

 private:
  static constexpr std::size_t kBlock = 4096;
  std::vector<std::uint8_t>& bytes_;
  std::size_t used_ = 0;
};

// The students of the rows after the header, encoded straight into the
// class file's bytes; reading stops at the first student more than a class
// can hold. Once a problem is found, no more are stored.
void read_rows(csv::Reader& reader, const csv::Record& header, const Places& places,
               ProblemList& problems, std::vector<std::uint8_t>& records) {
  const PlainRows plain(places, header.cells, reader.separator());
  RecordBytes stored(records);
  csv::Record record;
  std::size_t students = 0;
  while (true) {
    std::size_t plain_length = 0;
    if (students < kMaxStudents) {
      plain_length = plain.read(reader.rest(), stored.next());
      stored.keep(plain_length > 0 && !problems.any());
    }
    if (plain_length > 0) {
      reader.skip_line(plain_length);
      ++students;
      continue;
    }
    if (!reader.next(record)) return;
    if (blank(record.fields)) continue;
    if (++students > kMaxStudents) {
      problems.add(record.line, "more than " + std::to_string(kMaxStudents) +
                                    " students, the most a class can hold");
      return;
    }
    if (record.cells != header.cells) {
      problems.add(record.line, "the row has " + std::to_string(record.cells) +
                                    " cells and the header row " + std::to_string(header.cells));
      continue;
    }
    ogr checked;
    if (student_of(record, places, problems, checked) && !problems.any()) stored.append(checked);
  }
}

// ---- Store --------------------------------------------------------------

Result failure(const std::string& message) { return {false, "", {message}}; }

// The host file a DOS path of the data folder stands for, as the user finds
// it: the existing spelling, or where a new file would go.
std::string host_path_of(const std::string& dos_path) {
  if (const auto host = dos::find(dos_path.c_str())) return host->string();
  const std::string name = dos_path.substr(dos_path.rfind('\\') + 1);
  const auto folder = dos::find(kDataDir);
  return ((folder ? *folder : dos::drive_c() / "zermin") / text_of(name.c_str())).string();
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path, std::string& error,
                                           std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  int cause = fd < 0 ? errno : 0;
  // One byte past the limit tells a file of exactly `limit` bytes from a larger one.
  const std::size_t most = limit < SIZE_MAX ? limit + 1 : limit;
  // A file's size, when it has one, is the room to make once, read into
  // straight by one call (a pipe's is not known: it grows as it comes).
  struct stat status {};
  if (cause == 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    const std::size_t room = std::min(static_cast<std::size_t>(status.st_size) + 1, most);
    bytes.reserve(room);
    prefault(bytes.data(), room);
    bytes.resize(room);
  }
  std::size_t used = 0;
  while (cause == 0 && used < most) {
    if (used == bytes.size()) bytes.resize(used + std::min<std::size_t>(65536, most - used));
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) cause = errno;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  if (fd >= 0) ::close(fd);
  if (cause != 0) {
    error = "cannot read " + shown(path, 200) + ": " + std::strerror(cause);
  } else if (bytes.size() > limit) {
    error = "cannot read " + shown(path, 200) + ": it is larger than " + std::to_string(limit) +
            " bytes, more than a roster of " + std::to_string(kMaxStudents) + " students can be";
  } else {
    return bytes;
  }
  return std::nullopt;
}

std::optional<std::string> read_class_file(const std::string& file, std::string& error) {
  return read_host_file(file, error);
}

std::vector<dyuz> weights_records() {
  std::vector<dyuz> out;
  const auto host = dos::find(kWeightsPath);
  std::string error;
  const auto bytes = host ? read_whole_file(host->string(), error) : std::nullopt;
  if (!bytes) return out;
  for (std::size_t at = 0; at + kDyuzSize <= bytes->size(); at += kDyuzSize) {
    out.push_back(decode_dyuz(reinterpret_cast<const std::uint8_t*>(bytes->data() + at)));
  }
  return out;
}

std::optional<dyuz> weights_record(const std::string& file) {
  for (const dyuz& w : weights_records()) {
    if (dosis_names(w.dosis, file.c_str())) return w;
  }
  return std::nullopt;
}

std::optional<std::string> fold_name(std::string_view utf8, std::string& refused) {
  // One byte a character: the text's length is room enough.
  std::string out(utf8.size(), '\0');
  const std::size_t length = fold_name_into(utf8, out.data(), out.size(), refused);
  if (length == kRefused) return std::nullopt;
  out.resize(length);
  return out;
}

std::optional<std::string> class_file_name(std::string_view typed, std::string& error) {
  std::string refused;
  const auto name = fold_name(typed, refused);
  if (typed.empty()) {
    error = "the class name is empty";
  } else if (!name) {
    error = "class name " + in_quotes(typed) + " holds " + in_quotes(refused) +
            ", which the name field does not take";
  } else if (name->size() > kClassNameMax) {
    error = "class name " + in_quotes(typed) + " is longer than 8 characters";
  } else if (!dos::can_create((*name + ".dat").c_str())) {
    error = "class name " + in_quotes(typed) + " is not a file name DOS can create";
  } else if (is_kept_name((*name + ".dat").c_str())) {
    error = "class name " + in_quotes(typed) + " is the name of one of the program's own files";
  } else {
    return *name + ".dat";
  }
  return std::nullopt;
}

std::string name_in_capitals(const char* stored, Dotless dotless) {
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

std::string mean(const ogr& r, const dyuz& w) {
  const std::int64_t sum = std::int64_t{r.nnot1} * w.yuz1 + std::int64_t{r.nnot2} * w.yuz2 +
                           std::int64_t{r.nnot3} * w.yuz3;
  const std::int64_t size = sum < 0 ? -sum : sum;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", sum < 0 ? "-" : "",
                static_cast<long long>(size / 100), static_cast<long long>(size % 100));
  return text;
}

Result export_class(const std::string& file, Style style) {
  std::string error;
  const auto bytes = read_host_file(file, error);
  if (!bytes) return failure(error);
  const char separator = style == Style::kExcel ? ';' : ',';
  std::string header = kHeader;
  std::replace(header.begin(), header.end(), ',', separator);
  Result result{true, (style == Style::kExcel ? "\xEF\xBB\xBF" : "") + header + "\r\n", {}};
  const std::optional<dyuz> weights = weights_record(file);
  if (!weights) {
    result.messages.push_back("class " + class_of(file) +
                              " has no weights record; Ortalama is left empty");
  }
  // Whole records only: bytes after the last one are ignored, as the program ignores them.
  for (std::size_t at = 0; at + kOgrSize <= bytes->size(); at += kOgrSize) {
    const ogr r = decode_ogr(reinterpret_cast<const std::uint8_t*>(bytes->data() + at));
    note_undefined(r, at / kOgrSize + 1, file, result.messages);
    result.csv += csv::format(row_of(r, weights, style), separator);
  }
  return result;
}

std::optional<dyuz> parse_weights(std::string_view text, const std::string& file,
                                  std::string& error) {
  std::array<std::int16_t, 3> w{};
  std::string_view rest = text;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const auto comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    if (part.empty() || !percent(part, w[i]) || (comma == std::string_view::npos) != (i == 2)) {
      error =
          "--weights wants three whole numbers from 0 to 100 like 30,30,40, not " + in_quotes(text);
      return std::nullopt;
    }
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  }
  if (w[0] + w[1] + w[2] != 100) {
    error = "the weights " + in_quotes(text) + " add up to " + std::to_string(w[0] + w[1] + w[2]) +
            ", not 100";
    return std::nullopt;
  }
  dyuz record;
  record.yuz1 = w[0];
  record.yuz2 = w[1];
  record.yuz3 = w[2];
  copy_text(record.dosis, file);
  return record;
}

Students read_students(std::string_view text, const std::string& label) {
  Students result;
  const std::string place = shown(label, 200);
  ProblemList problems(place, result.problems);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string converted;
  if (!valid_utf8(text)) {
    converted = utf8_of_1254(text);
    text = converted;
    result.notes.push_back(place + " is not UTF-8: read as Windows-1254 (Turkish)");
  }
  // A row holds at least 8 bytes (two letters, a digit, five separators),
  // so the students' room is made once.
  result.records.reserve(std::min(kMaxStudents, text.size() / 8 + 1) * kOgrSize);
  csv::Reader reader(text, separator_of(text), kMaxCells);
  csv::Record header;
  if (!reader.next(header)) {
    problems.add(reader.unclosed_quote().value_or(1),
                 reader.unclosed_quote() ? "a quoted field is not closed"
                                         : "no header row (" + std::string(kHeader) + ")");
    problems.finish();
    return result;
  }
  std::vector<std::string> header_problems;
  const auto places = find_columns(header.fields, header_problems);
  for (const std::string& what : header_problems) problems.add(header.line, what);
  if (places) read_rows(reader, header, *places, problems, result.records);
  if (reader.unclosed_quote())
    problems.add(*reader.unclosed_quote(), "a quoted field is not closed");
  problems.finish();
  if (!result.problems.empty()) result.records.clear();
  return result;
}

Result store_class(const std::string& file, std::span<const std::uint8_t> records,
                   const dyuz& weights, bool replace) {
  char path[sizeof kDataDir + 13];
  data_path(path, file.c_str());
  dos::mkdir(kDataDir);
  if (!replace && (dos::find(path) || find_weights(file.c_str()) >= 0)) {
    return failure("class " + class_of(file) + " exists; --replace replaces it");
  }
  StoreFailure failed;
  if (!put_class(file.c_str(), records, weights, failed)) {
    return failure("cannot write " + host_path_of(failed.path) + ": " +
                   std::strerror(failed.cause));
  }
  return {true, "", {}};
}

}  // namespace gb::tasks
