// Announcements of the screen for a listener who cannot see it. At each key
// the program waits for, the narrator says what changed since the last wait,
// in reading order: first the focus (the highlighted entry with the menus it
// lies in, or the field being typed into with its prompt and content), then
// the keys echoed or refused, then the texts that are new on the screen, then
// the descriptions screens give of their drawings. Everything goes out as
// UTF-8 with the Turkish letters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/picture/text_model.h"

namespace speech {

// Where announcements go: speech, a narration file, a web page's live
// region, a test's list.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void say(const std::string& utf8) = 0;
  // The listener pressed Ctrl alone: what is being said stops.
  virtual void stop() {}
  // An announcement with parts in other languages: runs of (language, text),
  // the language empty for the narrator's own (Turkish). A sink that cannot
  // switch languages says them joined, as one announcement.
  using Runs = std::vector<std::pair<std::string, std::string>>;
  virtual void say_runs(const Runs& runs);
  // The screen's visible texts in reading order, whenever they change, to
  // a sink that wants them.
  virtual bool wants_screen() const { return false; }
  virtual void screen(const std::vector<std::string>& /*lines*/) {}
};

// Words the programs draw without their Turkish letters ("Kayit"), and the
// words to say for them in UTF-8 ("Kayıt"); whole words only.
using Words = std::vector<std::pair<std::string, std::string>>;

// How the words of names are said. The name fields store a-z as A-Z and
// the Turkish lower-case letters as typed ("AYşE"); in Turkish case such a
// word that no table names is said as a name: "Ayşe", the stored I as the
// i that was typed ("ALI" as "Ali").
enum class Names { kAsDrawn, kTurkishCase };

// A drawn text (code page 857) as words to say: UTF-8, "_" (a space in the
// names a field stores) as a blank, runs of blanks as one, each word of the
// table replaced.
std::string spoken(std::string_view cp857, const Words& words = {}, Names names = Names::kAsDrawn);

class Narrator {
 public:
  explicit Narrator(const gfx::TextModel& model) : model_(model) {}

  void add_sink(std::unique_ptr<Sink> sink) { sinks_.push_back(std::move(sink)); }
  void set_words(Words words, Names names = Names::kAsDrawn) {
    words_ = std::move(words);
    names_ = names;
    said_as_.clear();
  }

  // What a screen tells of the next field beyond its drawing: the prompt
  // that stands by it (code page 857, as drawn), the values it takes
  // ("0–100", UTF-8) and its place among the screen's fields (1-based; 0:
  // none). Without one the prompt is found by the field's place.
  struct Label {
    std::string name;
    std::string range;
    int position = 0, count = 0;
  };
  void label_next_field(Label label) { next_label_ = std::move(label); }

  // From the entry fields: a field that starts reading at the 1-based text
  // cell (column, row) with its limits ("en çok 8 harf"), what it holds
  // after each key, its end. Every start is announced, also the start of
  // the same field again after an error, which is said after the error.
  void field_begin(int column, int row, std::string limits = {});
  void field_content(std::string_view cp857);
  void field_end();                // what the field shows then was said as it was typed
  void typed(std::uint8_t cp857);  // a key taken and shown: said back, unless echo is off
  // Off where a screen reader says the typed keys itself (the page).
  void set_echo(bool on) { echo_ = on; }
  void refused();  // a key the screen would not take
  // The program took a key. One that changes nothing on the screen by the
  // next wait is one the screen would not take, and is said as refused.
  void key_taken() { key_taken_ = true; }

  // A screen's own words for what its drawing shows (UTF-8).
  void describe(std::string utf8);

  // A choice that is neither a field nor a menu entry (a button of a form):
  // its name (code page 857), role and place, the focus until the next
  // choice, a field, or choice_end.
  void choice(std::string_view cp857, std::string role, int position, int count);
  void choice_end() { choice_.clear(); }
  // The entries of a menu or a menu bar as drawn (code page 857), in their
  // order. A highlighted entry is then said with its role and place
  // ("Öğrenci, menü öğesi, 2/5"), and the other entries are not news beside
  // it. Once a menu is named, a highlight that is no menu's entry (a key's
  // bar on a screen) is a text like any other, not the focus: any other list
  // drawn with a highlight that should be said as the focus (a list of tasks)
  // names its entries here too, or says its choice with choice().
  void menu(const std::vector<std::string>& entries);
  // Where the listener is now ("Ana menü"): said with the focus at the next
  // wait, even when the focus is where it was before.
  void place(std::string utf8) {
    place_ = std::move(utf8);
    choice_.clear();
    value_labels_.clear();
    table_end();
  }
  // A prompt (code page 857, as drawn) whose value the screen draws beside
  // it, right of it in its row: the two new together are said as one,
  // "Şu Andaki Aktif Dosya: Aktif Dosya Yok". Until the next place.
  void value_label(std::string_view cp857) { value_labels_.emplace_back(cp857); }
  // What a key did ("kayıt eklendi"): said first at the next wait.
  void result(std::string utf8) { results_.push_back(std::move(utf8)); }
  // A result to be told at the next wait after the screen's news
  // ("kayıt eklendi", "bir tuşa basın"); said once.
  void notice(std::string utf8) { notices_.push_back(std::move(utf8)); }
  // Said at once, with what waits before it: for the last words before the
  // program ends.
  void say_now(std::string utf8);
  void stop();  // every sink stops speaking
  // A text the program draws in another language (code page 857, as drawn)
  // and that language ("en"): said in it.
  void set_language_of(std::string_view cp857, std::string language);

  // A table the screen shows: its name (UTF-8), its column names (code page
  // 857, as drawn; an empty one is said without a name), its number of rows
  // and the area its cells are drawn in. The texts there are said as rows,
  // one at a time ("satır 2/15, Ad: Ayşe, ..."), never one by one. It
  // stands until table_end or the listener is back at a menu.
  // While a table stands it is the focus: its first announcement is its
  // name and the current row (then the button or field she is on), and the
  // screen's other texts are not news (the review and Ctrl+F11 read them).
  // A table of more rows than the screen shows gives the cells of any row
  // (code page 857) for the review, which then walks every row.
  using RowSource = std::function<std::vector<std::string>(int index)>;
  void table_begin(std::string name, std::vector<std::string> columns, int rows, gfx::Rect area,
                   RowSource source = {});
  // Row index (0-based) drawn with these cells (code page 857): said at the
  // next wait unless it was there, the same, at the last one.
  void table_row(int index, const std::vector<std::string>& cells);
  // An area whose texts are not news (a chart's axis numbers): read only on
  // request. Until table_end or the menu.
  void mute(gfx::Rect area) { muted_.push_back(area); }
  void table_end();

  // The listener's review of the screen, which never changes it: the row
  // before or after (of the table, else the screen's line), the cell before
  // or after in the row, the screen's line before or after, the row again.
  enum class Review { kRowUp, kRowDown, kCellLeft, kCellRight, kLineUp, kLineDown, kCurrent };
  void review(Review how);

  void wait();         // a key is awaited: what changed since the last wait
  void read_screen();  // everything visible, the focus first
  void spell_field();  // the current field letter by letter

 private:
  struct Focus {
    std::string words;                 // what is said for it; empty: none
    std::string key;                   // what it is, to see that it changed
    std::vector<std::uint64_t> texts;  // the screen's texts it says (their keys)
    bool bar = false;                  // a highlight in no menu: the menu bar's entry
    bool entry = false;                // a menu's entry
  };
  Focus focus(const std::vector<gfx::ShownText>& shown) const;
  Focus field_focus(const std::vector<gfx::ShownText>& shown) const;
  Focus highlight_focus(const std::vector<gfx::ShownText>& shown) const;
  std::string with_label(const gfx::ShownText* label, const gfx::ShownText& t) const;
  static bool beside(const gfx::ShownText& label, const gfx::ShownText& t);
  bool is_value_label(const gfx::ShownText& t) const;
  std::string field_words(const gfx::ShownText* prompt) const;
  void add_new_texts(const std::vector<gfx::ShownText>& shown, const Focus& now,
                     std::vector<std::string>& parts);
  bool in_field(const gfx::ShownText& t) const;
  const gfx::ShownText* prompt(const std::vector<gfx::ShownText>& shown) const;
  const gfx::ShownText* labelled(const std::vector<gfx::ShownText>& shown) const;
  void say(const std::vector<std::string>& parts);
  const std::string& said_as(const std::string& cp857) const;  // spoken(), remembered
  void mirror(const std::vector<gfx::ShownText>& shown);
  bool muted(const gfx::ShownText& t) const;
  static bool is_highlight(const std::string& key);
  struct EntryPlace {
    int position = 0, count = 0;  // 1-based, among the entries of its menu
  };
  const EntryPlace* entry_of(const std::string& cp857) const;
  bool back_to_the_bar(const Focus& now) const;
  void add_table_rows(std::vector<std::string>& parts);
  std::string row_words(int index);
  const std::vector<std::string>* row_cells(int index);
  std::vector<std::vector<std::string>> screen_lines() const;

  const gfx::TextModel& model_;
  std::vector<std::unique_ptr<Sink>> sinks_;
  Words words_;
  Names names_ = Names::kAsDrawn;
  mutable std::unordered_map<std::string, std::string> said_as_;
  std::vector<std::string> pending_;       // echoes since the last wait
  std::vector<std::string> descriptions_;  // given since the last wait
  std::vector<std::string> standing_;      // the last given, while their screen stays
  std::vector<std::uint64_t> last_seen_;   // keys of the texts seen at the last wait
  std::vector<std::string> last_lines_;    // what the sinks were last shown
  std::string last_focus_;
  std::string last_highlight_;        // the last highlight that was the focus
  bool last_was_bar_ = false;         // that focus was the menu bar's entry
  std::string last_field_place_;      // column,row of the field said last
  std::vector<std::string> notices_;  // told last at the next wait
  std::vector<std::string> results_;  // told first at the next wait
  std::string place_;                 // where the listener is, said with the focus
  std::string choice_;                // the choice's words; empty: none
  std::uint64_t fields_begun_ = 0;    // tells one start of a field from the next
  Label next_label_;
  std::unordered_map<std::string, std::string> languages_;  // spoken text -> its language
  std::vector<gfx::Rect> muted_;
  std::vector<std::string> value_labels_;                // code page 857, as drawn
  std::unordered_map<std::string, EntryPlace> entries_;  // code page 857, as drawn
  struct Table {
    bool active = false, announced = false;
    std::string name;
    std::vector<std::string> columns;  // UTF-8
    int rows = 0;
    std::map<int, std::vector<std::string>> cells;  // UTF-8, the rows drawn so far
    std::map<int, std::vector<std::string>> drawn;  // since the last wait
    std::map<int, std::vector<std::string>> shown;  // at the last wait
    RowSource source;                               // any row, for the review
  } table_;
  int review_row_ = -1, review_cell_ = -1, review_line_ = -1;
  std::uint64_t last_generation_ = ~std::uint64_t{0};
  bool key_taken_ = false;
  bool echo_ = true;
  struct Field {
    bool active = false;
    bool announced = false;
    int column = 0, row = 0;
    std::string content;
    std::string limits;
    Label label;
  } field_;
};

}  // namespace speech
