/*
 * Turns a stored class into CSV text and CSV text back into a stored class. Export reads the class
 * file's bytes whole, decodes the fixed-size records and adds each mean when the class has a
 * weights record. Import runs in separate steps: the class name and weights are parsed, the table
 * is read with every problem gathered under its line, and only store_class writes, so a caller can
 * refuse a bad table before the disk is touched. Student and class names go through the same
 * fold_name. The weights of an export come from the shared onem, copied right after find_weights
 * succeeds.
 */
#include "gradebook/csv/roster.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "gradebook/csv/table.h"
#include "gradebook/kit/field.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/cp857.h"
#include "platform/dos/dosfs.h"

namespace gb::roster {
namespace {

// One byte of each array is kept for the terminating zero. The messages further down spell out 9,
// 7 and 8 in words, so they have to change together with these sizes.
constexpr std::size_t kNameMax = sizeof(ogr::ad) - 1;       // 9
constexpr std::size_t kNumberMax = sizeof(ogr::ogrno) - 1;  // 7
constexpr std::size_t kClassNameMax = sizeof(sinif) - 1;    // 8

// The Turkish capitals the name field lacks, and the letters it takes for
// them: Ç Ğ Ö Ş Ü as ç ğ ö ş ü, İ as I.
constexpr std::pair<char32_t, char32_t> kCapitals[] = {
    {0x00C7, 0x00E7}, {0x011E, 0x011F}, {0x00D6, 0x00F6},
    {0x015E, 0x015F}, {0x00DC, 0x00FC}, {0x0130, U'I'},
};

// A character outside the table comes back as it is; refusing one is left to fold_name.
char32_t fold_capital(char32_t c) {
  for (const auto& [capital, taken] : kCapitals) {
    if (c == capital) return taken;
  }
  return c;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string text_of(const char* field) { return cp857::to_utf8(field); }

// "ALI.dat" as the class name the teacher knows, "ALI".
std::string class_of(const std::string& file) {
  // Cuts four bytes from the end, so the caller must pass the name with its ".dat" still on.
  return text_of(file.substr(0, file.size() - 4).c_str());
}

// An empty text passes, so a caller that needs at least one digit tests for that itself.
bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A grade or weight as the digit field takes it: up to 3 digits (empty is 0).
std::optional<std::int16_t> percent(std::string_view text) {
  // The length test keeps the value below 1000, so the loop cannot overflow. Leading zeros count
  // towards the length: "007" is 7, but "0100" is refused.
  if (text.size() > 3 || !all_digits(text)) return std::nullopt;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value > 100) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

template <std::size_t N>
void copy_text(char (&out)[N], std::string_view text) {
  // Zeroes the whole array first, so the bytes after the text are defined. A text of N bytes or
  // more fills the array and leaves no terminator; the student's name and number are held to N - 1
  // beforehand, while dosis may be filled to its last byte.
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), std::min(text.size(), N));
}

// ---- Export -------------------------------------------------------------

std::optional<std::string> read_host_file(const std::string& file, std::string& error) {
  // Room for the folder and a name of 8 + 1 + 3 bytes with its zero, which is why class_file_name
  // limits the name before adding ".dat".
  char path[sizeof kDataDir + 13];
  data_path(path, file.c_str());
  const auto host = dos::find(path);
  if (!host) {
    error = "no class " + class_of(file) + " (no file " + text_of(file.c_str()) + " in " +
            (dos::drive_c() / "zermin").string() + ")";
    return std::nullopt;
  }
  std::error_code code;
  // With an error code passed, a failed status query also gives false, so it ends in this message
  // instead of an exception.
  if (!std::filesystem::is_regular_file(*host, code)) {
    error = "cannot read " + host->string() + ": not a file";
    return std::nullopt;
  }
  return read_whole_file(host->string(), error);
}

// The order must agree with kHeader, which export_class writes first. Without weights the last
// field is empty but still present, so the rows keep the same number of columns.
csv::Fields row_of(const ogr& r, const std::optional<dyuz>& w) {
  return {text_of(r.ad),           text_of(r.soyad),        text_of(r.ogrno),
          std::to_string(r.nnot1), std::to_string(r.nnot2), std::to_string(r.nnot3),
          w ? mean(r, *w) : ""};
}

// ---- Import -------------------------------------------------------------

// The columns an import reads, by their header names.
enum Column { kAd, kSoyad, kOgrNo, kVize1, kVize2, kFinal, kColumns };
// Indexed by Column, so the two lists must keep one order. The mean is not among them: an import
// of an exported file passes over that column.
constexpr std::array<const char*, kColumns> kColumnNames = {"Ad",     "Soyad",  "Ogr No",
                                                            "Vize 1", "Vize 2", "Final"};

// Lowers ASCII letters and trims spaces at both ends, so " OGR NO " matches "Ogr No". Bytes of
// longer UTF-8 characters are left alone.
std::string folded_ascii(std::string_view text) {
  std::string out;
  for (char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Comma, unless the header row holds more semicolons than commas.
char separator_of(std::string_view text) {
  // Without a line end, find gives npos and the whole text counts as the header. A tie, such as a
  // header with neither sign, falls to the comma.
  const std::string_view first_line = text.substr(0, text.find('\n'));
  const auto commas = std::count(first_line.begin(), first_line.end(), ',');
  const auto semicolons = std::count(first_line.begin(), first_line.end(), ';');
  return semicolons > commas ? ';' : ',';
}

using Places = std::array<std::size_t, kColumns>;

// Goes through all the columns even after one is missing, so that the user hears of them together.
// When a name occurs twice in the header the first one wins. The place of a missing column is
// header.size(), past the end, but it is not handed out because the result is then empty.
std::optional<Places> find_columns(const csv::Fields& header, std::vector<std::string>& missing) {
  Places places{};
  for (std::size_t c = 0; c < kColumns; ++c) {
    const auto it = std::find_if(header.begin(), header.end(), [c](const std::string& name) {
      return folded_ascii(name) == folded_ascii(kColumnNames[c]);
    });
    if (it == header.end()) missing.push_back(kColumnNames[c]);
    places[c] = static_cast<std::size_t>(it - header.begin());
  }
  if (!missing.empty()) return std::nullopt;
  return places;
}

// A line of separators alone, like ",,,,,", is blank too; one holding just a space is not and gets
// checked.
bool blank(const csv::Fields& fields) {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
}

// What is wrong with a field's text, after the column's name; nothing when
// it is good, the value then in `out`.
using Problem = std::optional<std::string>;

Problem name_problem(std::string_view text, char (&out)[sizeof(ogr::ad)]) {
  std::string refused;
  const auto stored = fold_name(text, refused);
  // Folding an empty text succeeds with an empty result, so emptiness needs a test of its own.
  if (text.empty()) return "is empty";
  if (!stored) {
    return in_quotes(text) + " holds " + in_quotes(refused) +
           ", which the name field does not take";
  }
  // Measured after folding, in code page bytes: "Gülşen" is 8 bytes of UTF-8 but 6 here.
  if (stored->size() > kNameMax) return in_quotes(text) + " is longer than 9 characters";
  copy_text(out, *stored);
  return std::nullopt;
}

// The number stays text, so leading zeros survive. Digits have the same bytes in UTF-8 and in the
// code page, so nothing is converted.
Problem number_problem(std::string_view text, char (&out)[sizeof(ogr::ogrno)]) {
  if (text.empty() || text.size() > kNumberMax || !all_digits(text)) {
    return in_quotes(text) + " is not a number of 1 to 7 digits";
  }
  copy_text(out, text);
  return std::nullopt;
}

Problem grade_problem(std::string_view text, std::int16_t& out) {
  // An empty text is taken as 0, as on the entry form.
  const auto grade = percent(text);
  if (!grade) return in_quotes(text) + " is not a grade from 0 to 100";
  out = *grade;
  return std::nullopt;
}

// Checks one row; each problem goes to `problems` without its place.
ogr student_of(const csv::Fields& fields, const Places& at, std::vector<std::string>& problems) {
  // A row may be shorter than the header; what it lacks reads as empty. A row ending after the
  // student number therefore gets three grades of 0, while a lacking name or number is a problem.
  auto field = [&](Column c) -> std::string_view {
    return at[c] < fields.size() ? std::string_view(fields[at[c]]) : std::string_view();
  };
  auto check = [&](Column c, const Problem& problem) {
    if (problem) problems.push_back(std::string(kColumnNames[c]) + " " + *problem);
  };
  // Each field is checked whatever became of the one before, so one run shows all of a row's
  // mistakes. The record is usable only if nothing was added to problems.
  ogr r;
  check(kAd, name_problem(field(kAd), r.ad));
  check(kSoyad, name_problem(field(kSoyad), r.soyad));
  check(kOgrNo, number_problem(field(kOgrNo), r.ogrno));
  check(kVize1, grade_problem(field(kVize1), r.nnot1));
  check(kVize2, grade_problem(field(kVize2), r.nnot2));
  check(kFinal, grade_problem(field(kFinal), r.nnot3));
  return r;
}

// ---- Store --------------------------------------------------------------

Result failure(const std::string& message) { return {false, "", {message}}; }

// The host file a DOS path of the data folder stands for, as the user finds
// it: the existing spelling, or where a new file would go.
std::string host_path_of(const std::string& dos_path) {
  if (const auto host = dos::find(dos_path.c_str())) return host->string();
  // With no backslash in the path rfind gives npos, and npos + 1 wraps to 0, so the whole text is
  // the name.
  const std::string name = dos_path.substr(dos_path.rfind('\\') + 1);
  const auto folder = dos::find(kDataDir);
  return ((folder ? *folder : dos::drive_c() / "zermin") / text_of(name.c_str())).string();
}

}  // namespace

// The first failure's errno is kept in cause before close can change it, and it also decides the
// result: bytes read before a failure are dropped. A failed open skips the loop, and a read broken
// off by a signal is tried again.
std::optional<std::string> read_whole_file(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  int cause = fd < 0 ? errno : 0;
  char buffer[65536];
  while (cause == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) cause = errno;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  if (cause == 0) return bytes;
  error = "cannot read " + path + ": " + std::strerror(cause);
  return std::nullopt;
}

std::optional<std::string> fold_name(std::string_view utf8, std::string& refused) {
  std::string out;
  while (!utf8.empty()) {
    const std::string_view rest = utf8;
    // next_utf8 shortens the view it is given, which is what ends the loop; rest still begins at
    // the character, so a refused one can be quoted as typed.
    const char32_t c = fold_capital(cp857::next_utf8(utf8));
    const auto byte = cp857::from_unicode(c);
    // The underscore is let through without asking name_key. A 0 stands for refusal, whether the
    // code page lacks the character or name_key turns it down.
    const char stored = c == U'_' ? '_' : byte ? name_key(*byte) : 0;
    if (stored == 0) {
      refused = c == U'\uFFFD' ? "a byte that is not UTF-8"
                               : std::string(rest.substr(0, rest.size() - utf8.size()));
      return std::nullopt;
    }
    out += stored;
  }
  return out;
}

// The order of the tests matters: name is dereferenced only after the branch for a failed fold,
// and the file name checks see a name already within 8 bytes. Each failing branch sets error and
// falls through to the empty result.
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

std::string name_in_capitals(const char* stored) {
  std::string bytes(stored);
  for (char& byte : bytes) {
    char32_t c = cp857::to_unicode(static_cast<std::uint8_t>(byte));
    if (c == 0x0131) c = U'I';  // dotless i: the field never takes it, old files may hold it
    for (const auto& [capital, taken] : kCapitals) {
      if (c == taken && taken != U'I') c = capital;
    }
    byte = static_cast<char>(cp857::from_unicode(c).value_or(static_cast<std::uint8_t>(byte)));
  }
  return cp857::to_utf8(bytes);
}

// The weights are percentages, so the sum of products is the mean in hundredths and no floating
// point is needed. Grades 55, 60, 71 with weights 30, 30, 40 give 1650 + 1800 + 2840 = 6290,
// written "62.90".
std::string mean(const ogr& r, const dyuz& w) {
  const std::int64_t sum = std::int64_t{r.nnot1} * w.yuz1 + std::int64_t{r.nnot2} * w.yuz2 +
                           std::int64_t{r.nnot3} * w.yuz3;
  // The sign is written apart because division drops it for small values: -50 / 100 is 0, yet the
  // text must be "-0.50".
  const std::int64_t size = sum < 0 ? -sum : sum;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", sum < 0 ? "-" : "",
                static_cast<long long>(size / 100), static_cast<long long>(size % 100));
  return text;
}

Result export_class(const std::string& file) {
  std::string error;
  const auto bytes = read_host_file(file, error);
  if (!bytes) return failure(error);
  // The header is there from the start, so a class file without records still exports as a valid
  // table.
  Result result{true, std::string(kHeader) + "\r\n", {}};
  std::optional<dyuz> weights;
  if (find_weights(file.c_str()) >= 0) {
    weights = onem;
  } else {
    // A note and not a failure: ok stays true and the records are exported.
    result.messages.push_back("class " + class_of(file) +
                              " has no weights record; Ortalama is left empty");
  }
  // Whole records only: bytes after the last one are ignored, as the program ignores them.
  for (std::size_t at = 0; at + kOgrSize <= bytes->size(); at += kOgrSize) {
    const ogr r = decode_ogr(reinterpret_cast<const std::uint8_t*>(bytes->data() + at));
    result.csv += csv::format(row_of(r, weights));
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
    const auto value = percent(part);
    // A comma must follow the first two parts and not the third: "50,50" stops at the second part,
    // "30,30,40," at the third. Empty parts are refused here because percent would take them as 0.
    if (part.empty() || !value || (comma == std::string_view::npos) != (i == 2)) {
      error =
          "--weights wants three whole numbers from 0 to 100 like 30,30,40, not " + in_quotes(text);
      return std::nullopt;
    }
    w[i] = *value;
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

// Problems read like "roster.csv:3: Ad is empty". Good rows are returned even when others fail, so
// the caller must look at problems before storing rows.
Students read_students(std::string_view text, const std::string& label) {
  Students result;
  auto problem = [&](int line, const std::string& what) {
    result.problems.push_back(label + ":" + std::to_string(line) + ": " + what);
  };
  // The byte order mark would otherwise stick to the first header name, and "Ad" would not be
  // found.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const csv::Table table = csv::read(text, separator_of(text));
  if (table.records.empty()) {
    problem(1, "no header row (" + std::string(kHeader) + ")");
    return result;
  }
  std::vector<std::string> missing;
  const auto places = find_columns(table.records.front().fields, missing);
  for (const std::string& name : missing) {
    problem(table.records.front().line, "the header row has no column " + in_quotes(name));
  }
  if (!places) return result;
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    const csv::Record& record = table.records[i];
    if (blank(record.fields)) continue;
    std::vector<std::string> problems;
    const ogr r = student_of(record.fields, *places, problems);
    for (const std::string& what : problems) problem(record.line, what);
    if (problems.empty()) result.rows.push_back(r);
  }
  // Reported even when every row passed, so that such a file still counts as having a problem.
  if (table.unclosed_quote) problem(*table.unclosed_quote, "a quoted field is not closed");
  return result;
}

Result store_class(const std::string& file, const std::vector<ogr>& students, const dyuz& weights,
                   bool replace) {
  char path[sizeof kDataDir + 13];
  data_path(path, file.c_str());
  // Comes before the lookups and the write, so that the first class on a new drive has its folder.
  dos::mkdir(kDataDir);
  // Either a class file or a weights record alone makes the class exist, so neither is overwritten
  // without replace.
  if (!replace && (dos::find(path) || find_weights(file.c_str()) >= 0)) {
    return failure("class " + class_of(file) + " exists; --replace replaces it");
  }
  StoreFailure failed;
  // On failure the DOS path and the error number come back in failed; the path is turned into the
  // host's spelling for the message.
  if (!put_class(file.c_str(), students, weights, failed)) {
    return failure("cannot write " + host_path_of(failed.path) + ": " +
                   std::strerror(failed.cause));
  }
  return {true, "", {}};
}

}  // namespace gb::roster
