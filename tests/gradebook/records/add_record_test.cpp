// The add screen: the form, its six fields and their rules, the choice, and
// the class file's bytes after each way out.
#include <gtest/gtest.h>

#include <string>

#include "gradebook/records/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/records/records_fixture.h"

namespace gbtest {
namespace {

using AddRecord = RecordsTest;

const Bytes kOne = record("AYSE", "KARA", "7", 90, 80, 70);

// A whole form typed: first name, surname, number, the three grades.
void type_record(platform::TestBackend& b, const char* ad, const char* soyad, const char* no,
                 const char* n1, const char* n2, const char* n3) {
  for (const char* field : {ad, soyad, no, n1, n2, n3}) b.keys(field).key('\r');
}

TEST_F(AddRecord, EnterStoresOneRecordOf34BytesAtTheEnd) {
  lay_class(kOne);
  type_record(backend_.wait(1), "ali", "veli", "123", "50", "", "100");
  backend_.key('\r');
  run(gb::sorkayit);
  EXPECT_EQ(class_bytes(), kOne + record("ALI", "VELI", "123", 50, 0, 100));
  EXPECT_TRUE(student_entry_current());
  EXPECT_EQ(count({16, 45, 623, 450}, 14), 0) << "the work area is cleared";
}

// The form as it waits for the choice: every accepted value written in its
// box in white, the empty grade as "0", the choice texts in yellow on their
// black shadows.
TEST_F(AddRecord, TheFormShowsTheAcceptedValuesAndTheChoice) {
  lay_class("");
  type_record(backend_.wait(1), "ali", "veli", "123", "50", "", "100");
  run(gb::sorkayit);
  EXPECT_TRUE(shows("add-choice")) << "and the contact line, vertical";
  EXPECT_EQ(class_bytes(), "") << "nothing is stored before the choice";
}

TEST_F(AddRecord, EscOnTheChoiceLeavesTheFileAsItWas) {
  lay_class(kOne + "tail");
  type_record(backend_.wait(1), "ali", "veli", "123", "50", "60", "70");
  backend_.key(27);
  run(gb::sorkayit);
  EXPECT_EQ(class_bytes(), kOne + "tail");
  EXPECT_TRUE(student_entry_current());
}

TEST_F(AddRecord, SpaceTwiceThenEnterStoresThreeRecordsInEntryOrder) {
  lay_class("");
  type_record(backend_.wait(1), "a", "b", "1", "1", "2", "3");
  backend_.key(' ');
  type_record(backend_, "c", "d", "2", "4", "5", "6");
  backend_.key(' ');
  type_record(backend_, "e", "f", "3", "7", "8", "9");
  backend_.key('\r');
  run(gb::sorkayit);
  EXPECT_EQ(class_bytes(), record("A", "B", "1", 1, 2, 3) + record("C", "D", "2", 4, 5, 6) +
                               record("E", "F", "3", 7, 8, 9));
  EXPECT_TRUE(student_entry_current());
}

// Keys other than Space, Enter and Esc do nothing on the choice; an arrow's
// scan code (M, K, H, P) neither.
TEST_F(AddRecord, OtherKeysOnTheChoiceAreIgnored) {
  lay_class("");
  type_record(backend_.wait(1), "a", "b", "1", "1", "2", "3");
  backend_.keys("x5MK").ext(dos::kRight).ext(dos::kF1).key('\r');
  run(gb::sorkayit);
  EXPECT_EQ(class_bytes(), record("A", "B", "1", 1, 2, 3));
}

// A grade above 100 clears its box and is asked again without a word; an
// empty name or number is asked again.
TEST_F(AddRecord, AGradeAbove100AndAnEmptyTextAreAskedAgain) {
  lay_class("");
  backend_.wait(1).keys("\ra\r\rb\r\r1\r50\r101\r");
  run(gb::sorkayit);
  EXPECT_TRUE(shows("add-after-101")) << "the box of Vize 2 cleared, the others kept";

  backend_.keys("100\r7\r\r");
  run(gb::sorkayit);
  // The second run starts afresh; the first never stored anything.
  EXPECT_EQ(class_bytes(), "");
}

TEST_F(AddRecord, TheRepeatedGradeIsStoredOnceAccepted) {
  lay_class("");
  backend_.wait(1).keys("a\rb\r1\r50\r101\r999\r100\r7\r\r");
  run(gb::sorkayit);
  EXPECT_EQ(class_bytes(), record("A", "B", "1", 50, 100, 7));
}

TEST_F(AddRecord, WithoutAnActiveClassTheOpenFailureBoxAndNoForm) {
  gb::dnr[0] = 0;
  backend_.wait(1);
  run(gb::sorkayit);
  EXPECT_TRUE(shows("add-no-active-class")) << "the open failure box, no form";
}

// A record the file cannot take: the box says so, the file keeps its bytes
// and the main menu loop follows the box with every file closed.
TEST_F(AddRecord, ARecordThatCannotBeWrittenIsReportedAndNotKeptInPart) {
  struct Case {
    const char* what;
    bool full_disk;
  };
  for (const Case c : {Case{"full disk", true}, Case{"read-only file", false}}) {
    SCOPED_TRACE(c.what);
    restart();
    lay_class(kOne + kOne);
    type_record(backend_.wait(1), "ali", "veli", "123", "50", "60", "70");
    backend_.wait(1).key('\r');
    if (!c.full_disk) read_only_after(0);  // once the form is on the screen
    {
      const FullDisk full(c.full_disk ? 68 : RLIM_INFINITY);
      ASSERT_TRUE(full.set());
      run(gb::sorkayit);
    }
    EXPECT_TRUE(shows("write-failure-box-alone"));
    EXPECT_EQ(class_bytes(), kOne + kOne);

    restart();
    lay_class(kOne);
    type_record(backend_.wait(1), "ali", "veli", "123", "50", "60", "70");
    backend_.wait(1).key('\r').wait(1).key('x');
    {
      const FullDisk full(34);
      run(gb::sorkayit);
    }
    EXPECT_EQ(class_bytes(), kOne);
    EXPECT_FALSE(gb::ls.is_open());
    EXPECT_EQ(count({80, 80, 550, 180}, 15), 0) << "the box is gone";
  }
}

}  // namespace
}  // namespace gbtest
