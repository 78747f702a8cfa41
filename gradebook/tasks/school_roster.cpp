#include "gradebook/tasks/school_roster.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include "gradebook/tasks/columns.h"
#include "gradebook/tasks/file_kind.h"
#include "gradebook/tasks/sheets.h"
#include "gradebook/tasks/table.h"
#include "gradebook/tasks/text.h"

namespace gb::tasks {
namespace {

// The header row is looked for in this many rows from the top.
constexpr std::size_t kHeaderSearch = 10;
// The mark of the column of whole names among the headers as mapped.
constexpr char kWholeName[] = "\x01whole name";

// The rows of a file: their cells, and the line each row starts on.
struct Rows {
  SheetCells cells;
  std::vector<int> lines;  // empty when row r is line r + 1, as in a sheet
  std::size_t size() const { return cells.rows(); }
  int line(std::size_t r) const { return lines.empty() ? static_cast<int>(r + 1) : lines[r]; }
};
using Cells = std::vector<std::string_view>;

// What a --columns target stands for: the export's header, kWholeName or ""
// (a column passed over).
struct Target {
  const char* word;
  const char* header;
};
constexpr Target kTargets[] = {
    {"name", kWholeName}, {"adsoyad", kWholeName}, {"ad", "Ad"},
    {"soyad", "Soyad"},   {"number", "Ogr No"},    {"no", "Ogr No"},
    {"1", "Vize 1"},      {"2", "Vize 2"},         {"3", "Final"},
    {"skip", ""},
};

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::optional<std::string> target_of(std::string_view word) {
  const std::string folded = folded_header(word);
  for (const Target& t : kTargets) {
    if (folded == t.word) return std::string(t.header);
  }
  if (const Column* c = column_named(word)) return std::string(c->header);
  return std::nullopt;
}

// The map of --columns, by folded header: the header as given and what it
// stands for; a problem for each part that is not "HEADER=WHAT".
struct Mapped {
  std::string given, header;
};
using ColumnMap = std::map<std::string, Mapped>;
ColumnMap column_map(std::string_view text, std::vector<std::string>& problems) {
  ColumnMap map;
  while (!text.empty()) {
    const std::string_view part = text.substr(0, text.find(','));
    text.remove_prefix(std::min(text.size(), part.size() + 1));
    const auto equals = part.find('=');
    const auto target = equals == std::string_view::npos
                            ? std::nullopt
                            : target_of(trimmed(part.substr(equals + 1)));
    if (!target || trimmed(part.substr(0, equals)).empty()) {
      problems.push_back(
          "--columns wants HEADER=WHAT (WHAT: name, ad, soyad, number, 1, 2, 3 or "
          "skip), not " +
          in_quotes(part));
      continue;
    }
    map[folded_header(part.substr(0, equals))] = {trimmed(part.substr(0, equals)), *target};
  }
  return map;
}

// The header of a cell as the plain roster names it: mapped, the whole
// name, one of the table's columns, or the cell as it is.
std::string header_of(std::string_view cell, const ColumnMap& map) {
  const auto mapped = map.find(folded_header(cell));
  if (mapped != map.end()) return mapped->second.header;
  if (names_full_name(cell)) return kWholeName;
  if (const Column* c = column_named(cell)) return c->header;
  return std::string(cell);
}

bool known(std::string_view header) {
  return header == kWholeName || std::any_of(columns().begin(), columns().end(),
                                             [&](const Column& c) { return header == c.header; });
}

// The first of the top rows that names two columns or more (the first row
// when none does).
std::size_t header_place(const Rows& rows, const ColumnMap& map) {
  Cells cells;
  for (std::size_t r = 0; r < std::min(rows.size(), kHeaderSearch); ++r) {
    rows.cells.row(r, cells);
    const auto names = std::count_if(cells.begin(), cells.end(),
                                     [&](std::string_view c) { return known(header_of(c, map)); });
    if (names >= 2) return r;
  }
  return 0;
}

// The rows of a CSV text, decoded as read_students decodes it.
Rows text_rows(std::string_view text, std::vector<std::string>& notes, const std::string& label) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string converted;
  if (!valid_utf8(text)) {
    converted = utf8_of_1254(text);
    text = converted;
    notes.push_back(shown(label, 200) + " is not UTF-8: read as Windows-1254 (Turkish)");
  }
  std::size_t end = 0;
  for (std::size_t line = 0; line < kHeaderSearch && end < text.size(); ++line) {
    end = std::min(text.size(), text.find('\n', end)) + 1;
  }
  const std::string_view head = text.substr(0, end);
  const char separator =
      std::count(head.begin(), head.end(), ';') > std::count(head.begin(), head.end(), ',') ? ';'
                                                                                            : ',';
  const csv::Table table = csv::read(text, separator);
  Rows rows;
  for (std::size_t r = 0; r < table.records.size(); ++r) {
    const csv::Fields& fields = table.records[r].fields;
    for (std::size_t c = 0; c < fields.size(); ++c) rows.cells.put(r, c, fields[c]);
    rows.lines.push_back(table.records[r].line);
  }
  rows.cells.add_rows(table.records.size());
  rows.cells.settle();
  return rows;
}

// The plain roster the rows make, and what making it noted.
class PlainRoster {
 public:
  PlainRoster(const std::vector<std::string>& headers, const RosterChoices& choices,
              std::string label)
      : headers_(headers), choices_(choices), label_(std::move(label)) {
    const bool separate = std::count(headers.begin(), headers.end(), "Ad") +
                              std::count(headers.begin(), headers.end(), "Soyad") >
                          0;
    split_ = !separate && std::count(headers.begin(), headers.end(), kWholeName) == 1;
    as_they_are_ = !split_ && !choices.cut_names && !choices.absent_as;
    csv::Row out;
    for (const std::string& h : headers) {
      const Column* c = known(h) ? column_named(h) : nullptr;
      grades_.push_back(c && c->kind == Kind::kGrade);
      names_.push_back(h == "Ad" || h == "Soyad");
      wholes_.push_back(split_ && h == kWholeName);
      if (h == kWholeName && split_) {
        out.push_back("Ad");
        out.push_back("Soyad");
      } else {
        out.push_back(h == kWholeName ? "Ad Soyad" : one_line(h));
      }
    }
    text_ = csv::format(out);
  }

  // A row of the file's line `file_line`, as the plain roster's line `line`.
  void add(const Cells& cells, int file_line, int line) {
    while (line_ < line) {
      text_ += "\r\n";
      ++line_;
    }
    first_field_ = true;
    file_line_ = file_line;
    std::string lined;
    for (std::size_t i = 0; i < std::max(cells.size(), headers_.size()); ++i) {
      std::string_view cell = i < cells.size() ? cells[i] : "";
      if (as_they_are_ && !needs_care(cell)) {
        if (i < headers_.size() || !cell.empty()) put_as_it_is(cell);
        continue;
      }
      if (std::any_of(cell.begin(), cell.end(), [](char c) { return c == '\r' || c == '\n'; })) {
        lined = one_line(std::string(cell));
        cell = lined;
      }
      if (i >= headers_.size()) {
        if (!cell.empty()) put(cell);  // the import counts the row's cells
        continue;
      }
      if (wholes_[i]) {
        const std::string whole = trimmed(cell);
        const auto space = whole.rfind(' ');
        put(name(space == std::string::npos ? whole : whole.substr(0, space), "Ad"));
        put(name(space == std::string::npos ? "" : whole.substr(space + 1), "Soyad"));
      } else {
        put_value(cell, i);
      }
    }
    text_ += "\r\n";
    ++line_;
  }

  const std::string& text() const { return text_; }
  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  std::vector<std::string>& notes() { return notes_; }

 private:
  // Whether a cell needs more than to be put as it is: a line break to
  // make a space, or a quote or a comma to be put in quotes.
  static bool needs_care(std::string_view cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](char c) { return c == '\r' || c == '\n' || c == '"' || c == ','; });
  }
  void put_as_it_is(std::string_view field) {
    if (!first_field_) text_ += ',';
    first_field_ = false;
    text_ += field;
  }
  // The next field of the row being added, onto the text.
  void put(std::string_view field) {
    if (!first_field_) text_ += ',';
    first_field_ = false;
    csv::append_field(text_, field);
  }
  static std::string one_line(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
  }
  std::size_t width() const { return headers_.size() + (split_ ? 1 : 0); }
  std::string where() const { return label_ + ":" + std::to_string(file_line_) + ": "; }

  std::string name(std::string text, const char* header) {
    if (!choices_.cut_names) return text;
    const std::string cut = cut_name(text);
    if (cut.size() == text.size()) return text;
    notes_.push_back(where() + header + " " + in_quotes(text) + " cut to " + in_quotes(cut));
    return cut;
  }

  void put_value(std::string_view cell, std::size_t column) {
    const std::string& header = headers_[column];
    if (names_[column] && choices_.cut_names) {
      put(name(std::string(cell), header.c_str()));
    } else if (grades_[column] && choices_.absent_as && says_absent(cell)) {
      notes_.push_back(where() + header + " " + in_quotes(cell) + " stored as " +
                       *choices_.absent_as);
      put(*choices_.absent_as);
    } else {
      put(cell);
    }
  }

  const std::vector<std::string>& headers_;
  const RosterChoices& choices_;
  std::string label_;
  bool split_ = false;
  bool as_they_are_ = false;  // no cell is changed on its way: no name split or cut, no "G" stored
  std::vector<bool> grades_;  // by the header's place: a grade's column?
  std::vector<bool> names_;   // by the header's place: Ad or Soyad?
  std::vector<bool> wholes_;  // by the header's place: the whole name, split?
  std::string text_;
  bool first_field_ = true;
  int file_line_ = 0;  // of the row being added
  int line_ = 2;       // the line of the plain roster that comes next (the header is 1)
  std::vector<std::string> notes_;
};

Students problem(const std::string& what) {
  Students result;
  result.problems.push_back(what);
  return result;
}

Students read_rows(const Rows& rows, const std::string& path, const RosterChoices& choices,
                   const ColumnMap& map, std::vector<std::string> notes) {
  const std::size_t at = header_place(rows, map);
  if (rows.size() == 0) return read_students("", path);
  Cells cells;
  rows.cells.row(at, cells);
  std::vector<std::string> headers;
  for (std::string_view cell : cells) headers.push_back(header_of(cell, map));
  std::vector<std::string> missing;
  for (const auto& entry : map) {
    const Mapped& mapped = entry.second;
    if (std::none_of(cells.begin(), cells.end(),
                     [&](std::string_view c) { return folded_header(c) == entry.first; })) {
      missing.push_back(shown(path, 200) + ":" + std::to_string(rows.line(at)) +
                        ": --columns names " + in_quotes(mapped.given) +
                        ", which the header row does not have");
    }
  }
  if (!missing.empty()) {
    Students refused;
    refused.problems = std::move(missing);
    return refused;
  }
  PlainRoster plain(headers, choices, shown(path, 200));
  const int offset = rows.line(at) - 1;
  // Room for each cell's text, its comma and quotes, and each line's end.
  plain.reserve(rows.cells.text_bytes() + (rows.cells.size() + 2 * rows.size()) * 2);
  for (std::size_t r = at + 1; r < rows.size(); ++r) {
    rows.cells.row(r, cells);
    plain.add(cells, rows.line(r), rows.line(r) - offset);
  }
  Students students = read_students(plain.text(), path, offset);
  notes.insert(notes.end(), plain.notes().begin(), plain.notes().end());
  notes.insert(notes.end(), students.notes.begin(), students.notes.end());
  students.notes = std::move(notes);
  return students;
}

// Is a CSV text a plain roster as it is: its header on the first line, in
// the columns' own spellings, and nothing asked of its cells?
bool plain_as_it_is(const Rows& top, const RosterChoices& choices) {
  if (!choices.columns.empty() || choices.cut_names || choices.absent_as) return false;
  if (top.size() == 0) return true;
  if (header_place(top, {}) != 0) return false;
  Cells header;
  top.cells.row(0, header);
  return std::none_of(header.begin(), header.end(),
                      [](std::string_view c) { return names_full_name(c); });
}

// The first rows of a text, for a look at its header.
Rows top_rows(std::string_view text, const std::string& path) {
  std::size_t end = 0;
  for (std::size_t line = 0; line < kHeaderSearch && end < text.size(); ++line) {
    end = std::min(text.size(), text.find('\n', end)) + 1;
  }
  std::vector<std::string> ignored;
  return text_rows(text.substr(0, end), ignored, path);
}

}  // namespace

Students read_roster(std::string_view bytes, const std::string& path,
                     const RosterChoices& choices) {
  const FileNature nature = nature_of(bytes);
  const std::string label = shown(path, 200);
  if (nature.kind == FileKind::kUnreadable) return problem(label + ": " + nature.refusal);
  if (!choices.sheet.empty() && nature.kind == FileKind::kText) {
    return problem("--sheet goes with a workbook (xlsx, ods, xls); " + label + " is text");
  }
  std::vector<std::string> problems;
  const ColumnMap map = column_map(choices.columns, problems);
  if (!problems.empty()) {
    Students result;
    result.problems = std::move(problems);
    return result;
  }
  if (nature.kind == FileKind::kText) {
    if (plain_as_it_is(top_rows(bytes, path), choices)) return read_students(bytes, path);
    std::vector<std::string> notes;
    const Rows rows = text_rows(bytes, notes, path);
    return read_rows(rows, path, choices, map, std::move(notes));
  }
  std::string error;
  auto sheet = read_sheet(bytes, nature.kind, path, choices.sheet, error);
  if (!sheet) return problem(label + ": " + error);
  return read_rows(Rows{std::move(sheet->cells), {}}, path, choices, map, {});
}

}  // namespace gb::tasks
