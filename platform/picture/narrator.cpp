#include "platform/picture/narrator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

#include "platform/files/cp857.h"

namespace speech {
namespace {

constexpr const char* kMenuSuffix = " menüsü";
constexpr const char* kRefused = "geçersiz tuş";
constexpr const char* kBlank = "boşluk";
constexpr const char* kErased = "silindi";
constexpr const char* kEmpty = "boş";
constexpr const char* kNoField = "alan yok";
constexpr const char* kFieldRole = "düzenleme alanı";
constexpr const char* kRow = "satır";
constexpr const char* kRows = "satır";
constexpr const char* kNoMore = "başka yok";
constexpr const char* kNothing = "ekranda yazı yok";
constexpr const char* kEntryRole = "menü öğesi";

bool inside(const gfx::Rect& box, const gfx::Rect& area) {
  return box.x1 >= area.x1 && box.x2 <= area.x2 && box.y1 >= area.y1 && box.y2 <= area.y2;
}

// A text and its place, as one number: what tells a new text from one
// drawn again.
std::uint64_t key_of(const gfx::ShownText& t) {
  const std::uint64_t place =
      (std::uint64_t(std::uint32_t(t.box.x1)) << 32) ^ std::uint32_t(t.box.y1);
  return std::hash<std::string>{}(t.text) ^ (place * 0x9E3779B97F4A7C15ull);
}

// The letters a stored name is made of, in UTF-8: what each is said as at
// the start of a name and after it. The stored I is the i that was typed.
struct NameLetter {
  const char* stored;
  const char* first;
  const char* rest;
};
constexpr NameLetter kTurkishLetters[] = {
    {"I", "İ", "i"}, {"ç", "Ç", "ç"}, {"ğ", "Ğ", "ğ"}, {"ı", "I", "ı"},
    {"ö", "Ö", "ö"}, {"ş", "Ş", "ş"}, {"ü", "Ü", "ü"},
};

// A word of capitals and the Turkish lower-case letters, at least two
// letters and one capital, in name case; any other word as it is.
std::string name_case(const std::string& word) {
  std::string out;
  bool capital = false;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < word.size(); ++letters) {
    const bool first = letters == 0;
    const char c = word[i];
    const auto* t = std::find_if(
        std::begin(kTurkishLetters), std::end(kTurkishLetters),
        [&](const NameLetter& l) { return word.compare(i, std::strlen(l.stored), l.stored) == 0; });
    if (t != std::end(kTurkishLetters)) {
      capital = capital || c == 'I';
      out += first ? t->first : t->rest;
      i += std::strlen(t->stored);
    } else if (c >= 'A' && c <= 'Z') {
      capital = true;
      out.push_back(first ? c : char(c - 'A' + 'a'));
      ++i;
    } else {
      return word;
    }
  }
  return capital && letters >= 2 ? out : word;
}

std::string replace_words(const std::string& text, const Words& words, Names names) {
  if (words.empty() && names == Names::kAsDrawn) return text;
  std::string out, word;
  auto flush = [&] {
    auto it =
        std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.first == word; });
    out += it != words.end() ? it->second : names == Names::kTurkishCase ? name_case(word) : word;
    word.clear();
  };
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      word.push_back(c);
      continue;
    }
    flush();
    out.push_back(c);
  }
  flush();
  return out;
}

// One announcement from its parts: a part that ends without a stop gets one,
// so that a speech engine pauses between them.
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty())
      out += std::string(".?!:,").find(out.back()) == std::string::npos ? ". " : " ";
    out += p;
  }
  return out;
}

// Parts joined by a separator, the empty ones left out.
std::string joined_by(const char* separator, const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

// A place among others, "2/3"; nothing without one.
std::string of(int position, int count) {
  if (position <= 0 || count <= 0) return {};
  return std::to_string(position) + "/" + std::to_string(count);
}

// The letters of a text one by one, a blank by its name.
std::string spelled(const std::string& utf8) {
  std::string out;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    const std::size_t before = rest.size();
    cp857::next_utf8(rest);
    const std::string letter(utf8.substr(utf8.size() - before, before - rest.size()));
    if (!out.empty()) out += ", ";
    out += letter == " " ? kBlank : letter;
  }
  return out.empty() ? kEmpty : out;
}

}  // namespace

std::string spoken(std::string_view cp857, const Words& words, Names names) {
  std::string bytes;
  for (char c : cp857) {
    // Control bytes are the font's arrows and triangles: pictures, not words.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    const char b = c == '_' ? ' ' : c;
    if (b == ' ' && (bytes.empty() || bytes.back() == ' ')) continue;
    bytes.push_back(b);
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return replace_words(cp857::to_utf8(bytes), words, names);
}

void Narrator::field_begin(int column, int row, std::string limits) {
  field_ = Field{true, false, column, row, {}, std::move(limits), std::move(next_label_)};
  next_label_ = {};
  choice_.clear();
  ++fields_begun_;
}

void Narrator::field_content(std::string_view cp857) {
  if (cp857.size() < field_.content.size() && field_.content.starts_with(cp857))
    pending_.push_back(std::string(kErased) + " " +
                       spelled(spoken(field_.content.substr(cp857.size()), words_, names_)));
  field_.content = std::string(cp857);
}

void Narrator::field_end() {
  // The field's cells hold what was echoed key by key: not news at the next
  // wait.
  for (const gfx::ShownText& t : model_.visible())
    if (in_field(t))
      last_seen_.insert(std::upper_bound(last_seen_.begin(), last_seen_.end(), key_of(t)),
                        key_of(t));
  field_ = Field{};
}

void Narrator::typed(std::uint8_t cp857) {
  if (!echo_) return;
  const std::string word = spoken(std::string(1, char(cp857)), words_, names_);
  pending_.push_back(word.empty() ? kBlank : word);
}

void Narrator::refused() { pending_.push_back(kRefused); }

void Narrator::describe(std::string utf8) { descriptions_.push_back(std::move(utf8)); }

void Narrator::choice(std::string_view cp857, std::string role, int position, int count) {
  choice_ = joined_by(", ", {spoken(cp857, words_, names_), role, of(position, count)});
}

void Narrator::menu(const std::vector<std::string>& entries) {
  const int count = int(entries.size());
  if (count == 0) return;
  const EntryPlace* first = entry_of(entries.front());
  if (first && first->position == 1 && first->count == count) return;  // named before
  for (int i = 0; i < count; ++i) entries_[entries[std::size_t(i)]] = {i + 1, count};
}

const Narrator::EntryPlace* Narrator::entry_of(const std::string& cp857) const {
  if (entries_.empty()) return nullptr;
  const auto it = entries_.find(cp857);
  return it == entries_.end() ? nullptr : &it->second;
}

void Narrator::stop() {
  for (auto& sink : sinks_) sink->stop();
}

void Narrator::table_begin(std::string name, std::vector<std::string> columns, int rows,
                           gfx::Rect area, RowSource source) {
  table_ = Table{};
  table_.active = true;
  table_.source = std::move(source);
  table_.name = std::move(name);
  for (const std::string& c : columns) table_.columns.push_back(spoken(c, words_, names_));
  table_.rows = rows;
  muted_.push_back(area);
  review_row_ = -1;
}

void Narrator::table_row(int index, const std::vector<std::string>& cells) {
  if (!table_.active) return;
  std::vector<std::string> said;
  for (const std::string& c : cells) said.push_back(spoken(c, words_, names_));
  table_.cells[index] = said;
  table_.drawn[index] = std::move(said);
}

void Narrator::table_end() {
  table_ = Table{};
  muted_.clear();
}

bool Narrator::muted(const gfx::ShownText& t) const {
  return std::any_of(muted_.begin(), muted_.end(),
                     [&](const gfx::Rect& a) { return inside(t.box, a); });
}

// The cells of a row (UTF-8): drawn, else from the table's source; none
// past the table's rows.
const std::vector<std::string>* Narrator::row_cells(int index) {
  if (index < 0 || index >= table_.rows) return nullptr;
  auto it = table_.cells.find(index);
  if (it == table_.cells.end() && table_.source) {
    std::vector<std::string> said;
    for (const std::string& c : table_.source(index)) said.push_back(spoken(c, words_, names_));
    if (!said.empty()) it = table_.cells.emplace(index, std::move(said)).first;
  }
  return it == table_.cells.end() ? nullptr : &it->second;
}

// A row with its number and column names: "satır 2/15, Ad: Ayşe, Soyad: Kaya".
std::string Narrator::row_words(int index) {
  const std::vector<std::string>* cells = row_cells(index);
  if (!cells) return kNoMore;
  std::vector<std::string> parts{std::string(kRow) + " " + of(index + 1, table_.rows)};
  for (std::size_t i = 0; i < cells->size(); ++i) {
    const std::string& column = i < table_.columns.size() ? table_.columns[i] : "";
    parts.push_back(column.empty() ? (*cells)[i] : column + ": " + (*cells)[i]);
  }
  return joined_by(", ", parts);
}

// The table's name when it is new, then the rows drawn since the last wait
// that were not there the same at it: on a new table only the first.
void Narrator::add_table_rows(std::vector<std::string>& parts) {
  if (!table_.active) return;
  if (!table_.announced)
    parts.push_back(joined_by(", ", {table_.name, std::to_string(table_.rows) + " " + kRows}));
  for (const auto& [index, cells] : table_.drawn) {
    const auto before = table_.shown.find(index);
    if (before != table_.shown.end() && before->second == cells) continue;
    parts.push_back(row_words(index));
    review_row_ = index;
    review_cell_ = -1;
    if (!table_.announced) break;
  }
  table_.announced = true;
  if (!table_.drawn.empty()) table_.shown = std::move(table_.drawn);
  table_.drawn.clear();
}

// The screen's texts as lines: the texts that share a band of rows, left
// to right.
std::vector<std::vector<std::string>> Narrator::screen_lines() const {
  std::vector<std::vector<std::string>> lines;
  int bottom = -1;
  for (const gfx::ShownText& t : model_.visible()) {
    const std::string& words = said_as(t.text);
    if (words.empty()) continue;
    if (lines.empty() || t.box.y1 > bottom) {
      lines.emplace_back();
      bottom = t.box.y2;
    }
    lines.back().push_back(words);
    bottom = std::max(bottom, t.box.y2);
  }
  return lines;
}

void Narrator::review(Review how) {
  const bool by_table = table_.active && !table_.cells.empty();
  const std::vector<std::vector<std::string>> lines = screen_lines();
  if (lines.empty() && !by_table) return say({kNothing});
  auto step = [](int& at, int by, int count) {
    const int to = at + by;
    if (to < 0 || to >= count) return false;
    at = to;
    return true;
  };
  const int line_count = int(lines.size());
  switch (how) {
    case Review::kLineUp:
    case Review::kLineDown:
      if (review_line_ < 0 && how == Review::kLineUp) review_line_ = line_count;  // from the end
      if (!step(review_line_, how == Review::kLineUp ? -1 : 1, line_count)) return say({kNoMore});
      review_cell_ = -1;
      return say({joined_by(". ", lines[std::size_t(review_line_)])});
    case Review::kRowUp:
    case Review::kRowDown: {
      const int by = how == Review::kRowUp ? -1 : 1;
      review_cell_ = -1;
      if (!by_table) return review(how == Review::kRowUp ? Review::kLineUp : Review::kLineDown);
      if (!step(review_row_, by, table_.rows) || !row_cells(review_row_)) return say({kNoMore});
      return say({row_words(review_row_)});
    }
    case Review::kCellLeft:
    case Review::kCellRight: {
      const int by = how == Review::kCellLeft ? -1 : 1;
      if (by_table && row_cells(review_row_)) {
        const auto& cells = *row_cells(review_row_);
        if (!step(review_cell_, by, int(cells.size()))) return say({kNoMore});
        const std::size_t c = std::size_t(review_cell_);
        const std::string column = c < table_.columns.size() ? table_.columns[c] : "";
        const std::string text =
            cells[c].empty() ? kEmpty : cells[c];  // a blank cell is a place too
        return say({column.empty() ? text : column + ": " + text});
      }
      if (review_line_ < 0 || review_line_ >= line_count) review_line_ = 0;
      const auto& cells = lines[std::size_t(review_line_)];
      if (!step(review_cell_, by, int(cells.size()))) return say({kNoMore});
      return say({cells[std::size_t(review_cell_)]});
    }
    case Review::kCurrent:
      if (by_table && row_cells(review_row_)) return say({row_words(review_row_)});
      if (review_line_ < 0 || review_line_ >= line_count) review_line_ = 0;
      return say({joined_by(". ", lines[std::size_t(review_line_)])});
  }
}

void Narrator::say_now(std::string utf8) {
  notices_.push_back(std::move(utf8));
  std::vector<std::string> parts = std::move(notices_);
  notices_.clear();
  say(parts);
}

bool Narrator::in_field(const gfx::ShownText& t) const {
  if (!field_.active || !t.cells) return false;
  const int row_top = (field_.row - 1) * 16;
  return t.box.y1 == row_top && t.box.x2 >= (field_.column - 1) * 8;
}

// The prompt that stands by the field: the nearest text to its left in its
// row, else the nearest above it over its columns, else the text read just
// before it. The values typed into other fields (text cells) are no prompts.
const gfx::ShownText* Narrator::prompt(const std::vector<gfx::ShownText>& shown) const {
  const int x = (field_.column - 1) * 8, y = (field_.row - 1) * 16;
  const gfx::ShownText *left = nullptr, *above = nullptr, *before = nullptr;
  for (const gfx::ShownText& t : shown) {
    if (t.cells || in_field(t)) continue;
    const bool in_row = t.box.y1 <= y + 15 && t.box.y2 >= y;
    const bool over_columns = t.box.x1 <= x + 63 && t.box.x2 >= x - 8;
    if (in_row && t.box.x2 < x && (!left || t.box.x2 > left->box.x2)) left = &t;
    if (!in_row && t.box.y2 < y && over_columns && (!above || t.box.y2 >= above->box.y2))
      above = &t;
    if ((t.box.y1 < y && !in_row) || (in_row && t.box.x2 < x)) before = &t;
  }
  return left ? left : above ? above : before;
}

// The drawn text of the field's given name nearest to the field: it is said
// with the field, not again among the screen's texts.
const gfx::ShownText* Narrator::labelled(const std::vector<gfx::ShownText>& shown) const {
  const int x = (field_.column - 1) * 8, y = (field_.row - 1) * 16;
  const gfx::ShownText* found = nullptr;
  int best = 0;
  for (const gfx::ShownText& t : shown) {
    if (t.cells || t.text != field_.label.name) continue;
    const int distance = std::abs(t.box.x1 - x) + std::abs(t.box.y1 - y);
    if (!found || distance < best) found = &t, best = distance;
  }
  return found;
}

// A field as its prompt, role, content, limits and place: "1.Vize, düzenleme
// alanı, 30, en çok 3 rakam, 0–100, 1/3".
std::string Narrator::field_words(const gfx::ShownText* p) const {
  const Label& l = field_.label;
  const std::string name = !l.name.empty() ? said_as(l.name) : p ? said_as(p->text) : "";
  return joined_by(", ", {name, kFieldRole, spoken(field_.content, words_, names_), field_.limits,
                          l.range, of(l.position, l.count)});
}

Narrator::Focus Narrator::field_focus(const std::vector<gfx::ShownText>& shown) const {
  const gfx::ShownText* p = prompt(shown);
  Focus f{field_words(p),
          "field " + std::to_string(field_.column) + "," + std::to_string(field_.row) + " " +
              std::to_string(fields_begun_),
          {}};
  const gfx::ShownText* said = field_.label.name.empty() ? p : labelled(shown);
  if (said) f.texts.push_back(key_of(*said));
  return f;
}

// The highlight drawn last, with the highlights drawn before it above it
// (the bar's entry of its menu) or to its left (the entry a submenu opens
// from), top first.
Narrator::Focus Narrator::highlight_focus(const std::vector<gfx::ShownText>& shown) const {
  const gfx::ShownText* top = nullptr;
  for (const gfx::ShownText& t : shown)
    if (t.lit && !said_as(t.text).empty() && (!top || t.background_serial > top->background_serial))
      top = &t;
  if (!top) return {};
  const EntryPlace* entry = entry_of(top->text);
  if (!entry && !entries_.empty()) return {};  // a key's bar on a screen: a text
  std::vector<const gfx::ShownText*> context;
  for (const gfx::ShownText& t : shown) {
    const bool above = t.box.y2 < top->box.y1, left = t.box.x2 < top->box.x1;
    if (t.lit && &t != top && t.background_serial < top->background_serial && (above || left))
      context.push_back(&t);
  }
  std::sort(context.begin(), context.end(), [](auto* a, auto* b) {
    return std::tie(a->box.y1, a->background_serial) < std::tie(b->box.y1, b->background_serial);
  });
  Focus f;
  for (const gfx::ShownText* t : context) {
    f.words += said_as(t->text);
    // The topmost is the bar's entry whose menu this is; the others are the
    // entries submenus open from.
    if (t == context.front() && t->box.y2 < top->box.y1) f.words += kMenuSuffix;
    f.words += ", ";
  }
  f.words += said_as(top->text);
  if (entry) ((f.words += ", ") += kEntryRole) += ", " + of(entry->position, entry->count);
  f.key = std::to_string(key_of(*top));
  f.bar = context.empty();
  f.entry = entry != nullptr;
  return f;
}

Narrator::Focus Narrator::focus(const std::vector<gfx::ShownText>& shown) const {
  if (field_.active) return field_focus(shown);
  if (!choice_.empty()) return {choice_, "choice " + choice_, {}};
  return highlight_focus(shown);
}

void Sink::say_runs(const Runs& runs) {
  std::vector<std::string> texts;
  for (const auto& run : runs) texts.push_back(run.second);
  say(joined(texts));
}

void Narrator::set_language_of(std::string_view cp857, std::string language) {
  languages_[spoken(cp857, words_, names_)] = std::move(language);
}

// The parts in runs of one language each; one announcement as before when
// every part is the narrator's own.
void Narrator::say(const std::vector<std::string>& parts) {
  const std::string text = joined(parts);
  if (text.empty()) return;
  Sink::Runs runs;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    const auto it = languages_.find(part);
    const std::string language = it == languages_.end() ? "" : it->second;
    if (runs.empty() || runs.back().first != language) runs.emplace_back(language, "");
    runs.back().second = joined({runs.back().second, part});
  }
  const bool own = runs.size() == 1 && runs.front().first.empty();
  for (auto& sink : sinks_) {
    if (own) {
      sink->say(text);
    } else {
      sink->say_runs(runs);
    }
  }
}

// The screen's words come back key after key: each text is converted once.
const std::string& Narrator::said_as(const std::string& cp857) const {
  constexpr std::size_t kRemembered = 4096;
  if (said_as_.size() > kRemembered) said_as_.clear();
  auto it = said_as_.find(cp857);
  if (it == said_as_.end()) it = said_as_.emplace(cp857, spoken(cp857, words_, names_)).first;
  return it->second;
}

void Narrator::mirror(const std::vector<gfx::ShownText>& shown) {
  const bool wanted =
      std::any_of(sinks_.begin(), sinks_.end(), [](const auto& s) { return s->wants_screen(); });
  if (!wanted) return;
  std::vector<std::string> lines;
  for (const gfx::ShownText& t : shown) lines.push_back(said_as(t.text));
  if (lines == last_lines_) return;
  last_lines_ = lines;
  for (auto& sink : sinks_) sink->screen(lines);
}

// The texts that were not on the screen at the last wait, in reading order;
// the focus's own and the field's are said with the focus. A new text just
// after one that stays, in its row, is a new value beside its label (the
// next record's name beside "Ad"): it is said with the label. So is a new
// value beside a new label the screen named (value_label).
void Narrator::add_new_texts(const std::vector<gfx::ShownText>& shown, const Focus& now,
                             std::vector<std::string>& parts) {
  std::vector<std::uint64_t> seen;
  const gfx::ShownText* before = nullptr;  // the text read before, when it stays
  const gfx::ShownText* label = nullptr;   // a new value label, waiting for its value
  for (const gfx::ShownText& t : shown) {
    const std::uint64_t key = key_of(t);
    const bool old = std::binary_search(last_seen_.begin(), last_seen_.end(), key);
    const bool in_focus = std::find(now.texts.begin(), now.texts.end(), key) != now.texts.end();
    // Beside a menu's entry the other entries are its neighbours, not news;
    // a highlight that is no menu's entry (a key's bar) is a text like any
    // other where nothing else is the focus.
    const bool lit = t.lit && (!now.key.empty() || entries_.empty() || entry_of(t.text));
    const bool news =
        !old && !lit && !in_field(t) && !in_focus && !muted(t) && !(now.entry && entry_of(t.text));
    const bool paired = news && label && beside(*label, t);
    if (label) parts.push_back(paired ? with_label(label, t) : said_as(label->text));
    label = news && !paired && is_value_label(t) ? &t : nullptr;
    if (news && !paired && !label) parts.push_back(with_label(before, t));
    before = old && !lit ? &t : nullptr;
    seen.push_back(key);
  }
  if (label) parts.push_back(said_as(label->text));
  std::sort(seen.begin(), seen.end());
  last_seen_ = std::move(seen);
}

bool Narrator::is_value_label(const gfx::ShownText& t) const {
  return std::find(value_labels_.begin(), value_labels_.end(), t.text) != value_labels_.end();
}

// The text t right of the label in its row.
bool Narrator::beside(const gfx::ShownText& label, const gfx::ShownText& t) {
  return label.box.y1 <= t.box.y2 && t.box.y1 <= label.box.y2 && label.box.x2 < t.box.x1;
}

std::string Narrator::with_label(const gfx::ShownText* label, const gfx::ShownText& t) const {
  if (!label || !beside(*label, t)) return said_as(t.text);
  const std::string& name = said_as(label->text);
  return name + (name.ends_with(':') ? " " : ": ") + said_as(t.text);
}

// Focus keys: a field's and a choice's say what they are; a highlight's is
// a number.
bool Narrator::is_highlight(const std::string& key) {
  return !key.empty() && !key.starts_with("field ") && !key.starts_with("choice ");
}

// A field or a choice ended and the highlight under it all the while (the
// menu bar's entry of the operation, or the one before the field) is the
// focus again, or a drop-down menu went for its operation and left the
// bar's entry lit: not news. The bar's entry is said when she moves along
// the bar, and with the place when she is back at it.
bool Narrator::back_to_the_bar(const Focus& now) const {
  if (last_focus_.empty()) return false;
  return (now.bar && !last_was_bar_) || (now.key == last_highlight_ && !is_highlight(last_focus_));
}

void Narrator::wait() {
  const bool field_news = (field_.active && !field_.announced) ||
                          (!choice_.empty() && "choice " + choice_ != last_focus_);
  const bool unchanged = model_.generation() == last_generation_ && pending_.empty() &&
                         table_.drawn.empty() && (!table_.active || table_.announced) &&
                         descriptions_.empty() && notices_.empty() && results_.empty() &&
                         place_.empty() && !field_news;
  const bool ignored_key = key_taken_ && unchanged;
  key_taken_ = false;
  if (ignored_key) say({kRefused});
  if (unchanged) return;
  last_generation_ = model_.generation();
  const std::vector<gfx::ShownText> shown = model_.visible();
  std::vector<std::string> parts, focus_words;
  const Focus now = focus(shown);
  if (!place_.empty())
    focus_words.push_back(joined_by(", ", {place_, now.key.empty() ? "" : now.words}));
  else if (!now.key.empty() && now.key != last_focus_ && !back_to_the_bar(now))
    focus_words.push_back(now.words);
  place_.clear();
  last_focus_ = now.key;
  last_was_bar_ = now.bar;
  if (is_highlight(now.key)) last_highlight_ = now.key;
  // The same field begun again (after an error): the error first, then
  // the field she is back in.
  const std::string field_place =
      field_.active ? std::to_string(field_.column) + "," + std::to_string(field_.row) : "";
  const bool again = field_.active && field_news && field_place == last_field_place_;
  last_field_place_ = field_place;
  field_.announced = field_.active;
  parts = std::move(results_);
  results_.clear();
  // A table new on the screen is said before the focus on it.
  const bool table_first = table_.active && !table_.announced;
  if (table_first) add_table_rows(parts);
  if (!again) parts.insert(parts.end(), focus_words.begin(), focus_words.end());
  parts.insert(parts.end(), pending_.begin(), pending_.end());
  pending_.clear();

  const std::size_t before_texts = parts.size();
  // A table's screen is said as the table: its other texts drawn with it
  // are not news. What comes over it later (a message box) is.
  std::vector<std::string> texts;
  add_new_texts(shown, now, texts);
  if (!table_first) parts.insert(parts.end(), texts.begin(), texts.end());
  if (!table_first) add_table_rows(parts);
  // A description stands for its screen until the screen changes.
  if (!descriptions_.empty()) {
    standing_ = std::move(descriptions_);
    descriptions_.clear();
    parts.insert(parts.end(), standing_.begin(), standing_.end());
  } else if (parts.size() > before_texts) {
    standing_.clear();
  }
  if (again) parts.insert(parts.end(), focus_words.begin(), focus_words.end());
  parts.insert(parts.end(), notices_.begin(), notices_.end());
  notices_.clear();
  mirror(shown);
  if (!parts.empty()) review_line_ = -1;  // the review starts again at the top
  say(parts);
}

void Narrator::read_screen() {
  const std::vector<gfx::ShownText> shown = model_.visible();
  const Focus now = focus(shown);
  std::vector<std::string> parts{now.words};
  for (const gfx::ShownText& t : shown) {
    const bool in_focus =
        std::find(now.texts.begin(), now.texts.end(), key_of(t)) != now.texts.end();
    // The focus's highlights are said with it; beside a field, and where a
    // highlight is no menu's entry (a key's bar), they are texts like any
    // other.
    const bool with_focus = t.lit && !field_.active && (entries_.empty() || entry_of(t.text));
    if (!with_focus && !in_field(t) && !in_focus) parts.push_back(said_as(t.text));
  }
  parts.insert(parts.end(), standing_.begin(), standing_.end());
  say(parts);
}

void Narrator::spell_field() {
  say({field_.active ? spelled(spoken(field_.content, words_, names_)) : kNoField});
}

}  // namespace speech
