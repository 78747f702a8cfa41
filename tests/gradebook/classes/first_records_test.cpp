// The last stage of a new class: the class file created, the question, the
// record form with its fields and the Yeni/Tamam/Iptal choice.
#include "gradebook/classes/first_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "tests/gradebook/classes/classes_fixture.h"
#include "tests/support/full_disk.h"

namespace gbtest {
namespace {

constexpr Box kButtons[] = {{470, 150, 530, 180}, {470, 210, 530, 240}, {470, 270, 530, 300}};
constexpr Box kValueBoxes[] = {{140, 100, 300, 140},
                               {140, 160, 300, 200},
                               {140, 220, 200, 260},
                               {140, 280, 200, 320},
                               {140, 340, 200, 380}};
constexpr Box kNumberBox = {460, 340, 540, 380};
constexpr Box kWorkArea = {20, 49, 619, 446};
const Bytes kWeights = weights_bytes(30, 30, 40, "ALI.dat");

// The face of a value box without the text cells' overhang.
Box face(const Box& b) { return {b.x1 + 4, b.y1 + 4, b.x2 - 4, b.y2 - 4}; }

class FirstRecordsTest : public ClassesTest {
 protected:
  // A new class with weights 30/30/40, then the keys from the question on.
  void create(const std::string& name, const std::string& keys) {
    open_file_entry(0);
    type(name + "\re30\r30\r40\r" + keys);
  }
  // Enter at the question, a key for the reminder, then the form's keys.
  void form(const std::string& keys) { create("ali", "\r " + keys); }
  void down(int times = 1) {
    for (int i = 0; i < times; ++i) backend_.ext(dos::kDown);
  }
  void up(int times = 1) {
    for (int i = 0; i < times; ++i) backend_.ext(dos::kUp);
  }
  // The choice panel with the i-th button highlighted and the others not.
  void expect_choice(int i) {
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(b == i ? lit(kButtons[b]) : plain(kButtons[b])) << b;
    EXPECT_TRUE(text_at(480, 165, "Yeni", 14));
    EXPECT_TRUE(text_at(480, 225, "Tamam", 14));
    EXPECT_TRUE(text_at(480, 275, "Iptal", 14));
  }
  bool ended() {
    return count(kWorkArea, 8) == 600 * 398 && gb::menu.bar_left == 20 &&
           gb::menu.bar_right == 115 && !gb::dosy.is_open();
  }
};

// A record's keys and its bytes.
const std::string kAliKeys = "ali\rveli\r50\r60\r70\r1234567\r";
const Bytes kAli = student_bytes("ALI", "VELI", 50, 60, 70, "1234567");
const std::string kAyseKeys = "ay\x9F\x65\rkaya\r100\r\r0\r42\r";
const Bytes kAyse = student_bytes("AY\x9F\x45", "KAYA", 100, 0, 0, "42");
const std::string kCanKeys = "can\rtan\r1\r2\r3\r9\r";

TEST_F(FirstRecordsTest, QuestionScreen) {
  create("ali", "");
  run();
  snap("first-question");
  EXPECT_EQ(px(500, 120), 15) << "the white panel";
  EXPECT_EQ(px(315, 102), 0) << "its top bevel";
  EXPECT_EQ(px(315, 178), 15) << "its bottom bevel";
  EXPECT_TRUE(panel_is({80, 100, 140, 180}, 4, 1));
  EXPECT_TRUE(text_at(160, 140, "Simdi \x98lk Kayitlari Girmek \x98\x63in <Enter> Tusuna", 4, 15));
  EXPECT_TRUE(text_at(160, 160, "Daha Sonra Girmek \x98\x63inse <ESC> Tusuna Basiniz", 4, 15));
  EXPECT_EQ(get("ALI.dat"), "") << "the class file exists, empty";
}

TEST_F(FirstRecordsTest, OtherKeysAtTheQuestionAreIgnored) {
  create("ali", "x1 ");
  down();
  run();
  EXPECT_TRUE(text_at(160, 140, "Simdi \x98lk Kayitlari Girmek \x98\x63in <Enter> Tusuna", 4, 15));
}

TEST_F(FirstRecordsTest, EscAtTheQuestionLeavesAnEmptyClass) {
  gb::menu.bar_left = 120;
  create("ali", "\x1b");
  run();
  snap("first-later");
  EXPECT_TRUE(text_at(160, 140, "Daha Sonra Bu Sinifa Kayit Eklemek Icin", 4, 15));
  EXPECT_TRUE(text_at(160, 160, "<Ogrenci> Menusunden Ekleme Menusunu Seciniz", 4, 15));
  restart();
  gb::menu.bar_left = 120;
  create("ali", "\x1bx");
  run();
  EXPECT_TRUE(ended());
  EXPECT_EQ(get("ALI.dat"), "");
  EXPECT_EQ(get("yuzde1.dat"), kWeights);
  EXPECT_EQ(gb::dnr[0], '\0') << "a new class does not become active";
}

// The old class file of the name goes, whatever the case of its host name,
// also when the weights file knew nothing of it; files copied onto the host
// folder may spell the name several ways, and every one of them goes.
TEST_F(FirstRecordsTest, TheOldClassFileIsReplaced) {
  const std::vector<std::string> spellings[] = {{"ali.DAT"}, {"ALI.dat", "ali.DAT", "Ali.Dat"}};
  for (const auto& old : spellings) {
    SCOPED_TRACE(old.size());
    restart();
    for (const std::string& name : old) put(name, Bytes(68, 'k'));
    create("ali", "\x1bx");
    run();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drive_ / "zermin"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ALI.dat", "yuzde1.dat"}));
    EXPECT_EQ(get("ALI.dat"), "");
  }
}

// A class made again under its name: the old weights record goes, the new
// one comes last, and the old class file is replaced by the new records.
TEST_F(FirstRecordsTest, RecreatingAClassReplacesItsWeightsAndItsFile) {
  const Bytes other = weights_bytes(10, 20, 70, "VELI.dat");
  put("yuzde1.dat", weights_bytes(50, 25, 25, "ALI.dat") + other);
  put("ALI.dat", Bytes(68, 'k'));
  open_file_entry(0);
  type("ali\ree30\r30\r40\r\r " + kAyseKeys);
  down();
  type("\r");
  run();
  EXPECT_EQ(get("yuzde1.dat"), other + kWeights);
  EXPECT_EQ(get("ALI.dat"), kAyse);
  EXPECT_TRUE(ended());
}

// Names DOS could not create: hata1, and the weights record stays.
TEST_F(FirstRecordsTest, ANameDosCannotCreateShowsHata1) {
  for (const char* name : {"a?b", ">", "", "nul"}) {
    SCOPED_TRACE(name);
    restart();
    create(name, "");
    run();
    snap("first-hata1");
    EXPECT_TRUE(text_at(100, 100, "Yazdiginiz Dosya Olustulamiyor.", 4, 15));
    EXPECT_TRUE(text_at(100, 180, "Lutfen Dosya Ismini Dos Formatina Uygun Girin", 4, 15));
    EXPECT_EQ(get("yuzde1.dat").size(), 18u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive_ / "zermin"), {}), 1);
  }
  restart();
  create("a?b", " ");
  run();
  EXPECT_EQ(count(kWorkArea, 8), 600 * 398) << "one key, then the main menu loop";
  EXPECT_FALSE(gb::dosy.is_open());
}

TEST_F(FirstRecordsTest, EnterShowsTheReminderThenTheForm) {
  create("ali", "\r");
  run();
  snap("first-reminder");
  EXPECT_TRUE(text_at(160, 140, "Lutfen Kayitlarinizda Ad Soyad ve Not ", 4, 15));
  EXPECT_TRUE(text_at(160, 160, "Yazmayi Unutmayiniz", 4, 15));
  restart();
  form("");
  run();
  snap("first-form");
  EXPECT_EQ(px(250, 80), 8) << "the body";
  EXPECT_EQ(px(52, 85), 15) << "its left bevel";
  EXPECT_EQ(px(250, 72), 0) << "its top bevel";
  EXPECT_TRUE(panel_is({425, 70, 450, 400}, 4, 1));
  EXPECT_TRUE(panel_is({450, 70, 550, 400}, 8, 0));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(panel_is({60, 90 + 60 * i, 420, 140 + 60 * i}, 8, 0)) << i;
    EXPECT_TRUE(panel_is(kValueBoxes[i], 0, 0)) << i;
  }
  EXPECT_TRUE(panel_is(kNumberBox, 0, 0));
  for (const Box& b : kButtons) EXPECT_TRUE(plain(b)) << "no choice while the fields are read";
  const struct {
    int y;
    const char* text;
  } names[] = {{115, "Ad"}, {175, "Soyad"}, {235, "1. Vize"}, {295, "2. Vize"}, {355, "Final"}};
  for (const auto& n : names) EXPECT_TRUE(text_at(70, n.y, n.text, 15, 8));
  EXPECT_TRUE(text_at(480, 165, "Yeni", 14));
  EXPECT_TRUE(text_at(480, 225, "Tamam", 14));
  EXPECT_TRUE(text_at(480, 275, "Iptal", 14));
  EXPECT_TRUE(cells(20, 8, "_", 15));
}

// Where each field is typed and echoed, in their order.
TEST_F(FirstRecordsTest, FieldsInTheirOrderAndPlaces) {
  form(kAliKeys);
  run();
  snap("first-choice");
  EXPECT_TRUE(cells(20, 8, "ALI", 15));
  EXPECT_TRUE(cells(20, 12, "VELI", 15));
  EXPECT_TRUE(cells(20, 16, "50", 15));
  EXPECT_TRUE(cells(20, 19, "60", 15));
  EXPECT_TRUE(cells(20, 23, "70", 15));
  EXPECT_TRUE(cells(60, 23, "1234567", 15));
  expect_choice(0);
}

TEST_F(FirstRecordsTest, EmptyGradeShowsXAndStoresZero) {
  form("ali\rveli\r50\r\r70\r1\r");
  run();
  EXPECT_TRUE(cells(21, 19, "X", 15));
  restart();
  form("ali\rveli\r50\r\r70\r1\r");
  down();
  backend_.key(13);
  run();
  EXPECT_EQ(get("ALI.dat"), student_bytes("ALI", "VELI", 50, 0, 70, "1"));
}

TEST_F(FirstRecordsTest, AGradeAbove100IsAskedAgainUnderTheRedPanel) {
  form("ali\rveli\r101\r");
  run();
  snap("first-range");
  EXPECT_TRUE(panel_is({100, 420, 400, 439}, 4, 0));
  EXPECT_TRUE(text_at(120, 427, "Notlar 0-100 Araliginda Olmali", 0, 4));
  EXPECT_TRUE(cells(20, 16, "_  ", 15)) << "the box cleared, the grade asked again";
  restart();
  form("ali\rveli\r101\r100\r60\r999\r70\r5\r");
  down();
  backend_.key(13);
  run();
  EXPECT_EQ(get("ALI.dat"), student_bytes("ALI", "VELI", 100, 60, 70, "5"));
  restart();
  form("ali\rveli\r101\r100\r60\r");
  run();
  EXPECT_TRUE(panel_is({100, 420, 400, 439}, 4, 0)) << "the message stays";
}

TEST_F(FirstRecordsTest, EmptyNamesAndNumberAreAskedAgain) {
  form("\r");
  run();
  EXPECT_TRUE(cells(20, 8, "_", 15));
  EXPECT_TRUE(cells(20, 12, " ", 15)) << "the surname is not reached";
  restart();
  form("\rali\r\r\rveli\r1\r2\r3\r\r\r77\r");
  down();
  backend_.key(13);
  run();
  EXPECT_EQ(get("ALI.dat"), student_bytes("ALI", "VELI", 1, 2, 3, "77"));
}

// Scripts on the choice panel and the class file they leave.
struct ChoiceCase {
  const char* name;
  std::vector<std::string> steps;  // typed text, or "down", "up"
  Bytes file;
};

const ChoiceCase kChoices[] = {
    {"TamamAfterOne", {kAliKeys, "down", "\r"}, kAli},
    {"YeniThenTamam", {kAliKeys, "\r", kAyseKeys, "down", "\r"}, kAli + kAyse},
    {"IptalDropsTheRecordOnTheForm",
     {kAliKeys, "\r", kAyseKeys, "\r", kCanKeys, "down", "down", "\r"},
     kAli + kAyse},
    {"UpFromYeniIsIptal", {kAliKeys, "up", "\r"}, ""},
    {"UpTwiceIsTamam", {kAliKeys, "up", "up", "\r"}, kAli},
    {"DownWrapsToYeni", {kAliKeys, "down", "down", "down", "\r", kAyseKeys, "\x1b"}, kAli},
    {"EscIsIptal", {kAliKeys, "\r", kAyseKeys, "\x1b"}, kAli},
    {"LettersPAndHMove", {kAliKeys, "PPH\r"}, kAli},
    {"OtherKeysIgnored", {kAliKeys, "x 1", "down", "\r"}, kAli},
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoiceTest : public FirstRecordsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, LeavesTheRecordsInEntryOrder) {
  form("");
  for (const std::string& step : GetParam().steps) {
    if (step == "down") {
      down();
    } else if (step == "up") {
      up();
    } else {
      type(step);
    }
  }
  run();
  EXPECT_EQ(get("ALI.dat"), GetParam().file);
  EXPECT_TRUE(ended());
  EXPECT_EQ(get("yuzde1.dat"), kWeights);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FirstRecordsTest, ArrowsMoveTheHighlight) {
  const struct {
    int downs, ups, lit;
  } cases[] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 0}, {0, 1, 2}, {0, 2, 1}, {2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.downs << " down, " << c.ups << " up");
    restart();
    form(kAliKeys);
    down(c.downs);
    up(c.ups);
    run();
    expect_choice(c.lit);
  }
}

// After Yeni the form is empty again with no choice highlighted, and the
// next record's choice starts on Yeni; so does the next class's, whatever
// the last one ended with.
TEST_F(FirstRecordsTest, EveryRecordStartsOnYeni) {
  form(kAliKeys + "\r");
  run();
  snap("first-second-record");
  EXPECT_TRUE(cells(20, 8, "_        ", 15));
  for (int i = 1; i < 5; ++i) EXPECT_EQ(count(face(kValueBoxes[i]), 15), 0) << i;
  EXPECT_EQ(count(face(kNumberBox), 15), 0);
  for (const Box& b : kButtons) EXPECT_TRUE(plain(b));
  restart();
  form(kAliKeys);
  down();
  type("\r");  // this class ends on Tamam
  run();
  restart();
  form(kAyseKeys + "\r");  // Enter at once: Yeni
  run();
  EXPECT_EQ(get("ALI.dat"), kAyse);
  EXPECT_TRUE(cells(20, 8, "_", 15)) << "the next record is read";
  restart();
  form(kAliKeys + "\r" + kAyseKeys);
  run();
  expect_choice(0);
}

// A record that cannot be written is reported; the records stored before
// stay and no part of it is added.
TEST_F(FirstRecordsTest, ARecordThatCannotBeWrittenLeavesTheStoredOnes) {
  form(kAliKeys + "\r" + kAyseKeys + "\r");
  {
    testsupport::FullDisk full(34 + 6);  // room for the first record and a part
    ASSERT_TRUE(full.set());
    run();
  }
  snap("first-write-failed");
  EXPECT_TRUE(text_at(100, 100, "Kayit Dosyaya Yazilamadi", 4, 15));
  EXPECT_EQ(get("ALI.dat"), kAli);
  restart();
  form(kAliKeys + "\r" + kAyseKeys + "\rx");
  {
    testsupport::FullDisk full(34);
    ASSERT_TRUE(full.set());
    run();
  }
  EXPECT_EQ(get("ALI.dat"), kAli);
  EXPECT_EQ(count(kWorkArea, 8), 600 * 398);
  EXPECT_FALSE(gb::dosy.is_open());
}

// An old class file that cannot be deleted is not appended to: the user is
// told and it stays as it was.
TEST_F(FirstRecordsTest, AnOldClassFileThatCannotGoStaysWhole) {
  put("yuzde1.dat", weights_bytes(10, 20, 70, "VELI.dat"));
  put("ALI.dat", Bytes(68, 'k'));
  {
    Unwritable locked(drive_ / "zermin");
    ASSERT_TRUE(locked.ok());
    create("ali", "");
    run();
  }
  snap("first-old-file-stays");
  EXPECT_TRUE(text_at(100, 100, "Kayit Dosyaya Yazilamadi", 4, 15));
  EXPECT_EQ(get("ALI.dat"), Bytes(68, 'k'));
}

// The names of the program's own files are refused as a name DOS cannot
// take is, and a class file this user may not write as a full disk's write
// is; both before anything is written, so the files keep their bytes.
TEST_F(FirstRecordsTest, AKeptNameOrAnUnwritableClassIsRefusedBeforeAnyWrite) {
  const Bytes weights =
      weights_bytes(50, 25, 25, "DEGISIM.dat") + weights_bytes(50, 25, 25, "ALI.dat");
  const struct {
    const char* what;
    const char* name;
    const char* locked;  // the file made unwritable, or nullptr
    const char* line1;
  } cases[] = {
      {"the temporary file's name", "degisim", nullptr, "Yazdiginiz Dosya Olustulamiyor."},
      {"an unwritable class file", "ali", "ALI.dat", "Kayit Dosyaya Yazilamadi"},
      {"an unwritable weights file", "veli", "yuzde1.dat", "Kayit Dosyaya Yazilamadi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    put("yuzde1.dat", weights);
    put("DEGISIM.dat", Bytes(34, 'd'));
    put("ALI.dat", Bytes(68, 'k'));
    {
      std::optional<Unwritable> locked;
      if (c.locked) {
        locked.emplace(host(c.locked));
        ASSERT_TRUE(locked->ok());
      }
      open_file_entry(0);
      type(std::string(c.name) + "\r");
      run();
    }
    EXPECT_TRUE(text_at(100, 100, c.line1, 4, 15));
    EXPECT_EQ(get("yuzde1.dat"), weights);
    EXPECT_EQ(get("DEGISIM.dat"), Bytes(34, 'd'));
    EXPECT_EQ(get("ALI.dat"), Bytes(68, 'k'));
    EXPECT_FALSE(exists("VELI.dat"));
  }
}

}  // namespace
}  // namespace gbtest
