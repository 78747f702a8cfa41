// What a listener hears: the announcements of walks through the screens,
// against the texts the screens draw.
#include "platform/frame/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gradebook/kit/spoken.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/files/cp857.h"
#include "platform/frame/runtime.h"
#include "platform/picture/text_model.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"
#include "tests/gradebook/keys.h"
#include "tests/support/working_day.h"

namespace gbtest {
namespace {

struct Heard {
  std::vector<std::string> said;
  std::vector<std::vector<std::string>> screens;
};

class Recorder : public speech::Sink {
 public:
  explicit Recorder(Heard& heard) : heard_(heard) {}
  void say(const std::string& utf8) override { heard_.said.push_back(utf8); }
  bool wants_screen() const override { return true; }
  void screen(const std::vector<std::string>& lines) override { heard_.screens.push_back(lines); }

 private:
  Heard& heard_;
};

class SpeechTest : public GradebookTest {
 protected:
  void SetUp() override {
    GradebookTest::SetUp();
    std::vector<std::unique_ptr<speech::Sink>> sinks;
    sinks.push_back(std::make_unique<Recorder>(heard_));
    platform::enable_speech(std::move(sinks));
    speech::set_words(gb::spoken_words(), speech::Names::kTurkishCase);
    backend_.on_pump = [this] { check_model_against_screen(); };
  }

  // At every wait, each text the model holds as visible is on the screen:
  // the ink of its glyphs in its colour (the 8x8 font at size 1 and the
  // text cells, whose whole cell is known). A text the screen has drawn
  // over but the model kept would fail here.
  void check_model_against_screen() {
    ++waits_;
    for (const gfx::ShownText& t : platform::painter().text_model()->visible()) {
      const int width = t.box.x2 - t.box.x1 + 1, height = t.box.y2 - t.box.y1 + 1;
      const bool plain_text = !t.cells && height == 8 && width == 8 * int(t.text.size());
      if (!t.cells && !plain_text) continue;  // the stroke fonts and the larger sizes
      EXPECT_TRUE(t.cells ? cells_at(t) : text_at(t.box.x1, t.box.y1, t.text, t.colour))
          << "at wait " << waits_ << ": the model's \"" << t.text << "\"";
    }
  }
  static ::testing::AssertionResult cells_at(const gfx::ShownText& t) {
    const gfx::BitmapFont& font = platform::fonts().font8x16;
    for (std::size_t i = 0; i < t.text.size(); ++i)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          const bool ink = font.row(std::uint8_t(t.text[i]), y) & (0x80u >> x);
          const int px_x = t.box.x1 + int(i) * 8 + x, px_y = t.box.y1 + y;
          if (px(px_x, px_y) != (ink ? t.colour : 0))
            return ::testing::AssertionFailure() << "cell pixel (" << px_x << "," << px_y << ")";
        }
    return ::testing::AssertionSuccess();
  }
  int waits_ = 0;

 public:
  // Keys as a person presses them: each one after the program has shown
  // what the one before did and waits again.
  SpeechTest& key(std::uint8_t byte) {
    backend_.wait(kPause).key(byte);
    return *this;
  }
  SpeechTest& ext(std::uint8_t scan) {
    backend_.wait(kPause).ext(scan);
    return *this;
  }
  SpeechTest& keys(std::string_view bytes) {
    for (char b : bytes) key(static_cast<std::uint8_t>(b));
    return *this;
  }
  static constexpr int kPause = 10000;
  Heard heard_;
};

// A walk from the main menu: the class it needs, its keys (each pressed once
// the program waits again) and every announcement after the main menu's.
struct Walk {
  const char* name;
  std::vector<Grades> grades;  // the active class "sinif"; none when empty
  std::vector<Key> keys;
  std::vector<std::string> said;
};

const std::vector<Grades> kClass = {{73, 40, 90}, {73, 60, 80}, {50, 100, 70}};

const Walk kWalks[] = {
    {"FileMenu",
     {},
     {F(1), kDown, kDown, kEsc},
     {"Dosya menüsü, Yeni Kayıt, menü öğesi, 1/3", "Dosya menüsü, Aktif Dosya, menü öğesi, 2/3",
      "Dosya menüsü, Çıkış, menü öğesi, 3/3", "Ana menü, Dosya, menü öğesi, 1/5"}},
    {"StudentMenuAndSearch",
     {},
     {F(2), kRight, kDown, kEsc},
     {"Öğrenci menüsü, Arama >>, menü öğesi, 1/4",
      "Öğrenci menüsü, Arama >>, Ada Göre Arama, menü öğesi, 1/3",
      "Öğrenci menüsü, Arama >>, Soyada Göre Arama, menü öğesi, 2/3",
      "Öğrenci menüsü, Düzeltme, menü öğesi, 2/4"}},
    {"ListingMenu",
     {},
     {F(3), kDown, kEsc},
     {"Listeleme menüsü, Tek Tek Listeleme, menü öğesi, 1/2",
      "Listeleme menüsü, Tüm Liste, menü öğesi, 2/2", "Ana menü, Listeleme, menü öğesi, 3/5"}},
    {"GeneralMenu",
     {},
     {F(4), kDown, kDown, kEsc},
     {"Genel Bilgi menüsü, 1.Vize İstatistik, menü öğesi, 1/3",
      "Genel Bilgi menüsü, 2.Vize İstatistik, menü öğesi, 2/3",
      "Genel Bilgi menüsü, Final İstatistik, menü öğesi, 3/3",
      "Ana menü, Genel Bilgi, menü öğesi, 4/5"}},
    {"AboutAndTheBar",
     {},
     {kRight, kRight, F(5), kEnter, ch(' '), ch(' ')},
     {"Öğrenci, menü öğesi, 2/5", "Listeleme, menü öğesi, 3/5", "Hakkında, menü öğesi, 5/5",
      "orvek@velkora.com.tr. Orvek. Velkora 2000", "geçersiz tuş", "geçersiz tuş"}},
    {"FieldTypedInto",
     {},
     {F(1), kEnter, ch('a'), ch('b'), kBack, kDown, ch('1'), ch(' ')},
     {"Dosya menüsü, Yeni Kayıt, menü öğesi, 1/3",
      "Sınıf Adını Giriniz, düzenleme alanı, en çok 8 harf. Yeni Kayıt", "A", "B", "silindi B",
      "geçersiz tuş", "geçersiz tuş", "boşluk"}},
    {"MessageBox",
     {},
     {F(2), kDown, kEnter, ch(' '), kLeft},
     {"Öğrenci menüsü, Arama >>, menü öğesi, 1/4", "Öğrenci menüsü, Düzeltme, menü öğesi, 2/4",
      "Yazdığınız Dosya Açılamıyor. Yazdığınız Dosya C:\\zermin Dizininde Bulunmuyor. "
      "Veya Şu Anda Aktif Değil. Aktif Dosya İsmine Bu Dosyanın İsmini Veriniz. bir tuşa basın",
      "Ana menü, Öğrenci, menü öğesi, 2/5", "Dosya, menü öğesi, 1/5"}},
    {"RecordBrowser",
     kClass,
     {F(3), kEnter, kRight, kRight, kEnter},
     {"Listeleme menüsü, Tek Tek Listeleme, menü öğesi, 1/2",
      "Tek Tek Listeleme, 3 satır. satır 1/3, Ad: Ad0, Soyad: Soyad0, 1. Vize: 73, 2. Vize: 40, "
      "Final: 90, No: 1000000. İLK, düğme, 1/5",
      "GERİ, düğme, 2/5", "İLERİ, düğme, 3/5",
      "satır 2/3, Ad: Ad1, Soyad: Soyad1, 1. Vize: 73, 2. Vize: 60, Final: 80, No: 1000001"}},
    {"LongListOneRowAtATime",
     times(13, {60, 70, 80}),
     {F(3), kDown, kEnter, kDown, kDown, kDown, kUp},
     {"Listeleme menüsü, Tek Tek Listeleme, menü öğesi, 1/2",
      "Listeleme menüsü, Tüm Liste, menü öğesi, 2/2",
      "Tüm Liste, 13 satır. satır 1/13, Sıra: 1, Öğr "
      "No: 1000000, Ad: Ad0, Soyad: Soyad0, 1.Vize: 60, 2.Vize: 70, Final: 80",
      "satır 12/13, Sıra: 12, Öğr No: 1000011, Ad: Ad11, Soyad: Soyad11, 1.Vize: 60, 2.Vize: 70, "
      "Final: 80",
      "satır 13/13, Sıra: 13, Öğr No: 1000012, Ad: Ad12, Soyad: Soyad12, 1.Vize: 60, 2.Vize: 70, "
      "Final: 80",
      "listenin sonu",
      "satır 2/13, Sıra: 2, Öğr No: 1000001, Ad: Ad1, Soyad: Soyad1, 1.Vize: 60, "
      "2.Vize: 70, Final: 80"}},
    {"ChartAndReport",
     kClass,
     {F(4), kEnter, ch(' '), ch(' '), ch('e'), ch(' ')},
     {"Genel Bilgi menüsü, 1.Vize İstatistik, menü öğesi, 1/3",
      "Öğrenci Sayısı. Belirtilen Notu Alan Öğrenci Sayısı. i. Not. j. Alınan Not. "
      "bir tuşa basın",
      "1. Vize grafiği: 50: 1 öğrenci, 73: 2 öğrenci. En çok 70–79 arası, 2 öğrenci; en düşük not "
      "50, en yüksek 73. bir tuşa basın",
      "Ayrıntılı Bir Rapor İstiyor musunuz ?[e/h]",
      "Ayrıntılı Rapor, 5 satır. satır 1/5, En Yüksek Not, 1.Vize: 73, 2.Vize: 100, Final: 90. "
      "bir tuşa basın",
      "Ana menü, Genel Bilgi, menü öğesi, 4/5"}},
};

class SpeechWalk : public SpeechTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(SpeechWalk, SaysWhatTheScreensDraw) {
  const Walk& walk = GetParam();
  if (!walk.grades.empty()) {
    put_class(drive_, "sinif.dat", walk.grades);
    write_weights(drive_, {weights(30, 30, 40, "sinif.dat")});
    make_active("sinif.dat");
  }
  for (const Key& k : walk.keys) k.extended ? ext(k.value) : key(k.value);
  run_screens_from(gb::menuciz);
  ASSERT_FALSE(heard_.said.empty());
  const std::vector<std::string> after_menu(heard_.said.begin() + 1, heard_.said.end());
  EXPECT_EQ(after_menu, walk.said);
}

INSTANTIATE_TEST_SUITE_P(Screens, SpeechWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& c) { return std::string(c.param.name); });

// The review walks every row of a long list, drawn or not, and reading
// them leaves the list as it was: its own Down still shows the next row.
TEST_F(SpeechTest, TheLongListsReviewReachesEveryRowOfTheClass) {
  put_class(drive_, "sinif.dat", times(120, {60, 70, 80}));
  write_weights(drive_, {weights(30, 30, 40, "sinif.dat")});
  make_active("sinif.dat");
  ext(dos::kF3).ext(dos::kDown).key(13);
  const auto review_down = std::uint8_t(speech::kReviewFirstScan + 1);
  for (int i = 0; i < 39; ++i) ext(review_down);
  ext(std::uint8_t(speech::kReviewFirstScan + 3));  // the next cell
  for (int i = 0; i < 81; ++i) ext(review_down);
  ext(dos::kDown);
  run_screens_from(gb::menuciz);
  const auto heard = [this](const std::string& line) {
    return std::find(heard_.said.begin(), heard_.said.end(), line) != heard_.said.end();
  };
  EXPECT_TRUE(
      heard("satır 40/120, Sıra: 40, Öğr No: 1000039, Ad: Ad39, Soyad: Soyad39, 1.Vize: "
            "60, 2.Vize: 70, Final: 80"));
  EXPECT_TRUE(heard("Sıra: 40"));
  EXPECT_TRUE(
      heard("satır 120/120, Sıra: 120, Öğr No: 1000119, Ad: Ad119, Soyad: Soyad119, "
            "1.Vize: 60, 2.Vize: 70, Final: 80"));
  EXPECT_TRUE(heard("başka yok"));  // past the last row
  EXPECT_EQ(heard_.said.back(),
            "satır 12/120, Sıra: 12, Öğr No: 1000011, Ad: Ad11, Soyad: Soyad11, "
            "1.Vize: 60, 2.Vize: 70, Final: 80");
  EXPECT_TRUE(text_at(30, 90, "2", 14));  // the window moved by one row
}

// The keys of the listener are the runtime's: the field never sees them.
TEST_F(SpeechTest, ReadScreenAndSpellKeysAreNotTheProgramsKeys) {
  ext(dos::kF1).key(13).key('a');
  ext(speech::kReadScreenScan).ext(speech::kSpellFieldScan).key('b').key(13);
  run_screens_from(gb::menuciz);
  ASSERT_GE(heard_.said.size(), 5u);
  const std::vector<std::string> tail(heard_.said.end() - 5, heard_.said.end() - 1);
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "A",
                      "Sınıf Adını Giriniz, düzenleme alanı, A, en çok 8 harf. Dosya. Öğrenci. "
                      "Listeleme. Genel Bilgi. Hakkında. Yeni Kayıt. F1 Dosya. F2 Arama. F3 "
                      "Listeleme. F4 Genel Bilgi. F5 Hakkında",
                      "A", "B"}));
  EXPECT_STREQ(gb::sinif, "AB");
}

// The screens drawn with speech on and off: the same pixels at every wait.
TEST_F(SpeechTest, ChangesNoPixelOfTheScreens) {
  auto frames = [this](bool spoken) {
    restart();
    if (spoken) {
      std::vector<std::unique_ptr<speech::Sink>> sinks;
      sinks.push_back(std::make_unique<Recorder>(heard_));
      platform::enable_speech(std::move(sinks));
    }
    std::vector<std::string> seen;
    backend_.on_pump = [&seen] {
      const gfx::Bitmap& screen = platform::screen();
      seen.emplace_back(reinterpret_cast<const char*>(screen.data()), gfx::kWidth * gfx::kHeight);
    };
    put_class(drive_, "sinif.dat", kClass);
    make_active("sinif.dat");
    for (const Key& k : {F(1), kEnter, ch('a'), kEsc, F(3), kEnter, kRight, kEnter, kEsc, F(4),
                         kEnter, ch(' '), ch(' '), ch('e')})
      k.extended ? ext(k.value) : key(k.value);
    run_screens_from(gb::menuciz);
    return seen;
  };
  const std::vector<std::string> silent = frames(false);
  const std::vector<std::string> spoken = frames(true);
  ASSERT_GT(silent.size(), 10u);
  ASSERT_EQ(silent.size(), spoken.size());
  for (std::size_t i = 0; i < silent.size(); ++i)
    EXPECT_TRUE(silent[i] == spoken[i]) << "wait " << i;
  EXPECT_FALSE(heard_.said.empty());
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// A key of the working day's steps by its X name: Return, space, F4, an arrow,
// or Ctrl+Shift with an arrow or Page Up (the review keys).
Key named(const std::string& name) {
  static const std::pair<std::string_view, Key> kNames[] = {
      {"Return", kEnter}, {"Escape", kEsc}, {"BackSpace", kBack}, {"space", ch(' ')},
      {"Up", kUp},        {"Down", kDown},  {"Left", kLeft},      {"Right", kRight}};
  static const std::string_view kReview[] = {"Up",      "Down",      "Left",  "Right",
                                             "Page_Up", "Page_Down", "Return"};
  for (const auto& [x_name, key] : kNames)
    if (name == x_name) return key;
  const std::string_view review = "ctrl+shift+";
  for (int n = 0; n < int(std::size(kReview)); ++n)
    if (name.starts_with(review) && name.substr(review.size()) == kReview[n])
      return {true, std::uint8_t(speech::kReviewFirstScan + n)};
  if (name.size() >= 2 && name[0] == 'F') return F(std::stoi(name.substr(1)));
  ADD_FAILURE() << "no key named " << name;
  return kEsc;
}

std::vector<Key> keys_of(const day::Action& action) {
  std::vector<Key> keys;
  if (action.kind == day::Action::kType)
    for (char c : cp857::from_utf8(action.text)) keys.push_back(ch(c));
  std::istringstream names(action.kind == day::Action::kKeys ? action.text : "");
  for (std::string name; names >> name;) keys.push_back(named(name));
  return keys;
}

// The working day of tests/scenarios/working_day.said, each key pressed once
// the program waits again: every expected announcement heard in order, and
// every one a table's screen makes one thing at a time (the real window
// plays the same file, tests/e2e/speech.sh).
TEST_F(SpeechTest, AWorkingDayIsToldFieldByFieldAndResultByResult) {
  const std::vector<day::Step> steps = day::read_steps(day::day_file());
  ASSERT_FALSE(steps.empty());
  for (const day::Step& step : steps)
    for (const day::Action& action : step.actions)
      for (const Key& k : keys_of(action)) k.extended ? ext(k.value) : key(k.value);
  EXPECT_THROW(run_screens_from(gb::menuciz), gb::Shutdown);
  for (const std::string& wrong : day::check_heard(steps, heard_.said)) ADD_FAILURE() << wrong;
}

// The check of a table's screen tells one thing from a mix.
TEST(WorkingDay, OneThingTellsARowACellAndAFocusFromAMix) {
  for (const char* one : {"satır 2/3, Sıra: 2, Öğr No: 42", "Öğr No: 42", "başka yok",
                          "son kayıt. satır 3/3, Ad: Can, 1. Vize: 90", "İLERİ, düğme, 3/5",
                          "Tüm Liste, 3 satır. satır 1/3, Sıra: 1. bir tuşa basın"})
    EXPECT_EQ(day::one_thing(one), "") << one;
  for (const char* mix :
       {"satır 1/3, Ad: Ali. satır 2/3, Ad: Ayşe", "Yeni, düğme, 1/3. Tamam, düğme, 2/3",
        "En Yüksek Not. 100. En Yüksek Not. 60", "satır 1/3, Ad: Ali. F1 Dosya"})
    EXPECT_NE(day::one_thing(mix), "") << mix;
}

// What the check says of a day heard wrong: a line out of order, and a
// table's screen mixing in a text of the screen until the line that ends it.
TEST(WorkingDay, CheckHeardFindsALineOutOfOrderAndAMixedTable) {
  using day::Action;
  const std::vector<day::Step> steps = {
      {"menus", {{Action::kSaid, "a"}, {Action::kSaid, "b"}}, {}},
      {"list", {{Action::kSaid, "Tüm Liste, 1 satır. satır 1/1, Sıra: 1"}}, "Ana menü"}};
  const std::vector<std::string> right = {"a",       "x",
                                          "b",       "Tüm Liste, 1 satır. satır 1/1, Sıra: 1",
                                          "Sıra: 1", "Ana menü, Listeleme. F1 Dosya"};
  EXPECT_EQ(day::check_heard(steps, right), std::vector<std::string>{});
  const std::vector<std::string> wrong = {"b", "a", "Tüm Liste, 1 satır. satır 1/1, Sıra: 1",
                                          "F1 Dosya. Sıra: 1", "Ana menü"};
  EXPECT_EQ(day::check_heard(steps, wrong),
            (std::vector<std::string>{"menus: not heard (in order): b",
                                      "list: \"F1 Dosya\" in: F1 Dosya. Sıra: 1"}));
}

}  // namespace
}  // namespace gbtest
