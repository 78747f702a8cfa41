// The new class screen: the name, the existence check against the weights
// file, the warning (whose removal of the old record waits for the new
// weights), the confirmation.
#include <gtest/gtest.h>

#include <cstring>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/classes/classes_fixture.h"
#include "tests/support/full_disk.h"

namespace gbtest {
namespace {

constexpr char kWarning[] = "Bu Dosya Mevcut ! ";
constexpr char kQuestion[] = "Bu Dosya Ismini Onayliyor musunuz? [e/h] ";
constexpr Box kWorkArea = {20, 49, 619, 446};

class NewClassTest : public ClassesTest {
 protected:
  // F1, "Yeni Kayit", then the keys.
  void visit(const std::string& keys) {
    open_file_entry(0);
    type(keys);
    run();
  }
  bool warned() { return text_at(200, 140, kWarning, 15, 4); }
  bool confirming() { return text_at(150, 180, kQuestion, 15, 4); }
  bool naming() {
    return text_at(150, 120, "Sinif Adini Giriniz", 15, 4) && cells(23, 10, "_", 15);
  }
  bool weighing() { return text_at(150, 230, "1.Vize", 15, 4); }
};

TEST_F(NewClassTest, NameScreen) {
  visit("");
  EXPECT_TRUE(naming());
  EXPECT_TRUE(shows("new-class-name")) << "the panels, the vertical title, the prompt";
}

TEST_F(NewClassTest, TypedNameIsEchoedInCapitals) {
  visit("ali");
  EXPECT_TRUE(shows("new-class-name-typed"));
}

// Without a record of the class the question comes at once, over the name
// screen, with the class file name.
TEST_F(NewClassTest, ANewNameIsConfirmedAtOnce) {
  put("yuzde1.dat", weights_bytes(30, 30, 40, "VELI.dat"));
  visit("ali\r");
  EXPECT_FALSE(warned());
  EXPECT_TRUE(confirming());
  EXPECT_TRUE(shows("new-class-confirm")) << "the name screen stays";
  EXPECT_STREQ(gb::sinif, "ALI");
  EXPECT_STREQ(gb::yed, "ALI");
}

TEST_F(NewClassTest, NamesToConfirm) {
  const struct {
    const char* keys;
    const char* shown;
  } cases[] = {{"\r", ".dat"}, {"abcdefghij\r", "ABCDEFGH.dat"}, {"a b\r", "A_B.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    restart();
    visit(c.keys);
    EXPECT_TRUE(confirming());
    EXPECT_TRUE(cells(23, 13, c.shown, 15));
  }
}

TEST_F(NewClassTest, NoWeightsFileMeansNoClass) {
  visit("ali\r");
  EXPECT_TRUE(confirming());
  EXPECT_FALSE(exists("yuzde1.dat")) << "the check creates nothing";
}

// The existence check compares A-Z without regard to case and every other
// byte exactly.
TEST_F(NewClassTest, ExistenceCheckFoldsOnlyTheCaseOfLetters) {
  const struct {
    const char* dosis;
    bool exists;
  } cases[] = {{"ALI.dat", true}, {"ali.dat", true}, {"Ali.DAT", true}, {"ALIM.dat", false},
               {"AL.dat", false}, {"ALI.da", false}, {"ALI", false},    {"ALI.datx", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosis);
    restart();
    put("yuzde1.dat", weights_bytes(10, 20, 70, "X.dat") + weights_bytes(30, 30, 40, c.dosis));
    visit("ali\r");
    EXPECT_EQ(warned(), c.exists);
    EXPECT_EQ(confirming(), !c.exists);
  }
}

TEST_F(NewClassTest, AnEightLetterClassWithoutTerminatorIsFound) {
  put("yuzde1.dat", weights_bytes(30, 30, 40, "ABCDEFGH.dat"));
  visit("abcdefgh\r");
  EXPECT_TRUE(warned());
}

TEST_F(NewClassTest, WarningScreen) {
  put("yuzde1.dat", weights_bytes(30, 30, 40, "ALI.dat"));
  visit("ali\r");
  EXPECT_TRUE(warned());
  EXPECT_TRUE(shows("new-class-warning"));
}

// "e" touches no file: the question follows on the name screen's frame
// without its title. The first record naming the class, and only it, goes
// when the new weights are stored, in the same write that stores them.
TEST_F(NewClassTest, YesRemovesOnlyTheFirstMatchingRecordWithTheNewWeights) {
  const Bytes before = weights_bytes(10, 20, 70, "X.dat"),
              first = weights_bytes(30, 30, 40, "ALI.dat"),
              between = weights_bytes(50, 25, 25, "Y.dat"),
              second = weights_bytes(1, 2, 97, "ali.dat");
  for (const char* answer : {"e", "E"}) {
    SCOPED_TRACE(answer);
    restart();
    put("yuzde1.dat", before + first + between + second);
    visit(std::string("ali\r") + answer);
    EXPECT_EQ(get("yuzde1.dat"), before + first + between + second);
    EXPECT_TRUE(confirming());
    EXPECT_TRUE(shows("new-class-after-yes")) << "the frame, no title, no prompt";
  }
  restart();
  put("yuzde1.dat", before + first + between + second);
  visit("ali\ree20\r30\r50\r");
  EXPECT_EQ(get("yuzde1.dat"), before + between + second + weights_bytes(20, 30, 50, "ALI.dat"));
  EXPECT_FALSE(exists("yuzde2.dat"));
}

// A teacher who says "e" to the warning and then changes her mind at the
// confirmation ("h" names again, Esc leaves) keeps the old class whole, its
// weights record too; the next creation of the name warns again.
TEST_F(NewClassTest, YesThenNoOrEscAtTheConfirmationLeavesTheOldClassWhole) {
  const Bytes weights = weights_bytes(30, 30, 40, "ALI.dat") + weights_bytes(1, 2, 97, "B.dat");
  for (const char* keys : {"ali\re\x1b", "ali\reh", "ali\reH"}) {
    SCOPED_TRACE(keys);
    restart();
    put("yuzde1.dat", weights);
    put("ALI.dat", Bytes(68, 'k'));
    open_file_entry(0);
    type(keys);
    if (keys[5] == '\x1b') open_file_entry(0);
    type("ali\r");
    run();
    EXPECT_EQ(get("yuzde1.dat"), weights);
    EXPECT_EQ(get("ALI.dat"), Bytes(68, 'k'));
    EXPECT_TRUE(warned());
  }
}

TEST_F(NewClassTest, NoOnTheWarningStartsOverAndChangesNothing) {
  const Bytes file = weights_bytes(30, 30, 40, "ALI.dat");
  for (const char* answer : {"h", "H"}) {
    restart();
    put("yuzde1.dat", file);
    visit(std::string("ali\r") + answer);
    EXPECT_TRUE(naming());
    EXPECT_FALSE(warned());
    EXPECT_EQ(get("yuzde1.dat"), file);
  }
}

TEST_F(NewClassTest, OtherKeysOnTheWarningAreIgnored) {
  const Bytes file = weights_bytes(30, 30, 40, "ALI.dat");
  put("yuzde1.dat", file);
  visit("ali\r");
  const gfx::Bitmap shown = platform::screen();
  restart();
  put("yuzde1.dat", file);
  visit("ali\r\x1b\rxy1 ");
  EXPECT_EQ(std::memcmp(shown.data(), platform::screen().data(), gfx::kWidth * gfx::kHeight), 0);
  EXPECT_EQ(get("yuzde1.dat"), file);
}

TEST_F(NewClassTest, ConfirmationAnswers) {
  const Bytes file = weights_bytes(30, 30, 40, "VELI.dat");
  for (const char* answer : {"e", "E"}) {
    restart();
    put("yuzde1.dat", file);
    visit(std::string("ali\r") + answer);
    EXPECT_TRUE(weighing()) << answer;
  }
  for (const char* answer : {"h", "H"}) {
    restart();
    put("yuzde1.dat", file);
    visit(std::string("ali\r") + answer);
    EXPECT_TRUE(naming()) << answer;
    EXPECT_FALSE(confirming()) << answer;
  }
  restart();
  put("yuzde1.dat", file);
  visit("ali\rx1\r ");
  EXPECT_TRUE(confirming()) << "other keys are ignored";
  EXPECT_FALSE(weighing());
}

TEST_F(NewClassTest, EscLeavesEveryFileAsItWas) {
  const Bytes file = weights_bytes(30, 30, 40, "VELI.dat");
  for (const char* keys : {"al\x1b", "ali\r\x1b"}) {
    SCOPED_TRACE(keys);
    restart();
    put("yuzde1.dat", file);
    gb::menu.bar_left = 335;
    visit(keys);
    EXPECT_EQ(get("yuzde1.dat"), file);
    EXPECT_FALSE(exists("ALI.dat"));
    EXPECT_EQ(count(kWorkArea, 8), 600 * 398);
    EXPECT_TRUE(gb::menu.bar_left == 20 || std::string(keys) == "al\x1b")
        << "the confirmation sets the File entry";
  }
}

// A weights file that cannot be rewritten stays whole, the old record with
// it, and the user is told.
TEST_F(NewClassTest, ARemovalThatCannotBeWrittenChangesNothing) {
  const Bytes file = weights_bytes(30, 30, 40, "ALI.dat") + weights_bytes(1, 2, 97, "B.dat") +
                     weights_bytes(5, 5, 90, "C.dat");
  put("yuzde1.dat", file);
  {
    testsupport::FullDisk full(18 + 5);  // the copy needs 54 bytes
    ASSERT_TRUE(full.set());
    visit("ali\ree30\r30\r40\r");
  }
  EXPECT_TRUE(shows("write-failure-box"));
  EXPECT_EQ(get("yuzde1.dat"), file);
  EXPECT_FALSE(exists("yuzde2.dat"));
  EXPECT_FALSE(gb::dy.is_open() || gb::dr.is_open());
}

}  // namespace
}  // namespace gbtest
