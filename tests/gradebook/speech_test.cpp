// What a listener hears: the announcements of walks through the screens,
// against the texts the screens draw.
#include "platform/frame/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "gradebook/kit/spoken.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/frame/runtime.h"
#include "platform/picture/text_model.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"
#include "tests/gradebook/keys.h"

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

// A step of a working day: the keys pressed (text typed: each byte a key)
// and the announcements she must hear for them, in this order (the echo of
// each key comes between them).
struct DayStep {
  const char* what;
  std::vector<Key> keys;
  std::vector<std::string> said;
  // A table on the step's screen: the start of the announcement that ends
  // it (the table's own opens it); none when the step shows no table.
  const char* table_until = nullptr;
};

std::vector<Key> typed(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(c == '\n' ? kEnter : ch(c));
  return keys;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kName = "düzenleme alanı, en çok 9 harf";
constexpr Key review(int n) { return {true, std::uint8_t(speech::kReviewFirstScan + n)}; }
constexpr Key kReviewUp = review(0), kReviewDown = review(1), kReviewRight = review(3),
              kReviewLineUp = review(4);
const std::string kGrade = "düzenleme alanı, en çok 3 rakam, 0–100";

const DayStep kDay[] = {
    {"a new class and its weights",
     std::vector<Key>{F(1), kEnter} + typed("ali\ne30\n30\n40\n"),
     {"Sınıf Adını Giriniz, düzenleme alanı, en çok 8 harf. Yeni Kayıt",
      "1.Vize, " + kGrade + ", 1/3. Sınav Yüzdeliklerini Giriniz. 2.Vize. Final",
      "2.Vize, düzenleme alanı, en çok 3 rakam, 0–100, 2/3",
      "Final, düzenleme alanı, en çok 3 rakam, 0–100, 3/3",
      "kaydedildi. Şimdi İlk Kayıtları Girmek İçin <Enter> Tuşuna. Daha Sonra Girmek "
      "İçinse <Esc> Tuşuna Basınız"}},
    {"the first student on the form",
     typed("\r ali\nveli\n50\n60\n70\n1234567\n"),
     {"Lütfen Kayıtlarınızda Ad Soyad ve Not. Yazmayı Unutmayınız. bir tuşa basın",
      "Ad, " + kName + ", 1/6", "Soyad, " + kName + ", 2/6", "1. Vize, " + kGrade + ", 3/6",
      "2. Vize, " + kGrade + ", 4/6", "Final, " + kGrade + ", 5/6",
      "Öğr No, düzenleme alanı, en çok 7 rakam, 6/6", "Yeni, düğme, 1/3"}},
    {"the second, then Tamam",
     std::vector<Key>{kEnter} +
         typed("ay\x9F"
               "e\nkaya\n100\n\n0\n42\n") +
         std::vector<Key>{kDown, kEnter},
     {"kayıt eklendi. Ad, " + kName + ", 1/6", "ş", "Final, " + kGrade + ", 5/6. X",
      "Yeni, düğme, 1/3", "Tamam, düğme, 2/3", "kayıt eklendi. Ana menü, Dosya, menü öğesi, 1/5"}},
    {"the class made active",
     std::vector<Key>{F(1), kDown, kEnter} + typed(" ali\n "),
     {"Dosya menüsü, Aktif Dosya, menü öğesi, 2/3",
      "Aktif Dosya. Şu Andaki Aktif Dosya. Aktif Dosya Yok. Yeni Aktif Dosya. < BOŞLUK >. Aktif "
      "Dosyayı Değiştir. < Esc >. İptal",
      "Yeni Aktif Dosya, düzenleme alanı, en çok 8 harf. Dosyanın Uzantısını ve Yolunu "
      "Yazmayınız",
      "Ana menü, Dosya, menü öğesi, 1/5"}},
    {"a third student added, a grade above 100 typed again",
     std::vector<Key>{F(2), kDown, kDown, kDown, kEnter} + typed("can\nak\n7\n90\n80\n101\n70\n\r"),
     {"Öğrenci menüsü, Ekleme, menü öğesi, 4/4", "Soyad, " + kName + ", 2/6. Ad: Can",
      "Final, " + kGrade + ", 6/6. Vize 2: 80", "Final, " + kGrade + ", 6/6",
      "kayıt eklendi. Ana menü, Öğrenci, menü öğesi, 2/5"}},
    {"a grade edited",
     std::vector<Key>{F(2), kDown, kEnter} + typed("ali\n\n\n 455\n h"),
     {"Ad, " + kName +
          ", 1/3. Kayıt Düzeltme. Soyad. Öğr No. Sadece Bir Bilgiyi Girmeniz "
          "Yeterlidir",
      "Öğr No: Öğr No Bilinmiyor. bir tuşa basın",
      "Kayıt Düzeltme, 6 satır. satır 1/6, Ad, ESKİ: Ali, YENİ: Ali", "Vize 1, " + kGrade + ", 4/6",
      "satır 4/6, Vize 1, ESKİ: 50, YENİ: 55",
      "kaydedildi. Düzeltilecek Başka Kayıt Var mi ? [e/h]", "Ana menü, Öğrenci, menü öğesi, 2/5"},
     "kaydedildi. Düzeltilecek"},
    {"a search, walked to its end",
     std::vector<Key>{F(2), kRight, kEnter} +
         typed("ay\x9F"
               "e\n") +
         std::vector<Key>{kRight, kEsc},
     {"Öğrenci menüsü, Arama >>, Ada Göre Arama, menü öğesi, 1/3",
      "Ad, " + kName + ". Ada Göre Arama",
      "Bulunanlar, 1 satır. satır 1/1, Ad: Ayşe, Soyad: Kaya, Öğr No: 42, Vize 1: 100, Vize 2: 0, "
      "Vize 3: 0",
      "bulunanların sonu", "Ana menü, Öğrenci, menü öğesi, 2/5"},
     "Ana menü"},
    {"the record browser",
     {F(3), kEnter, kRight, kRight, kEnter, kRight, kEnter, kEnter, kRight, kEnter},
     {"Tek Tek Listeleme, 3 satır. satır 1/3, Ad: Ali, Soyad: Veli, 1. Vize: 55, 2. Vize: 60, "
      "Final: 70, No: 1234567. İLK, düğme, 1/5",
      "İLERİ, düğme, 3/5",
      "satır 2/3, Ad: Ayşe, Soyad: Kaya, 1. Vize: 100, 2. Vize: 0, Final: 0, No: 42",
      "Son, düğme, 4/5",
      "son kayıt. satır 3/3, Ad: Can, Soyad: Ak, 1. Vize: 90, 2. Vize: 80, Final: 70, No: 7",
      "son kayıt", "ÇIKIŞ, düğme, 5/5", "Ana menü, Listeleme, menü öğesi, 3/5"},
     "Ana menü"},
    {"the full list, walked by the review keys",
     {F(3), kDown, kEnter, kReviewDown, kReviewRight, kReviewRight, kReviewDown, kReviewDown,
      kReviewUp, ch(' ')},
     {"Tüm Liste, 3 satır. satır 1/3, "
      "Sıra: 1, Öğr No: 1234567, Ad: Ali, Soyad: Veli, 1.Vize: 55, 2.Vize: 60, Final: 70. bir "
      "tuşa basın",
      "satır 2/3, Sıra: 2, Öğr No: 42, Ad: Ayşe, Soyad: Kaya, 1.Vize: 100, 2.Vize: 0, Final: 0",
      "Sıra: 2", "Öğr No: 42",
      "satır 3/3, Sıra: 3, Öğr No: 7, Ad: Can, Soyad: Ak, 1.Vize: 90, 2.Vize: 80, Final: 70",
      "başka yok",
      "satır 2/3, Sıra: 2, Öğr No: 42, Ad: Ayşe, Soyad: Kaya, 1.Vize: 100, 2.Vize: 0, Final: 0",
      "Ana menü, Listeleme, menü öğesi, 3/5"},
     "Ana menü"},
    {"the chart, its axis only on request, and the report",
     {F(4), kEnter, ch(' '), kReviewLineUp, kReviewLineUp, ch(' '), ch('e'), ch(' ')},
     {"1. Vize grafiği: 55: 1 öğrenci, 90: 1 öğrenci, 100: 1 öğrenci. En çok 90–100 arası, 2 "
      "öğrenci; en düşük not 55, en yüksek 100. bir tuşa basın",
      "F1 Dosya. F2 Arama. F3 Listeleme. F4 Genel Bilgi. F5 Hakkında",
      "10. 20. 30. 40. 50. 60. 70. 80. 90. 100. 5. 15. 25. 35. 45. 55. 65. 75. 85. 95",
      "Ayrıntılı Bir Rapor İstiyor musunuz ?[e/h]",
      "Ayrıntılı Rapor, 5 satır. satır 1/5, En Yüksek Not, 1.Vize: 100, 2.Vize: 80, Final: 70. "
      "bir tuşa basın",
      "Ana menü, Genel Bilgi, menü öğesi, 4/5"},
     "Ana menü"},
    {"the end",
     {F(1), kDown, kDown, kEnter},
     {"Dosya menüsü, Çıkış, menü öğesi, 3/3", "program kapanıyor"}},
};

// What a table's screen may say once the table is on: one thing at a time.
// Its parts (joined by ". ") are each the table's name with its rows, a row,
// a cell of the review, a field, a button, a result or hint, or an echoed
// key; at most one row and one focus. A text of the screen mixed in (a
// heading, the key bar) is none of them.
::testing::AssertionResult one_thing(std::string said) {
  for (const char* column : {"1. Vize", "2. Vize"}) {  // the only names with ". "
    const std::string plain = std::string(column).replace(1, 2, ".");
    for (std::size_t at; (at = said.find(column)) != std::string::npos;)
      said.replace(at, std::strlen(column), plain);
  }
  static const std::regex kTable("[^,]+, [0-9]+ satır"), kRow("satır [0-9]+/[0-9]+, [^:]+(: .*)?"),
      kCell("[^,:]+: [^,:]+"), kField("[^,]+, düzenleme alanı, .*"),
      kButton("[^,]+, düğme, [0-9]+/[0-9]+");
  static const std::vector<std::string> kWords = {
      "bir tuşa basın",    "kaydedildi", "kayıt eklendi", "listenin sonu", "listenin başı",
      "bulunanların sonu", "ilk kayıt",  "son kayıt",     "başka yok",     "geçersiz tuş"};
  int rows = 0, focus = 0;
  std::size_t from = 0;
  while (from <= said.size()) {
    const std::size_t end = std::min(said.find(". ", from), said.size());
    const std::string part = said.substr(from, end - from);
    from = end + 2;
    const bool row = std::regex_match(part, kRow);
    const bool in_focus = std::regex_match(part, kField) || std::regex_match(part, kButton);
    rows += row;
    focus += in_focus;
    const bool known = row || in_focus || std::regex_match(part, kTable) ||
                       std::regex_match(part, kCell) || part.size() <= 2 ||
                       std::find(kWords.begin(), kWords.end(), part) != kWords.end();
    if (!known) return ::testing::AssertionFailure() << "\"" << part << "\" in: " << said;
  }
  if (rows > 1 || focus > 1) return ::testing::AssertionFailure() << "more than one: " << said;
  return ::testing::AssertionSuccess();
}

// Each expected announcement is heard, in the order of the table; once a
// step's table is on, until the announcement that ends it, every one is
// one thing at a time.
TEST_F(SpeechTest, AWorkingDayIsToldFieldByFieldAndResultByResult) {
  for (const DayStep& step : kDay)
    for (const Key& k : step.keys) k.extended ? ext(k.value) : key(k.value);
  EXPECT_THROW(run_screens_from(gb::menuciz), gb::Shutdown);
  auto heard = heard_.said.begin();
  for (const DayStep& step : kDay) {
    auto table = heard_.said.end();  // where the step's table was first said
    for (const std::string& line : step.said) {
      const auto found = std::find(heard, heard_.said.end(), line);
      EXPECT_NE(found, heard_.said.end()) << step.what << ": not heard (in order): " << line;
      if (found == heard_.said.end()) continue;
      if (step.table_until && table == heard_.said.end() &&
          line.find(" satır. satır ") != line.npos)
        table = found;
      heard = found + 1;
    }
    if (!step.table_until) continue;
    EXPECT_NE(table, heard_.said.end()) << step.what << ": no table said";
    for (auto it = table; it != heard_.said.end() && !it->starts_with(step.table_until); ++it)
      EXPECT_TRUE(one_thing(*it)) << step.what;
  }
}

}  // namespace
}  // namespace gbtest
