// The edit screens: the edit version of the record form, the two columns,
// the field re-entry with its grade rule, storing in place and the question.
#include <gtest/gtest.h>

#include <string>

#include "gradebook/records/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/records/records_fixture.h"

namespace gbtest {
namespace {

using EditRecord = RecordsTest;

const Bytes kAli = record("ALI", "VELI", "100", 10, 20, 30);
const Bytes kAyse = record("AYSE", "KARA", "300", 70, 80, 90);
const Bytes kCan = record("CAN", "UZUN", "500", 5, 6, 7);

// The form filled with a student number and the key after it.
void find_number(platform::TestBackend& b, const char* no) {
  // Two Enters leave both name fields empty, so the number alone picks the record: 300 finds
  // kAyse. The x is used up before the columns or the notice appear, so a test's next key goes to
  // those.
  b.wait(1).keys("\r\r").keys(no).key('\r').key('x');
}

TEST_F(EditRecord, TheTwoColumnsShowTheRecordAndTheKeyBar) {
  lay_class(kAli + kAyse);
  find_number(backend_, "300");
  run(gb::onceduzelt);
  // ESKI in yellow, YENI in white, the key bar below.
  EXPECT_TRUE(shows("edit-columns"));
}

TEST_F(EditRecord, TheEditFormHasItsOwnTitleAndNotices) {
  lay_class(kAli);
  backend_.wait(1).keys("\r\r\r");
  run(gb::onceduzelt);
  EXPECT_TRUE(shows("edit-notes"));

  restart();
  lay_class(kAli);
  backend_.wait(1).keys("\r\r\rx");
  run(gb::onceduzelt);
  EXPECT_TRUE(shows("edit-empty-notice"));

  restart();
  lay_class(kAli);
  find_number(backend_, "999");
  run(gb::onceduzelt);
  EXPECT_TRUE(shows("edit-not-found"));
}

// A grade typed again: digits 0-100 kept as typed, anything else 0.
TEST_F(EditRecord, AGradeTypedAgainFollowsTheEditRule) {
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  };
  // Each case runs twice: the first run stops with the field just typed, to see the text in the
  // box, and the second adds Space to see the stored bytes. 007 tells the two apart: it is shown
  // as 007 and stored as 7.
  for (const Case c : {Case{"100", 100, "100"}, Case{"101", 0, "0"}, Case{"", 0, "0"},
                       Case{"007", 7, "007"}, Case{"0", 0, "0"}}) {
    SCOPED_TRACE(c.typed);
    restart();
    lay_class(kAli + kAyse + kCan);
    find_number(backend_, "300");
    backend_.key('4').keys(c.typed).key('\r');
    run(gb::onceduzelt);
    EXPECT_TRUE(text_at(410, 285, c.shown, 15, 0));
    // A digit is 8 pixels wide and these grades show at most three, so the text fits between x 410
    // and 434. Equal counts of white pixels in the whole box and in that strip mean that nothing
    // white is left around the text.
    EXPECT_EQ(count({404, 269, 466, 296}, 15), count({410, 285, 410 + 8 * 3, 292}, 15))
        << "nothing else in the box";

    restart();
    lay_class(kAli + kAyse + kCan);
    find_number(backend_, "300");
    backend_.key('4').keys(c.typed).key('\r').key(' ');
    run(gb::onceduzelt);
    EXPECT_EQ(class_bytes(), kAli + record("AYSE", "KARA", "300", c.stored, 80, 90) + kCan);
  }
}

TEST_F(EditRecord, SpaceStoresEveryChangeInPlace) {
  struct Case {
    const char* what;
    const char* keys;
    Bytes stored;  // record 1 afterwards
  };
  // Digits 1 to 6 pick a field: first name, surname, number, then the three grades; the text up to
  // Enter is its new value. So 5101 is field 5 with 101 typed, which the grade rule turns into 0,
  // and 3100 is field 3 with 100, the number kAli already has.
  const Case cases[] = {
      {"no change", "", kAyse},
      {"every field", "1zeki\r2demir\r3777\r4100\r5\r6007\r",
       record("ZEKI", "DEMIR", "777", 100, 0, 7)},
      {"an empty first name", "1\r", record("", "KARA", "300", 70, 80, 90)},
      {"the same field twice keeps the second", "2ab\r2cd\r",
       record("AYSE", "CD", "300", 70, 80, 90)},
      {"a grade above 100 stores 0", "5101\r", record("AYSE", "KARA", "300", 70, 0, 90)},
      {"the number of another record is stored as typed", "3100\r",
       record("AYSE", "KARA", "100", 70, 80, 90)},
      {"other keys do nothing", "7x0M", kAyse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    lay_class(kAli + kAyse + kCan + "tail");
    find_number(backend_, "300");
    backend_.keys(c.keys).key(' ');
    run(gb::onceduzelt);
    EXPECT_EQ(class_bytes(), kAli + c.stored + kCan + "tail");
    EXPECT_FALSE(gb::ls.is_open()) << "Space closes the class file";
    EXPECT_TRUE(text_at(150, 150, "Duzeltilecek Baska Kayit Var mi ? [e/h]", 1, 14));
  }
  EXPECT_TRUE(shows("edit-question"));
}

TEST_F(EditRecord, EscLeavesTheFileAsItWasAfterChanges) {
  for (const char* esc_in : {"loop", "field"}) {
    SCOPED_TRACE(esc_in);
    restart();
    lay_class(kAli + kAyse);
    find_number(backend_, "300");
    // Both runs retype the first name and open field 4. One ends the grade with 5 and Enter, then
    // presses Esc at the key bar; the other presses Esc with 9 typed and the field still open.
    backend_.keys("1zeki\r4").keys(std::string(esc_in) == "loop" ? "5\r\x1b" : "9\x1b");
    run(gb::onceduzelt);
    EXPECT_EQ(class_bytes(), kAli + kAyse);
    // The menu entry is checked for the Esc at the key bar alone; in the field case the first
    // operand is already true.
    EXPECT_TRUE(esc_in == std::string("field") || student_entry_current());
    EXPECT_FALSE(gb::ls.is_open());
  }
}

// The question: e starts the form again, h ends; other keys are ignored.
TEST_F(EditRecord, TheQuestionLeadsToAnotherEditOrTheMenu) {
  lay_class(kAli + kAyse);
  find_number(backend_, "100");
  backend_.keys("41\r ").keys("xq5\r");
  run(gb::onceduzelt);
  EXPECT_TRUE(text_at(150, 150, "Duzeltilecek Baska Kayit Var mi ? [e/h]", 1, 14));
  EXPECT_FALSE(student_entry_current());

  restart();
  lay_class(kAli + kAyse);
  find_number(backend_, "100");
  backend_.keys("41\r ").keys("xq5\r").key('E');
  find_number(backend_, "300");
  backend_.keys("655\r ").key('H');
  run(gb::onceduzelt);
  EXPECT_EQ(class_bytes(),
            record("ALI", "VELI", "100", 1, 20, 30) + record("AYSE", "KARA", "300", 70, 80, 55));
  EXPECT_TRUE(student_entry_current());
  EXPECT_EQ(count({100, 100, 500, 200}, 14), 0) << "the work area is cleared";
}

// A class file as the old program left it: the edit changes only the fields
// typed again; the others keep every byte.
TEST_F(EditRecord, InAnOldFileOnlyTheRetypedBytesChange) {
  const Bytes veli = old_veli();
  const Bytes ali = old_ali();
  lay_class(veli + ali + "xy", "NAME.DAT");
  find_number(backend_, "123");
  backend_.keys("2uz\r5\r ");
  run(gb::onceduzelt);
  // The new surname is zero filled over all 10 bytes, so the old MAZ goes, while CAN and 567
  // behind the untouched name and number stay. The number is split into two literals because \0567
  // would be read as the octal escape \056 and a 7.
  const Bytes edited = old_record(Bytes("VELI\0CAN\0\0", 10), Bytes("UZ\0\0\0\0\0\0\0\0", 10),
                                  Bytes("123\0"
                                        "567",
                                        8),
                                  10, 0, 100);
  EXPECT_EQ(class_bytes(), edited + ali + "xy");

  restart();
  lay_class(veli + ali, "NAME.DAT");
  find_number(backend_, "9");
  // Retyping the same text must leave the field's bytes alone: a fresh ALI followed by zeros would
  // wipe the stale ET in old_ali().
  backend_.keys("1ali\r ");  // typed again as it was
  run(gb::onceduzelt);
  EXPECT_EQ(class_bytes(), veli + ali);
}

TEST_F(EditRecord, ARecordThatCannotBeWrittenIsReportedAndTheFileStays) {
  lay_class(kAli + kAyse + kCan);
  find_number(backend_, "300");
  backend_.keys("1zeki\r ");
  {
    // A record takes 34 bytes, so record 1 starts at offset 34, just where the limit lies.
    const FullDisk full(34);  // no write reaches record 1
    ASSERT_TRUE(full.set());
    run(gb::onceduzelt);
  }
  EXPECT_TRUE(shows("write-failure-box-alone"));
  EXPECT_EQ(class_bytes(), kAli + kAyse + kCan);
}

TEST_F(EditRecord, WithoutAnActiveClassTheOpenFailureBox) {
  backend_.wait(1);
  run(gb::onceduzelt);
  EXPECT_TRUE(open_failure_shown());
}

}  // namespace
}  // namespace gbtest
