#include "gradebook/store/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gradebook/store/state.h"
#include "tests/gradebook/store/store_fixture.h"
#include "tests/support/full_disk.h"

namespace store_test {
namespace {

namespace fs = std::filesystem;

void expect_student(int i) {
  const gb::ogr want = student(i);
  EXPECT_STREQ(gb::ogrenci.ad, want.ad);
  EXPECT_STREQ(gb::ogrenci.soyad, want.soyad);
  EXPECT_STREQ(gb::ogrenci.ogrno, want.ogrno);
  EXPECT_EQ(gb::ogrenci.nnot1, want.nnot1);
  EXPECT_EQ(gb::ogrenci.nnot2, want.nnot2);
  EXPECT_EQ(gb::ogrenci.nnot3, want.nnot3);
}

using testsupport::FullDisk;

using Counting = StoreTest;

TEST_F(Counting, CountsWholeRecordsOnly) {
  struct Case {
    std::size_t bytes, size;
    std::int32_t count;
  };
  for (const Case c : {Case{0, 34, 0}, Case{33, 34, 0}, Case{35, 34, 1}, Case{68, 34, 2},
                       Case{17, 18, 0}, Case{37, 18, 2}}) {
    put("x.dat", Bytes(c.bytes, 'x'));
    dos::Stream s = dos::fopen("c:\\zermin\\x.dat", "r+");
    EXPECT_EQ(gb::count(s, c.size), c.count) << c.bytes << " bytes";
  }
  EXPECT_EQ(gb::count(dos::Stream{}, 34), 0);
}

// Counts are 32-bit; the screens' 16-bit ks stops at 32767 instead of
// wrapping to a negative count.
TEST_F(Counting, CountsBeyondSixteenBitsSaturateOnlyForTheScreens) {
  put("big.dat", "");
  fs::resize_file(host("big.dat"), 34 * 40000 + 5);  // sparse: costs no disk
  dos::Stream s = dos::fopen("c:\\zermin\\big.dat", "r+");
  EXPECT_EQ(gb::count(s, 34), 40000);
  EXPECT_EQ(gb::count16(s, 34), 32767);
  put("small.dat", class_file(3));
  s = dos::fopen("c:\\zermin\\small.dat", "r+");
  EXPECT_EQ(gb::count16(s, 34), 3);
}

using ActiveClass = StoreTest;

TEST_F(ActiveClass, OpensOnlyAnExistingActiveClassFile) {
  EXPECT_FALSE(gb::open_active_class());  // none chosen yet
  activate("MISSING.dat");
  EXPECT_FALSE(gb::open_active_class());
  put("SINIF.dat", class_file(2));
  activate("sinif.DAT");
  ASSERT_TRUE(gb::open_active_class());
  EXPECT_EQ(gb::count(gb::ls, 34), 2);
}

using Records = StoreTest;

TEST_F(Records, ReadsRecordIIntoTheCurrentStudent) {
  put("S.dat", class_file(3) + "tail");
  dos::Stream s = dos::fopen("c:\\zermin\\S.dat", "r+");
  ASSERT_TRUE(gb::read_record(s, 2));
  expect_student(2);
  ASSERT_TRUE(gb::read_record(s, 0));
  expect_student(0);
  EXPECT_FALSE(gb::read_record(s, 3));  // only the partial "tail" is there
  EXPECT_FALSE(gb::read_record(s, -1));
}

TEST_F(Records, AppendsAtTheEndAndCreatesTheFile) {
  for (int i = 0; i < 3; ++i) {
    gb::ogrenci = student(i);
    ASSERT_TRUE(gb::append_record("c:\\zermin\\NEW.dat"));
  }
  EXPECT_EQ(get("NEW.dat"), class_file(3));
  EXPECT_FALSE(gb::append_record("c:\\zermin\\BAD NAME.dat"));
}

TEST_F(Records, AppendsThroughAnOpenAppendStream) {
  put("S.dat", class_file(1));
  gb::ls = dos::fopen("c:\\zermin\\S.dat", "a+");
  gb::ogrenci = student(1);
  ASSERT_TRUE(gb::ls.seek(0) == 0 && gb::write_record(gb::ls));
  gb::ls.close();
  EXPECT_EQ(get("S.dat"), class_file(2));
}

TEST_F(Records, OverwritesOneRecordInPlace) {
  put("S.dat", class_file(3));
  gb::ls = dos::fopen("c:\\zermin\\S.dat", "r+");
  gb::ogrenci = student(77);
  ASSERT_TRUE(gb::overwrite_record(gb::ls, 1));
  gb::ls.close();
  EXPECT_EQ(get("S.dat"), bytes_of(student(0)) + bytes_of(student(77)) + bytes_of(student(2)));
}

// A disk that fills up in the middle of a record: the record is not kept in
// part, the file keeps its bytes and length, and the next record written
// once there is room lands at a record boundary, over a partial record an
// old write may have left at the end.
TEST_F(Records, AWriteTheDiskCannotTakeWholeLeavesTheFileAsItWas) {
  const Bytes three = class_file(3), tail = "0123456789abcdef";
  const Bytes two_weights = bytes_of(weights("A.dat", 10)) + bytes_of(weights("B.dat", 20));
  struct Case {
    const char* what;
    const char* file;
    Bytes before;
    rlim_t limit;
    bool (*write)();
    Bytes after;  // once the limit is gone
  };
  const Case cases[] = {
      {"append of a student", "S.dat", three, 102 + 16,
       [] { return gb::append_record("c:\\zermin\\S.dat"); }, three + bytes_of(student(7))},
      {"append of weights", "yuzde1.dat", two_weights, 36 + 10, [] { return gb::append_weights(); },
       two_weights + bytes_of(weights("C.dat", 30))},
      {"append of a student after a partial record", "S.dat", three + tail, 102 + 16 + 8,
       [] { return gb::append_record("c:\\zermin\\S.dat"); }, three + bytes_of(student(7))},
      {"append of weights after a partial record", "yuzde1.dat", two_weights + tail.substr(0, 10),
       36 + 12, [] { return gb::append_weights(); }, two_weights + bytes_of(weights("C.dat", 30))},
      {"overwrite over a partial record at the end", "S.dat", three + tail, 102 + 16 + 8,
       [] {
         dos::Stream s = dos::fopen("c:\\zermin\\S.dat", "r+");
         return gb::overwrite_record(s, 3);
       },
       three + bytes_of(student(7))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.file, c.before);
    gb::ogrenci = student(7);
    gb::onem = weights("C.dat", 30);
    {
      const FullDisk full(c.limit);
      ASSERT_TRUE(full.set());
      EXPECT_FALSE(c.write());
    }
    EXPECT_EQ(get(c.file), c.before);
    EXPECT_TRUE(c.write());
    EXPECT_EQ(get(c.file), c.after);
  }
}

// Rewriting a record inside the file needs no room, so a full disk does not
// stop it.
TEST_F(Records, OverwritingInsideTheFileNeedsNoRoom) {
  put("S.dat", class_file(3));
  gb::ls = dos::fopen("c:\\zermin\\S.dat", "r+");
  gb::ogrenci = student(50);
  {
    const FullDisk full(102);
    ASSERT_TRUE(full.set());
    EXPECT_TRUE(gb::overwrite_record(gb::ls, 2));
  }
  gb::ls.close();
  EXPECT_EQ(get("S.dat"), class_file(2) + bytes_of(student(50)));
}

using Weights = StoreTest;

TEST_F(Weights, NoWeightsFileFindsNothingAndTheFirstAppendCreatesIt) {
  EXPECT_EQ(gb::find_weights("A.dat"), -1);
  EXPECT_FALSE(fs::exists(host("yuzde1.dat")));
  EXPECT_FALSE(gb::dy);
  gb::onem = weights("A.dat", 50);
  ASSERT_TRUE(gb::append_weights());
  EXPECT_EQ(get("yuzde1.dat"), bytes_of(weights("A.dat", 50)));
  EXPECT_EQ(gb::find_weights("A.dat"), 0);
}

TEST_F(Weights, FindsTheFirstRecordNamingTheClass) {
  put("YUZDE1.DAT", bytes_of(weights("B.dat", 10)) + bytes_of(weights("ABCDEFGH.dat", 20)) +
                        bytes_of(weights("abc.DAT", 30)) + bytes_of(weights("ABC.dat", 40)) +
                        bytes_of(weights("\x87"
                                         "ay.dat",
                                         50)));
  struct Case {
    const char* name;
    std::int32_t found;
    std::int16_t yuz1;
  };
  const Case cases[] = {
      {"ABCDEFGH.dat", 1, 20},  // 12 bytes, no terminator in the file
      {"abcdefgh.DAT", 1, 20},  // A-Z without regard to case
      {"ABC.dat", 2, 30},       // the first of two wins
      {"b.dat", 0, 10},
      {"\x87"
       "AY.DAT",
       4, 50},  // ç exact, the rest folded
      {"\x80"
       "ay.dat",
       -1, 0},                   // Ç is another byte
      {"ABCDEFGH.dat1", -1, 0},  // longer than the field
      {"ABCDEFGH.da", -1, 0},
      {"AB.dat", -1, 0},
      {"", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gb::find_weights(c.name), c.found);
    if (c.found >= 0) {
      EXPECT_EQ(gb::onem.yuz1, c.yuz1);
    }
    EXPECT_FALSE(gb::dy);  // closed again
  }
}

// The new record takes the place of the first old one naming the class, in
// one rewrite: it comes last, every other record stays as it was.
TEST_F(Weights, ReplacesOnlyTheFirstRecordNamingTheClass) {
  const Bytes a = bytes_of(weights("A.dat", 10)), b1 = bytes_of(weights("B.dat", 20)),
              b2 = bytes_of(weights("b.DAT", 30)), c = bytes_of(weights("C.dat", 40));
  const gb::dyuz new_b = weights("B.dat", 99);
  put("yuzde1.dat", a + b1 + c + b2);
  gb::onem = new_b;
  EXPECT_TRUE(gb::replace_weights("b.dat"));
  EXPECT_EQ(get("yuzde1.dat"), a + c + b2 + bytes_of(new_b));
  EXPECT_EQ(bytes_of(gb::onem), bytes_of(new_b));
  EXPECT_FALSE(fs::exists(host("yuzde2.dat")));
  EXPECT_FALSE(gb::dy || gb::dr);

  // No record of the class, or no weights file: the new one is appended.
  const gb::dyuz d = weights("D.dat", 7);
  gb::onem = d;
  EXPECT_TRUE(gb::replace_weights("D.dat"));
  EXPECT_EQ(get("yuzde1.dat"), a + c + b2 + bytes_of(new_b) + bytes_of(d));
  EXPECT_FALSE(gb::dy);
  fs::remove(host("yuzde1.dat"));
  gb::onem = d;
  EXPECT_TRUE(gb::replace_weights("D.dat"));
  EXPECT_EQ(get("yuzde1.dat"), bytes_of(d));
}

// A disk that cannot take the copy: neither the removal nor the new record.
TEST_F(Weights, AReplaceThatCannotBeWrittenLeavesTheOldRecord) {
  const Bytes file = bytes_of(weights("A.dat", 10)) + bytes_of(weights("B.dat", 20));
  put("yuzde1.dat", file);
  gb::onem = weights("A.dat", 99);
  bool stored = true;
  {
    const FullDisk full(18 + 5);  // the copy needs 36 bytes
    ASSERT_TRUE(full.set());
    stored = gb::replace_weights("A.dat");
  }
  EXPECT_FALSE(stored);
  EXPECT_EQ(get("yuzde1.dat"), file);
  EXPECT_FALSE(fs::exists(host("yuzde2.dat")));
  EXPECT_FALSE(gb::dy || gb::dr);
}

using Rewrite = StoreTest;

// Removing record k of n leaves the others in order; ogrenci holds the last
// one copied.
TEST_F(Rewrite, RemovesOneRecordKeepingTheOrder) {
  struct Case {
    int n, k, last_copied;
  };
  for (const Case c : {Case{3, 0, 2}, Case{3, 1, 2}, Case{3, 2, 1}, Case{1, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << "remove " << c.k << " of " << c.n);
    put("SINIF.dat", class_file(c.n));
    activate("SINIF.dat");
    gb::ogrenci = student(999);
    ASSERT_TRUE(gb::open_active_class());
    ASSERT_TRUE(gb::remove_record(c.k));
    EXPECT_TRUE(fs::exists(host("SINIF.dat")));
    EXPECT_EQ(get("SINIF.dat"), class_file(c.n, c.k));
    expect_student(c.last_copied < 0 ? 999 : c.last_copied);
    EXPECT_FALSE(gb::ls || gb::dr);
    EXPECT_FALSE(fs::exists(host("degisim.dat")));
  }
}

TEST_F(Rewrite, KeepsTheHostSpellingOfTheClassFile) {
  put("SINIF.DAT", class_file(2));
  activate("sinif.dat");
  ASSERT_TRUE(gb::open_active_class());
  ASSERT_TRUE(gb::remove_record(0));
  EXPECT_EQ(get("SINIF.DAT"), class_file(2, 0));
  EXPECT_FALSE(fs::exists(host("sinif.dat")));
}

TEST_F(Rewrite, ALeftoverTemporaryFileAddsNothing) {
  put("degisim.dat", class_file(5));  // from a run that was cut short
  put("SINIF.dat", class_file(3));
  activate("SINIF.dat");
  ASSERT_TRUE(gb::open_active_class());
  ASSERT_TRUE(gb::remove_record(1));
  EXPECT_EQ(get("SINIF.dat"), class_file(3, 1));
  EXPECT_FALSE(fs::exists(host("degisim.dat")));
}

TEST_F(Rewrite, EveryLeftoverSpellingOfTheTemporaryFileGoes) {
  for (const char* name : {"degisim.dat", "DEGISIM.DAT", "Degisim.dat"}) put(name, "left");
  for (const char* name : {"yuzde2.dat", "YUZDE2.DAT"}) put(name, "over");
  put("SINIF.dat", class_file(3));
  activate("SINIF.dat");
  ASSERT_TRUE(gb::open_active_class());
  ASSERT_TRUE(gb::remove_record(0));
  EXPECT_EQ(get("SINIF.dat"), class_file(3, 0));

  const Bytes a = bytes_of(weights("A.dat", 10)), b = bytes_of(weights("B.dat", 20));
  put("yuzde1.dat", a + b);
  gb::onem = weights("A.dat", 99);
  EXPECT_TRUE(gb::replace_weights("A.dat"));
  EXPECT_EQ(get("yuzde1.dat"), b + bytes_of(weights("A.dat", 99)));

  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(data_)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"SINIF.dat", "yuzde1.dat"}));
}

// The records kept by a rewrite are copied as they lie in the file: bytes
// after a terminator ("VELI" typed over "AHMETCAN" leaves "VELI\0CAN") and a
// text that fills its whole field come through unchanged.
TEST_F(Rewrite, KeptRecordsAreCopiedByteForByte) {
  const Bytes typed_over = Bytes("VELI\0CAN\0\0", 10) + Bytes("KAYA\0MAZ\0\0", 10) +
                           Bytes("\x0a\0\x1a\0\x64\0", 6) +
                           Bytes(
                               "123\0"
                               "567",
                               8);
  const Bytes full_fields =
      "ABCDEFGHIJ"
      "KLMNOPQRST" +
      Bytes("\x05\0\x06\0\x07\0", 6) + "12345678";
  const Bytes weights_junk = Bytes("\x1e\0\x1e\0\x28\0", 6) + Bytes("A.dat\0junk\0\x7f", 12);
  const Bytes weights_full = Bytes("\x0a\0\x14\0\x46\0", 6) + "ABCDEFGH.dat";
  ASSERT_EQ(typed_over.size(), 34u);
  ASSERT_EQ(full_fields.size(), 34u);
  ASSERT_EQ(weights_junk.size(), 18u);

  put("SINIF.dat", typed_over + bytes_of(student(1)) + full_fields);
  activate("SINIF.dat");
  ASSERT_TRUE(gb::open_active_class());
  ASSERT_TRUE(gb::remove_record(1));
  EXPECT_EQ(get("SINIF.dat"), typed_over + full_fields);
  EXPECT_STREQ(gb::ogrenci.ad, "ABCDEFGHI");  // the last record copied, as a reader sees it
  EXPECT_EQ(gb::ogrenci.nnot3, 7);

  put("yuzde1.dat", weights_junk + bytes_of(weights("B.dat", 20)) + weights_full);
  gb::onem = weights("B.dat", 99);
  EXPECT_TRUE(gb::replace_weights("B.dat"));
  EXPECT_EQ(get("yuzde1.dat"), weights_junk + weights_full + bytes_of(weights("B.dat", 99)));
}

TEST_F(Rewrite, DropsATrailingPartialRecord) {
  put("SINIF.dat", class_file(3) + "partial");
  activate("SINIF.dat");
  ASSERT_TRUE(gb::open_active_class());
  ASSERT_TRUE(gb::remove_record(2));
  EXPECT_EQ(get("SINIF.dat"), class_file(2));
}

TEST_F(Rewrite, ARecordOutsideTheFileChangesNothing) {
  put("SINIF.dat", class_file(3));
  activate("SINIF.dat");
  for (std::int32_t k : {-1, 3, 100}) {
    ASSERT_TRUE(gb::open_active_class());
    EXPECT_FALSE(gb::remove_record(k)) << k;
    EXPECT_FALSE(gb::ls);
  }
  EXPECT_EQ(get("SINIF.dat"), class_file(3));
}

TEST_F(Rewrite, WhenTheTemporaryFileCannotBeMadeTheOldFileStays) {
  fs::create_directory(host("degisim.dat"));  // in the way, cannot be deleted
  put("SINIF.dat", class_file(3));
  activate("SINIF.dat");
  ASSERT_TRUE(gb::open_active_class());
  EXPECT_FALSE(gb::remove_record(0));
  EXPECT_EQ(get("SINIF.dat"), class_file(3));
  EXPECT_FALSE(gb::ls || gb::dr);
}

// A disk that fills up mid-copy: the copy is dropped, the old file stays.
TEST_F(Rewrite, WhenTheCopyCannotBeWrittenTheOldFileStays) {
  put("SINIF.dat", class_file(100));
  activate("SINIF.dat");
  ASSERT_TRUE(gb::open_active_class());
  bool removed = true;
  {
    const FullDisk full(34 * 50 + 16);  // room for half the copy and part of a record
    ASSERT_TRUE(full.set());
    removed = gb::remove_record(10);
  }
  EXPECT_FALSE(removed);
  EXPECT_EQ(get("SINIF.dat"), class_file(100));
  EXPECT_FALSE(fs::exists(host("degisim.dat")));
  EXPECT_FALSE(gb::ls || gb::dr);
}

// Past 1928 records a 16-bit byte offset would wrap; these positions must
// not.
TEST_F(Rewrite, LargeClassesAreReadAndRewrittenAtTheRightPlaces) {
  put("BUYUK.dat", class_file(2000));
  activate("BUYUK.dat");
  ASSERT_TRUE(gb::open_active_class());
  ASSERT_TRUE(gb::read_record(gb::ls, 1990));
  expect_student(1990);
  gb::ogrenci = student(5000);
  gb::ls = dos::fopen(gb::dnr, "r+");  // the active class opens for reading
  ASSERT_TRUE(gb::overwrite_record(gb::ls, 1999));
  ASSERT_TRUE(gb::remove_record(1950));
  Bytes expected = class_file(1999, 1950) + bytes_of(student(5000));
  EXPECT_EQ(get("BUYUK.dat"), expected);
}

TEST_F(Rewrite, WeightsFileRewriteUsesItsOwnTemporaryFile) {
  Bytes all;
  for (int i = 0; i < 4000; ++i) {  // past the 3641 a 16-bit offset reaches
    char name[13];
    std::snprintf(name, sizeof name, "S%d.dat", i);
    all += bytes_of(weights(name, i % 80));
  }
  put("yuzde1.dat", all);
  put("yuzde2.dat", all);  // a leftover
  gb::onem = weights("S3900.dat", 1);
  EXPECT_TRUE(gb::replace_weights("s3900.DAT"));
  EXPECT_EQ(get("yuzde1.dat"),
            all.substr(0, 18 * 3900) + all.substr(18 * 3901) + bytes_of(weights("S3900.dat", 1)));
  EXPECT_FALSE(fs::exists(host("yuzde2.dat")));
  EXPECT_FALSE(fs::exists(host("degisim.dat")));
}

using State = StoreTest;

TEST_F(State, CloseAllFilesClosesEveryStream) {
  put("a.dat", "a");
  for (dos::Stream* s : {&gb::ls, &gb::dosy, &gb::dy, &gb::dr}) {
    *s = dos::fopen("c:\\zermin\\a.dat", "r+");
    ASSERT_TRUE(*s);
  }
  gb::close_all_files();
  for (dos::Stream* s : {&gb::ls, &gb::dosy, &gb::dy, &gb::dr}) EXPECT_FALSE(*s);
  gb::close_all_files();  // harmless when nothing is open
}

}  // namespace
}  // namespace store_test
