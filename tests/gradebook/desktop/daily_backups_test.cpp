// The backups kept by themselves: one a day before the day's first change,
// pruned to the last 30 days and the first of each month for a year.
#include "gradebook/desktop/daily_backups.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "gradebook/desktop/backup.h"
#include "gradebook/desktop/zip.h"
#include "platform/files/dosfs.h"
#include "tests/gradebook/store/store_fixture.h"

namespace {

namespace fs = std::filesystem;
using gb::desktop::Day;
using namespace std::chrono;

Day day(int y, unsigned m, unsigned d) { return Day(year(y) / month(m) / d); }

// Each test starts with one class on the drive, because keep_backup writes nothing for an empty
// drive.
class DailyBackups : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    put("TARIH.dat", store_test::class_file(2));
  }
  // A set of bare file names, so the comparisons depend neither on the order of the listing nor on
  // the temporary path.
  std::set<std::string> kept() const {
    std::set<std::string> names;
    for (const fs::path& b : gb::desktop::backups_in(folder)) names.insert(b.filename().string());
    return names;
  }
  // Built with the fixture, before SetUp runs, so outside_ must have its value by then. It lies
  // beside the drive's folder c, not in it, since a backup into drive C is refused.
  fs::path folder = outside_ / "backups";
};

TEST_F(DailyBackups, FourHundredDaysLeaveTheLastThirtyAndAMonthlyOneForAYear) {
  const Day first = day(2026, 1, 1);
  std::string why;
  // Each pass is a new day, with i from 0 to 399. Day 365 is 2027-01-01, so day 399 is 34 days
  // later, 2027-02-04.
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(gb::desktop::keep_backup(folder, first + days(i), why));
  // The last day is 2027-02-04: 2027-01-06 to 2027-02-04 daily, and the
  // first of each month from 2026-03-01 to 2027-01-01 (2026-02-01 is more
  // than a year old, the days after it were pruned as they aged).
  std::set<std::string> expected;
  // 26 days of January and 4 of February make the 30 daily backups.
  for (unsigned d = 6; d <= 31; ++d) expected.insert(gb::desktop::backup_name(day(2027, 1, d)));
  for (unsigned d = 1; d <= 4; ++d) expected.insert(gb::desktop::backup_name(day(2027, 2, d)));
  for (unsigned m = 3; m <= 12; ++m) expected.insert(gb::desktop::backup_name(day(2026, m, 1)));
  // The first of January is older than the 30 days and stays as a monthly backup. The first of
  // February is already among the daily ones.
  expected.insert(gb::desktop::backup_name(day(2027, 1, 1)));
  // 26 + 4 + 10 + 1 = 41, which shows that no date was entered twice above.
  EXPECT_EQ(expected.size(), 41u);
  EXPECT_EQ(kept(), expected);
}

TEST_F(DailyBackups, OneADayHoldingDriveCAsItWasBeforeTheChange) {
  std::string why;
  ASSERT_TRUE(gb::desktop::keep_backup(folder, day(2027, 1, 4), why));
  put("TARIH.dat", store_test::class_file(5));  // a change later that day
  // The second call of a day succeeds but leaves the first archive as it is, so the archive read
  // below must still hold class_file(2), not class_file(5).
  ASSERT_TRUE(gb::desktop::keep_backup(folder, day(2027, 1, 4), why));
  EXPECT_EQ(kept().size(), 1u);
  const fs::path file = folder / gb::desktop::backup_name(day(2027, 1, 4));
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const auto entries = gb::desktop::unzip(bytes, 1 << 20, why);
  ASSERT_TRUE(entries) << why;
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].path, "zermin/TARIH.dat");
  const std::string first = store_test::class_file(2);
  EXPECT_EQ((*entries)[0].data, std::vector<std::uint8_t>(first.begin(), first.end()));
}

TEST_F(DailyBackups, NoneIntoDriveCItselfNorOfAnEmptyDrive) {
  std::string why;
  // A folder inside drive C is a failure and is not even created, whereas an empty drive, further
  // down, is a success that leaves no archive.
  EXPECT_FALSE(gb::desktop::keep_backup(outside_ / "c" / "backups", day(2027, 1, 4), why));
  EXPECT_FALSE(fs::exists(outside_ / "c" / "backups"));
  fs::remove(host("TARIH.dat"));
  EXPECT_TRUE(gb::desktop::keep_backup(folder, day(2027, 1, 4), why));
  EXPECT_TRUE(kept().empty());
}

TEST(BackupNames, DaysBackAndForth) {
  EXPECT_EQ(gb::desktop::backup_name(day(2027, 1, 4)), "gradebook-drive-c-20270104.zip");
  EXPECT_EQ(gb::desktop::day_of("gradebook-drive-c-20270104.zip"), day(2027, 1, 4));
  // In turn: the right shape but no such day (30 February), seven digits instead of eight, a
  // suffix after .zip, and another file altogether.
  for (const char* other : {"gradebook-drive-c-20270230.zip", "gradebook-drive-c-2027014.zip",
                            "gradebook-drive-c-20270104.zip.tmp", "TARIH.dat"}) {
    EXPECT_EQ(gb::desktop::day_of(other), std::nullopt) << other;
  }
}

}  // namespace
