// The narrator over a text model: the words a drawn text is said as, and
// what is announced at each wait.
#include "platform/picture/narrator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace speech {
namespace {

struct SpokenCase {
  const char* cp857;
  const char* said;
};

const Words kWords = {{"Kayit", "Kayıt"}, {"Cikis", "Çıkış"}};

TEST(Spoken, ReadsCodePage857AsTurkishWords) {
  const SpokenCase cases[] = {
      {"D\x81zeltme", "Düzeltme"},
      {"\x9E\x9F\x98\x8D\xA6\xA7\x80\x87\x99\x94\x9A\x81", "ŞşİıĞğÇçÖöÜü"},
      {"Yeni Kayit", "Yeni Kayıt"},                  // a word of the table
      {"Kayitlar", "Kayitlar"},                      // only whole words
      {"Cikis.", "Çıkış."},                          // a word before a sign
      {"ALI_VELI", "ALI VELI"},                      // a stored blank
      {"1.Vize _ Istatistik", "1.Vize Istatistik"},  // blanks run together
      {"\x1E Not \x10", "Not"},                      // the font's arrows are no words
      {"  ", ""},
  };
  for (const SpokenCase& c : cases) EXPECT_EQ(spoken(c.cp857, kWords), c.said) << c.cp857;
}

// Names as a field stores them, said in Turkish case; words of the table,
// words of other letters and single letters stay as they are.
TEST(Spoken, NamesInTurkishCase) {
  const SpokenCase cases[] = {
      {"AY\x9F"
       "E",
       "Ayşe"},                    // the field's ş inside a name
      {"\x94ZT\x81RK", "Öztürk"},  // and at its start
      {"ALI_VELI", "Ali Veli"},    // the stored I is the typed i
      {"I\x9FIK", "İşik"},         // ... at the start too
      {"\x8DSIK", "Isik"},         // the typed ı, capital at the start
      {"Cikis ESC", "Çıkış Esc"},  // a word of the table; a key name
      {"X", "X"},                  // one letter
      {"ESK\x98", "ESKİ"},         // a drawn capital İ: not a stored name
      {"Ad0", "Ad0"},
  };
  for (const SpokenCase& c : cases)
    EXPECT_EQ(spoken(c.cp857, kWords, Names::kTurkishCase), c.said) << c.cp857;
  EXPECT_EQ(spoken("AY\x9F"
                   "E",
                   kWords),
            "AYşE");  // as drawn unless asked
}

class Recorder : public Sink {
 public:
  explicit Recorder(std::vector<std::string>& said) : said_(said) {}
  void say(const std::string& utf8) override { said_.push_back(utf8); }

 private:
  std::vector<std::string>& said_;
};

class NarratorTest : public ::testing::Test {
 protected:
  NarratorTest() { narrator.add_sink(std::make_unique<Recorder>(said)); }

  // A text of the 8x8 font at (x, y).
  void text(int x, int y, const char* s, int colour = 15) {
    const int w = int(std::string(s).size()) * 8;
    model.text({x, y, x + w - 1, y + 7}, colour, s);
  }
  // A column of three menu entries under a bar entry, entry `lit` blue.
  void menu(int lit) {
    model.cover({20, 14, 110, 32}, 1);
    model.cover({120, 14, 200, 32}, 4);
    text(40, 20, "Dosya");
    text(130, 20, "Liste");
    const char* labels[] = {"Yeni Kayit", "Aktif Dosya", "Cikis"};
    for (int i = 0; i < 3; ++i) model.cover({30, 60 + 30 * i, 120, 80 + 30 * i}, i == lit ? 1 : 4);
    for (int i = 0; i < 3; ++i) text(35, 65 + 30 * i, labels[i]);
  }
  // Cells of a field's row, 1-based column and row.
  void cells(int column, int row, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i)
      model.cell(column - 1 + int(i), row - 1, 15, std::uint8_t(s[i]));
  }
  std::string last() const { return said.empty() ? "<nothing>" : said.back(); }

  gfx::TextModel model;
  Narrator narrator{model};
  std::vector<std::string> said;
};

TEST_F(NarratorTest, SaysTheHighlightWithItsMenuThenTheNewTexts) {
  narrator.set_words(kWords);
  menu(0);
  narrator.wait();
  EXPECT_EQ(last(), "Dosya menüsü, Yeni Kayıt. Liste. Aktif Dosya. Çıkış");
}

TEST_F(NarratorTest, AMovedHighlightIsAllThatIsSaid) {
  menu(0);
  narrator.wait();
  menu(1);  // every label redrawn, as the menus do
  narrator.wait();
  EXPECT_EQ(last(), "Dosya menüsü, Aktif Dosya");
  EXPECT_EQ(said.size(), 2u);
}

TEST_F(NarratorTest, NothingIsSaidTwice) {
  menu(0);
  narrator.wait();
  narrator.wait();
  menu(0);  // the same screen drawn again
  narrator.wait();
  EXPECT_EQ(said.size(), 1u);
}

// Named menus: an entry with its role and place, its neighbours no news;
// the bar's entry is said along the bar, not when its menu goes for an
// operation; a highlight of no menu (a key's bar) is a text like any other.
TEST_F(NarratorTest, ANamedMenusEntryIsSaidWithItsRoleAndPlace) {
  narrator.menu({"Dosya", "Liste"});
  narrator.menu({"Yeni Kayit", "Aktif Dosya", "Cikis"});
  narrator.set_words(kWords);
  menu(0);
  narrator.wait();
  EXPECT_EQ(last(), "Dosya menüsü, Yeni Kayıt, menü öğesi, 1/3");
  menu(2);
  narrator.wait();
  EXPECT_EQ(last(), "Dosya menüsü, Çıkış, menü öğesi, 3/3");
  model.cover({30, 60, 120, 140}, 0);  // the menu goes: an operation's screen
  model.cover({30, 200, 120, 220}, 4);
  model.cover({130, 200, 220, 220}, 1);
  text(35, 205, "< BOSLUK >");
  text(135, 205, "< ESC >");
  narrator.wait();
  EXPECT_EQ(last(), "< BOSLUK >. < ESC >");
  narrator.place("Ana menü");
  model.cover({0, 200, 639, 220}, 0);
  narrator.wait();
  EXPECT_EQ(last(), "Ana menü, Dosya, menü öğesi, 1/2");
  model.cover({20, 14, 110, 32}, 4);
  model.cover({120, 14, 200, 32}, 1);
  text(40, 20, "Dosya");
  text(130, 20, "Liste");
  narrator.wait();
  EXPECT_EQ(last(), "Liste, menü öğesi, 2/2");
}

// The bar's entry lit again when its menu goes for an operation is not
// where she is; back at the bar the place says it.
TEST_F(NarratorTest, TheBarsEntryComesBackWithThePlace) {
  menu(0);
  narrator.wait();
  model.cover({16, 45, 623, 450}, 8);  // the work area repainted over the menu
  narrator.wait();
  EXPECT_EQ(said.size(), 1u) << last();
  narrator.place("Ana menü");
  narrator.wait();
  EXPECT_EQ(last(), "Ana menü, Dosya");
}

TEST_F(NarratorTest, AMessageBoxIsReadInReadingOrder) {
  menu(0);
  narrator.wait();
  model.cover({16, 45, 623, 450}, 8);
  model.cover({84, 84, 546, 176}, 15);
  text(100, 140, "Veya Su Anda Aktif Degil", 4);
  text(100, 100, "Yazdiginiz Dosya Acilamiyor.", 4);
  narrator.wait();
  EXPECT_EQ(last(), "Yazdiginiz Dosya Acilamiyor. Veya Su Anda Aktif Degil");
}

TEST_F(NarratorTest, AFieldIsSaidWithItsPromptThenEachKeyEchoed) {
  text(150, 120, "Sinif Adini Giriniz");
  cells(23, 10, "_");
  narrator.field_begin(23, 10);
  narrator.wait();
  EXPECT_EQ(last(), "Sinif Adini Giriniz, düzenleme alanı");

  cells(23, 10, "A_");
  narrator.typed('A');
  narrator.field_content("A");
  narrator.wait();
  EXPECT_EQ(last(), "A");

  narrator.refused();
  narrator.wait();
  EXPECT_EQ(last(), "geçersiz tuş");

  cells(23, 10, "_ ");
  narrator.field_content("");
  narrator.wait();
  EXPECT_EQ(last(), "silindi A");
  EXPECT_EQ(said.size(), 4u);
}

TEST_F(NarratorTest, AFieldBegunWithContentSaysIt) {
  text(100, 180, "Ad");
  cells(28, 12, "ALI_");
  narrator.field_begin(28, 12);
  narrator.field_content("ALI");
  narrator.wait();
  EXPECT_EQ(last(), "Ad, düzenleme alanı, ALI");
}

TEST_F(NarratorTest, ATypedBlankIsNamed) {
  narrator.field_begin(23, 10);
  narrator.wait();
  narrator.typed('_');
  narrator.wait();
  EXPECT_EQ(last(), "boşluk");
}

TEST_F(NarratorTest, TheNextFieldIsAFocusOfItsOwn) {
  text(100, 180, "Ad");
  text(100, 228, "Soyad");
  narrator.field_begin(28, 12);
  narrator.wait();
  narrator.field_end();
  narrator.field_begin(28, 15);
  narrator.wait();
  EXPECT_EQ(last(), "Soyad, düzenleme alanı");
}

TEST_F(NarratorTest, DescriptionsComeAfterTheTextsAndStandForTheScreen) {
  text(1, 100, "2", 4);
  narrator.describe("73: 2 öğrenci");
  narrator.wait();
  EXPECT_EQ(last(), "2. 73: 2 öğrenci");
  narrator.read_screen();
  EXPECT_EQ(last(), "2. 73: 2 öğrenci");
  model.clear();
  text(120, 150, "Ayrintili Bir Rapor Istiyor musunuz ?[e/h]", 14);
  narrator.wait();
  narrator.read_screen();
  EXPECT_EQ(last(), "Ayrintili Bir Rapor Istiyor musunuz ?[e/h]");
}

TEST_F(NarratorTest, ReadScreenSaysEverythingFocusFirst) {
  menu(1);
  narrator.wait();
  narrator.read_screen();
  EXPECT_EQ(last(), "Dosya menüsü, Aktif Dosya. Liste. Yeni Kayit. Cikis");
}

TEST_F(NarratorTest, SpellFieldSaysTheLettersOfTheField) {
  narrator.spell_field();
  EXPECT_EQ(last(), "alan yok");
  narrator.field_begin(23, 10);
  narrator.spell_field();
  EXPECT_EQ(last(), "boş");
  narrator.field_content(
      "\x9E"
      "A_B");
  narrator.spell_field();
  EXPECT_EQ(last(), "Ş, A, boşluk, B");
}

TEST_F(NarratorTest, ANewValueIsSaidWithTheLabelBesideIt) {
  text(100, 120, "Ad");
  text(150, 120, "ALI", 14);
  text(100, 180, "Not:");
  text(150, 180, "40", 14);
  narrator.wait();
  model.cover({146, 116, 300, 130}, 0);  // the next record's values
  model.cover({146, 176, 400, 190}, 0);
  text(150, 120, "VELI", 14);
  text(150, 180, "55", 14);
  text(300, 180, "Son", 14);   // after a new value, not after a label
  text(300, 300, "Yeni", 14);  // nothing stays before it in its row
  narrator.wait();
  EXPECT_EQ(last(), "Ad: VELI. Not: 55. Son. Yeni");
}

// A label the screen names is said with the value drawn beside it, both new;
// without a value beside it, alone. Another place forgets the label.
TEST_F(NarratorTest, ANamedLabelIsSaidWithItsNewValue) {
  narrator.value_label("Su Andaki");
  text(100, 100, "Su Andaki");
  text(300, 100, "Yok", 3);
  text(100, 140, "Yeni");
  text(300, 140, "Bos", 3);     // no named label before it
  text(100, 200, "Su Andaki");  // a label with nothing beside it
  text(100, 220, "Esc");
  narrator.wait();
  EXPECT_EQ(last(), "Su Andaki: Yok. Yeni. Bos. Su Andaki. Esc");
  narrator.place("Ana");
  text(100, 300, "Su Andaki");
  text(300, 300, "Yok", 3);
  narrator.wait();
  EXPECT_EQ(last(), "Ana. Su Andaki. Yok");
}

TEST_F(NarratorTest, AKeyThatChangesNothingIsRefused) {
  menu(0);
  narrator.wait();
  narrator.key_taken();  // a key the menu ignores: nothing drawn
  narrator.wait();
  EXPECT_EQ(last(), "geçersiz tuş");
  narrator.key_taken();  // a key that moves the highlight
  menu(1);
  narrator.wait();
  EXPECT_EQ(last(), "Dosya menüsü, Aktif Dosya");
  narrator.key_taken();  // a key a field refuses itself: said once
  narrator.refused();
  narrator.wait();
  EXPECT_EQ(said, (std::vector<std::string>{"Dosya menüsü, Yeni Kayit. Liste. Aktif Dosya. Cikis",
                                            "geçersiz tuş", "Dosya menüsü, Aktif Dosya",
                                            "geçersiz tuş"}));
}

// Three prompts over three fields in one row, as the weights screen has
// them: each field by the prompt over its own columns, never the last
// prompt drawn nor the value typed into the field before.
TEST_F(NarratorTest, AFieldIsNamedByThePromptThatStandsByIt) {
  text(150, 230, "1.Vize");
  text(250, 230, "2.Vize");
  text(355, 230, "Final");
  narrator.wait();
  const struct {
    int column;
    const char* said;
  } cases[] = {{21, "1.Vize"}, {33, "2.Vize"}, {46, "Final"}};
  for (const auto& c : cases) {
    narrator.field_begin(c.column, 18, "en çok 3 rakam");
    narrator.wait();
    EXPECT_EQ(last(), std::string(c.said) + ", düzenleme alanı, en çok 3 rakam") << c.column;
    cells(c.column, 18, "30");  // what was typed stays beside the next field
    narrator.field_end();
  }
  narrator.label_next_field({"Final", "0–100", 3, 3});  // a name the screen gives
  narrator.field_begin(46, 18);
  narrator.wait();
  EXPECT_EQ(last(), "Final, düzenleme alanı, 0–100, 3/3");
}

// After an error the field is read again: the error, then the field she is
// back in; the next start of it (the same place) is said again.
TEST_F(NarratorTest, AFieldReadAgainIsSaidAfterTheError) {
  text(150, 230, "1.Vize");
  narrator.wait();
  narrator.field_begin(21, 18, "en çok 3 rakam");
  narrator.wait();
  narrator.field_end();
  text(150, 400, "100 den Buyuk Sayi Girilemez", 14);
  narrator.field_begin(21, 18, "en çok 3 rakam");
  narrator.wait();
  EXPECT_EQ(last(), "100 den Buyuk Sayi Girilemez. 1.Vize, düzenleme alanı, en çok 3 rakam");
}

// A form's button is said as a button with its place; back at the menu the
// place comes before the entry even when the highlight never moved; a
// result first, a hint last.
TEST_F(NarratorTest, ButtonsPlacesResultsAndHints) {
  menu(0);
  narrator.wait();
  narrator.choice("Tamam", "düğme", 2, 3);
  narrator.wait();
  EXPECT_EQ(last(), "Tamam, düğme, 2/3");
  narrator.result("kayıt eklendi");
  narrator.place("Ana menü");
  narrator.notice("bir tuşa basın");
  narrator.wait();
  EXPECT_EQ(last(), "kayıt eklendi. Ana menü, Dosya menüsü, Yeni Kayit. bir tuşa basın");
  narrator.say_now("program kapanıyor");
  EXPECT_EQ(last(), "program kapanıyor");
}

TEST_F(NarratorTest, NothingChangedSaysNothing) {
  narrator.wait();
  EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace speech

namespace speech {
namespace {

// A text in another language goes to a sink as its own run; a sink that
// cannot switch languages hears the announcement as before.
class RunsRecorder : public Sink {
 public:
  explicit RunsRecorder(std::vector<Runs>& heard) : heard_(heard) {}
  void say(const std::string& utf8) override { heard_.push_back({{"", utf8}}); }
  void say_runs(const Runs& runs) override { heard_.push_back(runs); }

 private:
  std::vector<Runs>& heard_;
};

TEST_F(NarratorTest, ATextInAnotherLanguageIsARunOfItsOwn) {
  std::vector<Sink::Runs> runs;
  narrator.add_sink(std::make_unique<RunsRecorder>(runs));
  text(200, 400, "  Press Any Key To EXIT  ");
  narrator.set_language_of("  Press Any Key To EXIT  ", "en");
  narrator.describe("Piyon sağdaki siyah karede");
  narrator.wait();
  EXPECT_EQ(last(), "Press Any Key To EXIT. Piyon sağdaki siyah karede");  // joined
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0],
            (Sink::Runs{{"en", "Press Any Key To EXIT"}, {"", "Piyon sağdaki siyah karede"}}));
}

}  // namespace
}  // namespace speech
