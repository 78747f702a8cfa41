// The last stage of a new class: the class file created, the question, the
// record form with its fields and the Yeni/Tamam/Iptal choice.
#include "gradebook/classes/first_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/settings.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "tests/gradebook//classes/classes_fixture.h"
#include "tests/support/full_disk.h"

namespace gbtest {
namespace {

constexpr Box kWorkArea = {20, 49, 619, 446};
const Bytes kWeights = weights_bytes(30, 30, 40, "ALI.dat");

class FirstRecordsTest : public ClassesTest {
 protected:
  // A new class with weights 30/30/40, then the keys from the question on.
  void create(const std::string& name, const std::string& keys) {
    open_file_entry(0);
    type(name + "\re30\r30\r40\r" + keys);
  }
  // Enter at the question, a key for the reminder, then the form's keys.
  void form(const std::string& keys) { create("ali", "\r " + keys); }
  void down() { backend_.ext(dos::kDown); }
  void up() { backend_.ext(dos::kUp); }
  // Typed text, or "down" and "up" for the arrows.
  void steps(const std::vector<std::string>& keys) {
    for (const std::string& step : keys) {
      if (step == "down") {
        down();
      } else if (step == "up") {
        up();
      } else {
        type(step);
      }
    }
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

// Scripts from the question on (the new class "ali" with weights 30/30/40),
// and the screen each ends on.
struct ScreenCase {
  const char* name;
  const char* screen;              // first-<screen>.png
  std::vector<std::string> steps;  // typed text, or "down", "up"
};

// Enter at the question, a key for the reminder: the form.
const std::string kForm = "\r ";

const ScreenCase kScreens[] = {
    {"Question", "question", {}},
    {"OtherKeysAtTheQuestionAreIgnored", "question", {"x1 ", "down"}},
    {"EscAtTheQuestionTellsWhereToAddRecords", "later", {"\x1b"}},
    {"EnterShowsTheReminder", "reminder", {"\r"}},
    // The fields' names, their empty boxes, the cursor in the first; no
    // choice highlighted while the fields are read.
    {"ThenTheForm", "form", {kForm}},
    // Each field echoed in its place, then the choice on Yeni.
    {"FieldsInTheirOrderAndPlaces", "choice-yeni", {kForm + kAliKeys}},
    {"DownMovesToTamam", "choice-tamam", {kForm + kAliKeys, "down"}},
    {"DownTwiceToIptal", "choice-iptal", {kForm + kAliKeys, "down", "down"}},
    {"DownWrapsToYeni", "choice-yeni", {kForm + kAliKeys, "down", "down", "down"}},
    {"UpWrapsToIptal", "choice-iptal", {kForm + kAliKeys, "up"}},
    {"UpTwiceToTamam", "choice-tamam", {kForm + kAliKeys, "up", "up"}},
    {"DownDownUpIsTamam", "choice-tamam", {kForm + kAliKeys, "down", "down", "up"}},
    {"EmptyGradeShowsX", "empty-grade", {kForm + "ali\rveli\r50\r\r70\r1\r"}},
    // The red panel's message, the box cleared and the grade asked again.
    {"AGradeAbove100IsAskedAgainUnderTheRedPanel", "range", {kForm + "ali\rveli\r101\r"}},
    {"TheRangeMessageStays", "range-stays", {kForm + "ali\rveli\r101\r100\r60\r"}},
    // The surname is not reached.
    {"AnEmptyNameIsAskedAgain", "form", {kForm + "\r"}},
    // After Yeni the form is empty again with no choice highlighted.
    {"YeniEmptiesTheForm", "form", {kForm + kAliKeys + "\r"}},
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class FirstRecordsScreenTest : public FirstRecordsTest,
                               public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FirstRecordsScreenTest, EndsOnItsScreen) {
  create("ali", "");
  steps(GetParam().steps);
  run();
  EXPECT_TRUE(shows(std::string("first-") + GetParam().screen));
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstRecordsScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FirstRecordsTest, TheClassFileExistsEmptyAtTheQuestion) {
  create("ali", "");
  run();
  EXPECT_EQ(get("ALI.dat"), "");
}

TEST_F(FirstRecordsTest, EscAtTheQuestionLeavesAnEmptyClass) {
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
    EXPECT_TRUE(shows("first-hata1"));
    EXPECT_EQ(get("yuzde1.dat").size(), 18u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive_ / "zermin"), {}), 1);
  }
  restart();
  create("a?b", " ");
  run();
  EXPECT_EQ(count(kWorkArea, 8), 600 * 398) << "one key, then the main menu loop";
  EXPECT_FALSE(gb::dosy.is_open());
}

TEST_F(FirstRecordsTest, AnEmptyGradeIsStoredAsZero) {
  form("ali\rveli\r50\r\r70\r1\r");
  down();
  backend_.key(13);
  run();
  EXPECT_EQ(get("ALI.dat"), student_bytes("ALI", "VELI", 50, 0, 70, "1"));
}

TEST_F(FirstRecordsTest, AGradeAbove100IsAskedAgain) {
  form("ali\rveli\r101\r100\r60\r999\r70\r5\r");
  down();
  backend_.key(13);
  run();
  EXPECT_EQ(get("ALI.dat"), student_bytes("ALI", "VELI", 100, 60, 70, "5"));
}

TEST_F(FirstRecordsTest, EmptyNamesAndNumberAreAskedAgain) {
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
  steps(GetParam().steps);
  run();
  EXPECT_EQ(get("ALI.dat"), GetParam().file);
  EXPECT_TRUE(ended());
  EXPECT_EQ(get("yuzde1.dat"), kWeights);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& p) { return std::string(p.param.name); });

// The next record's choice starts on Yeni; so does the next class's,
// whatever the last one ended with.
TEST_F(FirstRecordsTest, EveryRecordStartsOnYeni) {
  form(kAliKeys);
  down();
  type("\r");  // this class ends on Tamam
  run();
  restart();
  form(kAyseKeys + "\r");  // Enter at once: Yeni
  run();
  EXPECT_EQ(get("ALI.dat"), kAyse);
  EXPECT_TRUE(shows("first-form")) << "the next record is read";
  restart();
  form(kAliKeys + "\r" + kAyseKeys);
  run();
  EXPECT_TRUE(shows("first-second-choice"));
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
  EXPECT_TRUE(shows("write-failure-box"));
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
  EXPECT_TRUE(shows("write-failure-box"));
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
    const char* screen;
  } cases[] = {
      {"the temporary file's name", "degisim", nullptr, "first-hata1"},
      {"an unwritable class file", "ali", "ALI.dat", "write-failure-box"},
      {"an unwritable weights file", "veli", "yuzde1.dat", "write-failure-box"},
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
    EXPECT_TRUE(shows(c.screen));
    EXPECT_EQ(get("yuzde1.dat"), weights);
    EXPECT_EQ(get("DEGISIM.dat"), Bytes(34, 'd'));
    EXPECT_EQ(get("ALI.dat"), Bytes(68, 'k'));
    EXPECT_FALSE(exists("VELI.dat"));
  }
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// The grade warning: black on the red panel by default (its reviewed
// screen), white in high contrast.
TEST_F(FirstRecordsTest, HighContrastWritesTheGradeWarningWhite) {
  gb::high_contrast = "1";
  create("ali", "");
  steps({kForm + "ali\rveli\r101\r"});
  run();
  gb::high_contrast.clear();
  EXPECT_TRUE(text_at(120, 427, "Notlar 0-100 Araliginda Olmali", 15, 4));
}

}  // namespace
}  // namespace gbtest
