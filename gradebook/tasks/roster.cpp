#include "gradebook/tasks/roster.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/columns.h"
#include "gradebook/tasks/table.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"
#include "platform/files/dosfs.h"
#include "platform/files/host_file.h"
#include "platform/frame/messages.h"

namespace gb::tasks {

using platform::_;
using platform::filled;
namespace {

template <std::size_t N>
void copy_text(char (&out)[N], std::string_view text) {
  std::memset(out, 0, N);
  std::memcpy(out, text.data(), std::min(text.size(), N));
}

// ---- Export -------------------------------------------------------------

// The bytes of a field that code page 857 leaves undefined, which its text
// in UTF-8 cannot hold.
std::string undefined_bytes(std::string_view field) {
  std::string found;
  for (const char c : field) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (cp857::to_unicode(byte) != 0) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%s0x%02X", found.empty() ? "" : " ", byte);
    found += text;
  }
  return found;
}

// Notes for the bytes of a student's texts that the CSV cannot hold.
void note_undefined(const std::uint8_t* record, std::size_t row, const std::string& file,
                    std::vector<std::string>& notes) {
  for (const Column& c : columns()) {
    if (c.kind != Kind::kName && c.kind != Kind::kNumber) continue;
    const std::string bytes = undefined_bytes(field_text(c, record));
    if (bytes.empty()) continue;
    notes.push_back("class " + class_of(file) + ", student " + std::to_string(row) + ": " +
                    c.header + " holds " + bytes +
                    ", which code page 857 leaves undefined; left out of the CSV");
  }
}

// ---- Import -------------------------------------------------------------

// "Ogr No, Öğr No, Öğrenci No, Numara or No".
std::string spellings_of(const Column& c) {
  std::string out;
  const auto& names = c.spellings;
  for (std::size_t i = 0; i < names.size() && names[i]; ++i) {
    const bool last = i + 1 == names.size() || !names[i + 1];
    out += (i == 0 ? "" : last ? " or " : ", ") + std::string(names[i]);
  }
  return out;
}

// Comma, unless the header row holds more semicolons than commas; a tab
// when it holds more tabs than either (a spreadsheet's "Unicode text").
char separator_of(std::string_view text) {
  const std::string_view first_line = text.substr(0, text.find_first_of("\r\n"));
  const auto commas = std::count(first_line.begin(), first_line.end(), ',');
  const auto semicolons = std::count(first_line.begin(), first_line.end(), ';');
  const auto tabs = std::count(first_line.begin(), first_line.end(), '\t');
  if (tabs > commas && tabs > semicolons) return '\t';
  return semicolons > commas ? ';' : ',';
}

constexpr std::size_t kNowhere = SIZE_MAX;
// Where each column is in a row, by the column's place in columns().
using Places = std::vector<std::size_t>;

std::size_t index_of(const Column& c) { return static_cast<std::size_t>(&c - columns().data()); }

// Where each column the import reads is, with a problem for each one
// missing or given twice and one naming the headers not known; nothing when
// any is missing. An empty header and the export's mean are passed over.
std::optional<Places> find_columns(const csv::Fields& header, std::vector<std::string>& problems) {
  Places places(columns().size(), kNowhere);
  std::string unknown;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const Column* c = column_named(header[i]);
    if (!c) {
      if (!header[i].empty()) unknown += (unknown.empty() ? "" : ", ") + in_quotes(header[i]);
    } else if (!read_by_import(*c)) {
      continue;
    } else if (places[index_of(*c)] != kNowhere) {
      problems.push_back(
          filled("the header row has column %s twice (%s and %s)",
                 {c->header, in_quotes(header[places[index_of(*c)]]), in_quotes(header[i])}));
    } else {
      places[index_of(*c)] = i;
    }
  }
  bool missing = false;
  for (const Column& c : columns()) {
    if (!read_by_import(c) || places[index_of(c)] != kNowhere) continue;
    missing = true;
    problems.push_back(
        filled("the header row has no column %s (written %s)", {c.header, spellings_of(c)}));
  }
  if (missing && !unknown.empty()) {
    problems.push_back(filled("the header row's columns %s are none of these", {unknown}));
  }
  if (!problems.empty()) return std::nullopt;
  return places;
}

bool blank(const csv::Fields& fields) {
  return std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); });
}

// The problems of an import as they are found: the first kMaxProblems
// listed, the rest only counted, so a file of a million bad rows prints a
// hundred lines and their count.
class ProblemList {
 public:
  ProblemList(std::string label, std::vector<std::string>& out, int line_offset = 0)
      : label_(std::move(label)), out_(out), line_offset_(line_offset) {}
  void add(int line, const std::string& what) {
    if (++count_ <= kMaxProblems) {
      out_.push_back(label_ + ":" + std::to_string(line + line_offset_) + ": " + what);
    }
  }
  void finish() const {
    if (count_ <= kMaxProblems) return;
    out_.push_back(label_ + ": " +
                   filled("%s problems in all; the first %s are listed",
                          {std::to_string(count_), std::to_string(kMaxProblems)}));
  }
  bool any() const { return count_ > 0; }

 private:
  std::string label_;
  std::vector<std::string>& out_;
  int line_offset_;
  std::size_t count_ = 0;
};

// Checks one row of record.line into a student's bytes, zeros before;
// false, each problem added, when any field is wrong.
bool student_of(const csv::Record& record, const Places& at, ProblemList& problems,
                std::uint8_t* student) {
  bool good = true;
  for (const Column& c : columns()) {
    if (!read_by_import(c)) continue;
    const std::size_t place = at[index_of(c)];
    const std::string_view text =
        unguarded(place < record.fields.size() ? record.fields[place] : std::string_view());
    const char* const end = text.data() + text.size();
    const CellRead read = read_cell(c, text.data(), end, student);
    if (read.good && read.stop == end) continue;
    problems.add(record.line, std::string(c.header) + " " + cell_problem(c, text));
    good = false;
  }
  return good;
}

// A header row holds the six columns and a few others; a row with more
// cells than this is wrong whatever its header, so only this many are kept.
constexpr std::size_t kMaxCells = 256;

// Most rows of a roster are plain: unquoted cells that the columns' readers
// take whole. Such a row is split, checked and read in one pass, each cell
// by its column's reader, which stops at the first byte it does not take:
// the cell is plain when that byte ends it (no reader takes a quote or an
// apostrophe, so a cell that starts with one is not). Any other row (a
// quote, an apostrophe, a blank row, anything wrong) goes the general way,
// which reads it again with the same readers and says what is wrong with it.
class PlainRows {
 public:
  PlainRows(const Places& places, std::size_t cells, char separator) : cells_(cells) {
    column_.fill(kNoColumn);
    for (const Column& c : columns()) {
      const std::size_t place = places[index_of(c)];
      if (read_by_import(c) && place < column_.size()) {
        column_[place] = static_cast<std::uint8_t>(index_of(c));
      }
    }
    for (const char c : {separator, '\n', '\r'}) ends_[static_cast<unsigned char>(c)] = true;
    separator_ = separator;
    in_order_ = (cells == kColumnCount || cells == kColumnCount - 1) && in_table_order();
  }

  // The row at the start of `text` into `student`, a student's kOgrSize
  // bytes, zeros before: the row's length with its line end, or 0 when it
  // is not plain (then some of the bytes may be written).
  std::size_t read(std::string_view text, std::uint8_t* student) const {
    if (in_order_) {
      if (cells_ == kColumnCount) return in_order(text, student, Cells<kColumnCount>());
      return in_order(text, student, Cells<kColumnCount - 1>());
    }
    return in_any_order(text, student);
  }

 private:
  template <std::size_t N>
  using Cells = std::make_index_sequence<N>;

  // Each cell by the reader its column chooses. Apart from the reading in
  // order, whose registers it would otherwise share.
  [[gnu::noinline]] std::size_t in_any_order(std::string_view text, std::uint8_t* student) const {
    if (cells_ == 0 || cells_ > column_.size()) return 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    // The last cell apart: its end is a line end, the others' a separator.
    const std::size_t last = cells_ - 1;
    for (std::size_t cell = 0; cell < last; ++cell) {
      if (!take(column_[cell], at, end, student, Cells<kColumnCount>()) ||
          !past_end(at, end, false)) {
        return 0;
      }
    }
    const bool plain =
        take(column_[last], at, end, student, Cells<kColumnCount>()) && past_end(at, end, true);
    return plain ? static_cast<std::size_t>(at - text.data()) : 0;
  }

  // Are the row's cells the table's columns in its order (the export's
  // row, or the same without its mean)? Such a row is read column by column
  // as the compiler lays them out, with no choice of reader left for a cell.
  bool in_table_order() const {
    for (std::size_t cell = 0; cell < cells_; ++cell) {
      const bool read = read_by_import(kColumns[cell]);
      if (column_[cell] != (read ? cell : kNoColumn)) return false;
    }
    return true;
  }

  template <std::size_t... I>
  std::size_t in_order(std::string_view text, std::uint8_t* student,
                       std::index_sequence<I...>) const {
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool plain =
        ((take_column<I>(at, end, student) && past_end(at, end, I + 1 == sizeof...(I))) && ...);
    return plain ? static_cast<std::size_t>(at - text.data()) : 0;
  }

  // Past the byte that ends the cell at `at`: a separator, or for the
  // row's last cell a line end (or the end of the text).
  [[gnu::always_inline]] bool past_end(const char*& at, const char* end, bool last) const {
    if (at == end) return last;
    const char c = *at++;
    if (!last) return c == separator_;
    if (c == '\r' && at != end && *at == '\n') ++at;
    return c == '\n' || c == '\r';
  }

  // A cell no column reads, unless it starts with a quote (whose cell may
  // hold a separator) or an apostrophe.
  bool pass_over(const char*& at, const char* end) const {
    if (at != end && (*at == '"' || *at == '\'')) return false;
    while (at != end && !ends_[static_cast<unsigned char>(*at)]) ++at;
    return true;
  }

  // The cell read by column I of the table, its field's place and size
  // known to the compiler.
  template <std::size_t I>
  [[gnu::always_inline]] bool take_column(const char*& at, const char* end,
                                          std::uint8_t* student) const {
    if constexpr (!read_by_import(kColumns[I])) {
      return pass_over(at, end);
    } else {
      const CellRead read = read_cell(kColumns[I], at, end, student);
      at = read.stop;
      return read.good;
    }
  }

  template <std::size_t... I>
  bool take(std::uint8_t column, const char*& at, const char* end, std::uint8_t* student,
            std::index_sequence<I...>) const {
    bool good = true;
    if (((column == I && (good = take_column<I>(at, end, student), true)) || ...)) return good;
    return pass_over(at, end);
  }

  static constexpr std::uint8_t kNoColumn = 0xFF;
  std::array<std::uint8_t, kMaxCells> column_;  // kNoColumn for a cell no column reads
  std::array<bool, 256> ends_{};                // the bytes that end a cell
  std::size_t cells_;
  char separator_;
  bool in_order_ = false;
};

// The class file's bytes as they are made: room made a block of records
// at a time, zeros, a record written into the next one and kept, or not.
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
      if (size <= room) platform::prefault(bytes_.data() + used_, size - used_);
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

 private:
  static constexpr std::size_t kBlock = 4096;
  std::vector<std::uint8_t>& bytes_;
  std::size_t used_ = 0;
};

// The students of the rows after the header, read straight into the class
// file's bytes; reading stops at the first student more than a class can
// hold. Once a problem is found, no more are stored.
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
      problems.add(record.line, filled("more than %s students, the most a class can hold",
                                       {std::to_string(kMaxStudents)}));
      return;
    }
    if (record.cells != header.cells) {
      problems.add(record.line,
                   filled("the row has %s cells and the header row %s",
                          {std::to_string(record.cells), std::to_string(header.cells)}));
      continue;
    }
    const bool good = student_of(record, places, problems, stored.next());
    stored.keep(good && !problems.any());
  }
}

// ---- Store --------------------------------------------------------------

Result failure(const std::string& message) { return {false, "", {message}}; }

// The host file a DOS path of the data folder stands for, as the user finds
// it: the existing spelling, or where a new file would go.
std::string host_path_of(const std::string& dos_path) {
  if (const auto host = dos::find(dos_path.c_str())) return host->string();
  const std::string name = dos_path.substr(dos_path.rfind('\\') + 1);
  return (data_folder_host() / cp857::to_utf8(name.c_str())).string();
}

}  // namespace

const std::string kHeader = header_row(',');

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
    platform::prefault(bytes.data(), room);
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
    error = filled("cannot read %s: %s", {shown(path, 200), std::strerror(cause)});
  } else if (bytes.size() > limit) {
    error = filled(
        "cannot read %s: it is larger than %s bytes, more than a roster of %s "
        "students can be",
        {shown(path, 200), std::to_string(limit), std::to_string(kMaxStudents)});
  } else {
    return bytes;
  }
  return std::nullopt;
}

Result export_class(const std::string& file, Style style) {
  std::string error;
  const auto bytes = read_class_file(file, error);
  if (!bytes) return failure(error);
  const char separator = style == Style::kExcel ? ';' : ',';
  Result result{
      true, (style == Style::kExcel ? "\xEF\xBB\xBF" : "") + header_row(separator) + "\r\n", {}};
  std::optional<dyuz> weights;
  if (!read_weights_of(file, weights, error)) return failure(error);
  if (!weights) {
    result.messages.push_back(no_weights_note(class_of(file)));
  }
  const char mark = style == Style::kExcel ? ',' : '.';
  // Room for rows of the usual length; a longer one makes more. Its pages
  // taken in one call, not a fault each as the rows reach them.
  result.csv.reserve(result.csv.size() + bytes->size() / kOgrSize * 64);
  platform::prefault(result.csv.data() + result.csv.size(),
                     result.csv.capacity() - result.csv.size());
  // Whole records only: bytes after the last one are ignored, as the program ignores them.
  for (std::size_t at = 0; at + kOgrSize <= bytes->size(); at += kOgrSize) {
    const std::uint8_t* record = bytes->data() + at;
    char row[kRowRoom];
    bool left_out = false;
    const char* const end =
        write_row(row, record, weights ? &*weights : nullptr, separator, mark, left_out);
    if (left_out) note_undefined(record, at / kOgrSize + 1, file, result.messages);
    result.csv.append(row, static_cast<std::size_t>(end - row));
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
    const char* const end = part.data() + part.size();
    const CellRead read = read_grade(part.data(), end, w[i]);
    if (part.empty() || !read.good || read.stop != end ||
        (comma == std::string_view::npos) != (i == 2)) {
      error = filled("--weights wants three whole numbers from 0 to 100 like 30,30,40, not %s",
                     {in_quotes(text)});
      return std::nullopt;
    }
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  }
  if (w[0] + w[1] + w[2] != 100) {
    error = filled("the weights %s add up to %s, not 100",
                   {in_quotes(text), std::to_string(w[0] + w[1] + w[2])});
    return std::nullopt;
  }
  dyuz record;
  record.yuz1 = w[0];
  record.yuz2 = w[1];
  record.yuz3 = w[2];
  copy_text(record.dosis, file);
  return record;
}

namespace {

// The roster's text as UTF-8, from the encoding its byte-order mark names
// (UTF-16, which spreadsheets save as "Unicode text", either way round),
// else UTF-8 or, when it is not, Windows-1254; a note for a conversion.
// Nothing, with the problem, for UTF-32 or bytes that are not the UTF-16
// their mark says.
std::optional<std::string_view> decoded(std::string_view text, std::string& converted,
                                        const std::string& place, Students& result,
                                        ProblemList& problems) {
  using namespace std::string_view_literals;
  if (text.starts_with("\xFF\xFE\0\0"sv) || text.starts_with("\0\0\xFE\xFF"sv)) {
    problems.add(1, "the file is UTF-32, which is not read: save it as CSV in UTF-8");
    return std::nullopt;
  }
  const bool big_endian = text.starts_with("\xFE\xFF");
  if (big_endian || text.starts_with("\xFF\xFE")) {
    const char* order = big_endian ? "UTF-16 (big-endian)" : "UTF-16 (little-endian)";
    auto utf8 = utf8_of_utf16(text.substr(2), big_endian);
    if (!utf8) {
      problems.add(1, std::string("the file begins as ") + order + " but its bytes are not that");
      return std::nullopt;
    }
    converted = std::move(*utf8);
    result.notes.push_back(place + " is " + order + ": read as such");
    return converted;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (valid_utf8(text)) return text;
  converted = utf8_of_1254(text);
  result.notes.push_back(place + " is not UTF-8: read as Windows-1254 (Turkish)");
  return converted;
}

}  // namespace

Students read_students(std::string_view bytes, const std::string& label, int line_offset) {
  Students result;
  const std::string place = shown(label, 200);
  ProblemList problems(place, result.problems, line_offset);
  std::string converted;
  const auto decoded_text = decoded(bytes, converted, place, result, problems);
  if (!decoded_text) {
    problems.finish();
    return result;
  }
  const std::string_view text = *decoded_text;
  // A row holds at least 8 bytes (two letters, a digit, five separators),
  // so the students' room is made once.
  result.records.reserve(std::min(kMaxStudents, text.size() / 8 + 1) * kOgrSize);
  csv::Reader reader(text, separator_of(text), kMaxCells);
  csv::Record header;
  if (!reader.next(header)) {
    problems.add(reader.unclosed_quote().value_or(1),
                 reader.unclosed_quote() ? std::string(_("a quoted field is not closed"))
                                         : filled("no header row (%s)", {kHeader}));
    problems.finish();
    return result;
  }
  std::vector<std::string> header_problems;
  const auto places = find_columns(header.fields, header_problems);
  for (const std::string& what : header_problems) problems.add(header.line, what);
  if (places) read_rows(reader, header, *places, problems, result.records);
  if (reader.unclosed_quote())
    problems.add(*reader.unclosed_quote(), _("a quoted field is not closed"));
  problems.finish();
  if (!result.problems.empty()) result.records.clear();
  return result;
}

Result store_class(const std::string& file, std::span<const std::uint8_t> records,
                   const dyuz& weights, bool replace) {
  char path[sizeof kDataDir + 13];
  data_path(path, file.c_str());
  dos::mkdir(kDataDir);
  if (!replace) {
    // A look that fails is no answer that the class is not there.
    const bool found = dos::find(path).has_value();
    if (!found && !dos::absent()) {
      return failure(filled("cannot read %s: %s", {host_path_of(path), std::strerror(errno)}));
    }
    ReadFailure unread;
    const auto all = read_weights_file(unread);
    if (!all) {
      return failure(
          filled("cannot read %s: %s", {host_path_of(kWeightsPath), std::strerror(unread.cause)}));
    }
    if (found || weights_of(*all, file.c_str())) {
      return failure(filled("class %s exists; --replace replaces it", {class_of(file)}));
    }
  }
  StoreFailure failed;
  if (!put_class(file.c_str(), records, weights, failed)) {
    return failure(
        filled("cannot write %s: %s", {host_path_of(failed.path), std::strerror(failed.cause)}));
  }
  return {true, "", {}};
}

}  // namespace gb::tasks
