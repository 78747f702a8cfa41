// Drive C as a zip and back: the archive read back whole by the reader here
// (Debian's unzip and Python's zipfile read it in tests/e2e/tasks.sh), and a
// restore that takes files as the web page's import takes them.
#include "gradebook/desktop/backup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "gradebook/desktop/tasks.h"
#include "gradebook/desktop/zip.h"
#include "tests/gradebook/store/store_fixture.h"

namespace {

using gb::desktop::ZipEntry;
using store_test::bytes_of;
using store_test::class_file;
using store_test::weights;

// The conversion to an unsigned byte keeps the bit pattern, so the \xc3 of a UTF-8 name stays 0xC3
// even where char is signed.
std::vector<std::uint8_t> u8(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Zip, EveryEntryComesBackWithItsNameAndBytes) {
  // The first name is split into two literals because a hex escape takes in every hex digit after
  // it, and the E of E.DAT is one. The entries cover a non-ASCII name, a file without bytes and
  // data too short to gain from deflating.
  const std::vector<ZipEntry> entries = {
      {"zermin/T\xc3\xbcRK\xc3\xa7"
       "E.DAT",
       u8(std::string(3400, 'a')), 1767225600},
      {"zermin/EMPTY.DAT", {}, 0},
      {"zermin/yuzde1.dat", u8("\x01\x02\x03 not worth deflating"), 1767225600},
  };
  std::string error;
  // The limit of 1 << 20 bytes is far above these entries, so it plays no part in this round trip.
  const auto back = gb::desktop::unzip(gb::desktop::zip(entries), 1 << 20, error);
  ASSERT_TRUE(back) << error;
  // The loop below indexes back by the positions of entries, so a different count has to stop the
  // test here.
  ASSERT_EQ(back->size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ((*back)[i].path, entries[i].path);
    EXPECT_EQ((*back)[i].data, entries[i].data);
  }
  // The long run of one byte was deflated: the archive is smaller than it.
  EXPECT_LT(gb::desktop::zip(entries).size(), 3400u);
}

TEST(Zip, DamagedOrOversizedArchivesAreRefusedWhole) {
  const auto bytes = gb::desktop::zip({{"zermin/A.DAT", u8(std::string(1000, 'x')), 0}});
  std::string error;
  // The entry unpacks to 1000 bytes, one more than the limit allows, and the message names the
  // entry and the limit.
  EXPECT_FALSE(gb::desktop::unzip(bytes, 999, error));
  EXPECT_EQ(error, "zermin/A.DAT: larger than 999 bytes");
  // Offset 63 is the fixed 30-byte local header, the 12 characters of zermin/A.DAT and 21 more
  // bytes before the data, so a longer name moves it. The end record is 22 bytes long when the
  // archive has no comment, which puts its signature at size - 22.
  const struct {
    std::size_t at;  // the byte changed
    const char* why;
  } cases[] = {{30 + 12 + 21, "a damaged zip archive"},    // the first byte of the data
               {bytes.size() - 22, "not a zip archive"}};  // the end record's signature
  for (const auto& c : cases) {
    auto damaged = bytes;
    // Flipping all eight bits changes the byte whatever its value was, and the fresh copy keeps
    // each case to a single damaged byte.
    damaged[c.at] ^= 0xFF;
    error.clear();
    EXPECT_FALSE(gb::desktop::unzip(damaged, 1 << 20, error)) << c.at;
    EXPECT_EQ(error, c.why) << c.at;
  }
  error.clear();
  // Two bytes cannot hold even the 22-byte end record. Only the refusal is checked here, not its
  // message.
  EXPECT_FALSE(gb::desktop::unzip(u8("PK"), 1 << 20, error));
}

class Restore : public store_test::StoreTest {
 protected:
  // Gives the same answer to every question and notes the name it was asked about. The list in
  // asked grows over all restores of one test, so a later check counts the earlier questions too.
  gb::desktop::Restored restore(const std::vector<ZipEntry>& entries, bool replace = false) {
    return gb::desktop::restore(entries, [this, replace](const std::string& name) {
      asked.push_back(name);
      return replace;
    });
  }
  static ZipEntry entry(const std::string& path, const std::string& bytes) {
    return {path, u8(bytes), 0};
  }
  std::vector<std::string> asked;
};

TEST_F(Restore, ABackupOfDriveCGivesBackItsBytes) {
  put("TARIH.dat", class_file(3));
  put("yuzde1.dat", bytes_of(weights("TARIH.dat", 30)));
  std::string error;
  const auto read = gb::desktop::drive_c_files(outside_ / "c", "", error);
  ASSERT_TRUE(read) << error;
  const auto& backup = *read;
  ASSERT_EQ(backup.size(), 2u);
  EXPECT_EQ(backup[0].path, "zermin/TARIH.dat");
  // With the data directory gone there is no file to differ from, so nothing is asked, and the
  // bytes compared below can only come from the restore.
  std::filesystem::remove_all(data_);
  const auto done = restore(backup);
  EXPECT_EQ(done.taken, (std::vector<std::string>{"TARIH.dat", "yuzde1.dat"}));
  EXPECT_EQ(get("TARIH.dat"), class_file(3));
  EXPECT_EQ(get("yuzde1.dat"), bytes_of(weights("TARIH.dat", 30)));
  EXPECT_TRUE(asked.empty());
}

TEST_F(Restore, AClassThatDiffersIsReplacedOnlyWhenTheTeacherSaysSo) {
  // The file on the drive and the archive's entry differ in case only and still count as the same
  // class. The question uses the drive's spelling, while the kept and taken lists use the
  // archive's.
  put("tarih.DAT", class_file(2));
  const auto kept = restore({entry("zermin/TARIH.DAT", class_file(5))});
  EXPECT_EQ(kept.kept, (std::vector<std::string>{"TARIH.DAT"}));
  EXPECT_EQ(asked, (std::vector<std::string>{"tarih.DAT"}));
  EXPECT_EQ(get("tarih.DAT"), class_file(2));

  // An entry without the zermin/ folder is accepted as well. It counts as taken although the drive
  // already holds its bytes, and asked still has the one name from the restore above.
  const auto same = restore({entry("TARIH.DAT", class_file(2))});
  EXPECT_EQ(same.taken.size(), 1u);
  EXPECT_EQ(asked.size(), 1u);  // the same bytes: nothing to ask

  const auto replaced = restore({entry("zermin/TARIH.DAT", class_file(5))}, true);
  EXPECT_EQ(replaced.taken, (std::vector<std::string>{"TARIH.DAT"}));
  EXPECT_EQ(get("TARIH.DAT"), class_file(5));
  EXPECT_FALSE(std::filesystem::exists(host("tarih.DAT")));  // the other spelling went
}

TEST_F(Restore, TheWeightsFileIsMergedAndNamesTheProgramCouldNotMakeAreRefused) {
  // The weights file is its records one after another. The archive brings only FIZIK, so its
  // record is replaced where it stands and TARIH's stays in front, untouched.
  put("yuzde1.dat", bytes_of(weights("TARIH.dat", 30)) + bytes_of(weights("FIZIK.dat", 10)));
  // TOOLONGNAME has 11 characters where a DOS name allows 8, CON is a DOS device, and notes.txt
  // has another extension. DEGISIM.DAT fits the 8.3 form and is refused all the same.
  const auto done = restore({
      entry("zermin/YUZDE1.DAT", bytes_of(weights("FIZIK.dat", 50))),
      entry("zermin/DEGISIM.DAT", "x"),
      entry("zermin/CON.DAT", "x"),
      entry("zermin/notes.txt", "x"),
      entry("zermin/TOOLONGNAME.DAT", "x"),
  });
  EXPECT_EQ(done.taken, (std::vector<std::string>{"YUZDE1.DAT"}));
  EXPECT_EQ(done.refused.size(), 4u);
  EXPECT_EQ(get("yuzde1.dat"),
            bytes_of(weights("TARIH.dat", 30)) + bytes_of(weights("FIZIK.dat", 50)));
  EXPECT_FALSE(std::filesystem::exists(host("DEGISIM.DAT")));
  const std::string summary = done.summary();
  // The summary names the refused files in the order of the archive and without their folder.
  EXPECT_NE(summary.find("Refused: DEGISIM.DAT, CON.DAT, notes.txt, TOOLONGNAME.DAT."),
            std::string::npos)
      << summary;
  // The fixture's weights differ in the first number only: the second is 20 and the third is what
  // is left of 100, so 10 gives 10/20/70 and 50 gives 50/20/30.
  EXPECT_NE(summary.find("FIZIK.dat: weights 10/20/70 replaced by 50/20/30"), std::string::npos)
      << summary;
}

class DriveFor : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so temp has to stay above top, which
  // reads its path.
  testsupport::TempDir temp{"drive-for"};
  std::filesystem::path top = temp.path();
};

TEST_F(DriveFor, TheFolderThatHoldsZerminWhicheverIsChosen) {
  namespace fs = std::filesystem;
  using gb::desktop::Found;
  // The capital Z shows that the folder is recognised whatever its case.
  fs::create_directories(top / "stick" / "Zermin");
  fs::create_directories(top / "loose");
  // The unnamed stream closes at the end of the statement, so the file is on disk before drive_for
  // looks.
  std::ofstream(top / "loose" / "TARIH.DAT") << "x";
  fs::create_directories(top / "empty");
  // Choosing the Zermin folder itself gives its parent as drive C. The case that ends in "" is the
  // same path with a trailing separator, whose last component is empty, and it must give the same
  // parent.
  const struct {
    fs::path chosen, drive_c;
    Found found;
  } cases[] = {
      {top / "stick", top / "stick", Found::kZerminInside},
      {top / "stick" / "Zermin", top / "stick", Found::kZerminItself},
      {top / "stick" / "Zermin" / "", top / "stick", Found::kZerminItself},
      {top / "loose", top / "loose", Found::kClassesAtTop},
      {top / "empty", top / "empty", Found::kNoClasses},
  };
  for (const auto& c : cases) {
    const auto choice = gb::desktop::drive_for(c.chosen);
    EXPECT_EQ(choice.drive_c, c.drive_c) << c.chosen;
    EXPECT_EQ(choice.found, c.found) << c.chosen;
  }
}

}  // namespace
