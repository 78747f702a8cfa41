// The delete screens: the record form and its matching rule, the record
// display, the confirmation and the class file rewritten without the record.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "gradebook/records/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/files/dosfs.h"
#include "tests/gradebook/records/records_fixture.h"

namespace gbtest {
namespace {

using DeleteRecord = RecordsTest;

const Bytes kAli = record("ALI", "VELI", "100", 10, 20, 30);
const Bytes kAliKaya = record("ALI", "KAYA", "200", 40, 50, 60);
const Bytes kAyse = record("AYSE", "VELI", "300", 70, 80, 90);
const Bytes kAliVeli2 = record("ALI", "VELI", "400", 1, 2, 3);

// The three form fields typed, the key after them, then the confirmation.
void type_form(platform::TestBackend& b, const char* ad, const char* soyad, const char* no) {
  b.wait(1).keys(ad).key('\r').keys(soyad).key('\r').keys(no).key('\r').key('x');
}

// Which record the form offers, seen in what Enter removes.
TEST_F(DeleteRecord, TheFirstRecordAgreeingWithEveryFilledInFieldGoes) {
  struct Case {
    const char* what;
    const char *ad, *soyad, *no;
    Bytes after;
  };
  const Bytes four = kAli + kAliKaya + kAyse + kAliVeli2;
  const Case cases[] = {
      {"first name only, the first of three", "ALI", "", "", kAliKaya + kAyse + kAliVeli2},
      {"surname only", "", "VELI", "", kAliKaya + kAyse + kAliVeli2},
      {"number only, whatever the names", "", "", "300", kAli + kAliKaya + kAliVeli2},
      {"first name and surname pass over another surname", "ALI", "KAYA", "",
       kAli + kAyse + kAliVeli2},
      {"small letters agree with capitals", "ayse", "veli", "", kAli + kAliKaya + kAliVeli2},
      {"all three", "ali", "veli", "400", kAli + kAliKaya + kAyse},
      {"the last record", "", "", "400", kAli + kAliKaya + kAyse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    lay_class(four);
    type_form(backend_, c.ad, c.soyad, c.no);
    backend_.key('\r');
    run(gb::once);
    EXPECT_EQ(class_bytes(), c.after);
    EXPECT_TRUE(student_entry_current());
    EXPECT_FALSE(gb::ls.is_open());
  }
}

// A field is compared whole: a key that only begins a name, or a number
// with a leading zero, finds nothing.
TEST_F(DeleteRecord, NoAgreeingRecordShowsTheNotFoundNotice) {
  struct Case {
    const char *ad, *soyad, *no;
  };
  for (const Case c : {Case{"AL", "", ""}, Case{"ALI", "VELI", "200"}, Case{"", "", "0100"},
                       Case{"AYSE", "KAYA", ""}}) {
    SCOPED_TRACE(std::string(c.ad) + "/" + c.soyad + "/" + c.no);
    restart();
    lay_class(kAli + kAliKaya + kAyse);
    type_form(backend_, c.ad, c.soyad, c.no);
    run(gb::once);
    EXPECT_TRUE(text_at(120, 150, "Silinecek Kayit Kaynak Dosyada Mevcut Degil", 15, 4));
    EXPECT_EQ(class_bytes(), kAli + kAliKaya + kAyse);
  }
  EXPECT_TRUE(shows("delete-not-found")) << "the notice over the form";
}

TEST_F(DeleteRecord, NotFoundAndEmptyFormEndInTheMainLoopWithTheFileUntouched) {
  lay_class(kAli + "tail");
  type_form(backend_, "ZEKI", "", "");
  backend_.wait(1).key(' ');
  run(gb::once);
  EXPECT_EQ(class_bytes(), kAli + "tail");
  EXPECT_TRUE(student_entry_current());
  EXPECT_FALSE(gb::ls.is_open());
  EXPECT_EQ(count({100, 100, 500, 200}, 4), 0) << "the notice is cleared away";
}

// Enter in all three fields: the three notes in yellow, and after a key
// the red notice over the form.
TEST_F(DeleteRecord, AnEmptyFormShowsTheNotesAndTheNotice) {
  lay_class(kAli);
  backend_.wait(1).keys("\r\r\r");
  run(gb::once);
  EXPECT_TRUE(shows("delete-notes"));

  restart();
  lay_class(kAli);
  backend_.wait(1).keys("\r\r\rx");
  run(gb::once);
  EXPECT_TRUE(shows("delete-empty-notice")) << "the form stays underneath";
  EXPECT_EQ(class_bytes(), kAli);
}

TEST_F(DeleteRecord, TheDisplayShowsTheRecordAndItsKeys) {
  lay_class(kAli + kAyse);
  type_form(backend_, "", "", "300");
  run(gb::once);
  EXPECT_TRUE(shows("delete-display")) << "the record, its keys, the contact line below";
}

// At the first change to the data folder (the temporary file of the
// rewrite) the big yellow "x" already stands over the record on show.
TEST_F(DeleteRecord, TheDeletionMarkIsDrawnBeforeTheFileIsRewritten) {
  static int changes = 0, mark_pixels = 0;
  changes = 0;
  mark_pixels = 0;
  dos::on_change([] {
    if (changes++ == 0) mark_pixels = count({200, 200, 340, 330}, 14);
  });
  lay_class(kAli + kAyse);
  type_form(backend_, "AYSE", "", "");
  backend_.key('\r');
  run(gb::once);
  dos::on_change(nullptr);
  EXPECT_GT(changes, 0);
  EXPECT_GT(mark_pixels, 100) << "the \"x\" in the triplex font at (200,200)";
  EXPECT_EQ(count({200, 200, 340, 330}, 14), 0) << "the work area is cleared afterwards";
  EXPECT_EQ(class_bytes(), kAli);
}

TEST_F(DeleteRecord, EscAndOtherKeysOnTheDisplayLeaveTheFileByteForByte) {
  const Bytes file = kAli + kAyse + "partial";
  lay_class(file);
  type_form(backend_, "AYSE", "", "");
  backend_.keys("xM5").ext(dos::kDown).key(27);
  run(gb::once);
  EXPECT_EQ(class_bytes(), file);
  EXPECT_TRUE(student_entry_current());
  EXPECT_FALSE(gb::ls.is_open());
  EXPECT_FALSE(gb::dr.is_open());
}

TEST_F(DeleteRecord, DeletingTheOnlyRecordLeavesAnEmptyFile) {
  lay_class(kAli);
  type_form(backend_, "ALI", "", "");
  backend_.key('\r');
  run(gb::once);
  EXPECT_EQ(class_bytes(), "");
  EXPECT_FALSE(std::filesystem::exists(drive_ / "zermin" / "degisim.dat"));
}

// Space deletes and starts the form again on the rewritten file: the same
// input now offers the second record that agrees.
TEST_F(DeleteRecord, SpaceDeletesAndTheSameInputThenOffersTheNextAgreeingRecord) {
  lay_class(kAli + kAyse + kAliVeli2);
  type_form(backend_, "ALI", "VELI", "");
  backend_.key(' ');
  type_form(backend_, "ALI", "VELI", "");
  run(gb::once);
  EXPECT_EQ(class_bytes(), kAyse + kAliVeli2);
  EXPECT_TRUE(shows("delete-second-offered")) << "the second ALI VELI is offered";
  type_form(backend_, "ALI", "VELI", "");
  backend_.key('\r');
  run(gb::once);
  EXPECT_EQ(class_bytes(), kAyse);
}

TEST_F(DeleteRecord, ALeftoverTemporaryFileAddsNothing) {
  lay_class(kAli + kAyse);
  std::ofstream(drive_ / "zermin" / "degisim.dat", std::ios::binary) << kAliKaya << kAliKaya;
  type_form(backend_, "ALI", "", "");
  backend_.key('\r');
  run(gb::once);
  EXPECT_EQ(class_bytes(), kAyse);
}

// The copy cannot be written (a full disk): the box says so, the class
// file stays whole and no temporary file is left.
TEST_F(DeleteRecord, ARewriteThatCannotBeWrittenIsReportedAndTheFileStays) {
  const Bytes file = kAli + kAliKaya + kAyse + kAliVeli2;
  lay_class(file);
  type_form(backend_, "", "", "100");
  backend_.key('\r');
  {
    const FullDisk full(68);  // two of the three records kept
    ASSERT_TRUE(full.set());
    run(gb::once);
  }
  EXPECT_TRUE(shows("write-failure-box-alone"));
  EXPECT_EQ(class_bytes(), file);
  EXPECT_FALSE(std::filesystem::exists(drive_ / "zermin" / "degisim.dat"));

  restart();  // the box's key: the main loop, every file closed
  lay_class(file);
  type_form(backend_, "", "", "100");
  backend_.key('\r').wait(1).key('x');
  {
    const FullDisk full(68);
    run(gb::once);
  }
  EXPECT_EQ(class_bytes(), file);
  EXPECT_EQ(count({80, 80, 550, 180}, 15), 0) << "the box is gone";
  EXPECT_FALSE(gb::ls.is_open());
  EXPECT_FALSE(gb::dr.is_open());
}

// A class file as the old program left it: a capital name and stale bytes
// after the terminators. The records that stay keep every byte.
TEST_F(DeleteRecord, RecordsThatStayKeepTheirBytesInAnOldFile) {
  const Bytes veli = old_veli();
  const Bytes ali = old_ali();
  lay_class(veli + ali + veli, "NAME.DAT");
  type_form(backend_, "ALI", "", "");
  backend_.key('\r');
  run(gb::once);
  EXPECT_EQ(class_bytes(), veli + veli);
}

TEST_F(DeleteRecord, WithoutAnActiveClassTheOpenFailureBox) {
  backend_.wait(1);
  run(gb::once);
  EXPECT_TRUE(open_failure_shown());
}

}  // namespace
}  // namespace gbtest
