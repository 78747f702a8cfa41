// Files of drive C read whole for the tasks and the screens: a class file,
// the weights file, a class's weights record.
#include "gradebook/store/whole_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "tests/gradebook/store/store_fixture.h"

namespace store_test {
namespace {

namespace fs = std::filesystem;
using WholeFiles = StoreTest;

std::vector<std::uint8_t> as_bytes(const Bytes& text) { return {text.begin(), text.end()}; }

TEST_F(WholeFiles, AClassFileIsReadWhateverItsCaseAndFailuresSayWhich) {
  put("ali.DAT", class_file(2) + "part");
  gb::ReadFailure failure;
  EXPECT_EQ(gb::read_class_file("ALI.dat", failure), as_bytes(class_file(2) + "part"));

  EXPECT_FALSE(gb::read_class_file("YOK.dat", failure));
  EXPECT_EQ(failure.kind, gb::ReadFailure::kMissing);
  fs::create_directory(host("KLASOR.dat"));
  EXPECT_FALSE(gb::read_class_file("klasor.dat", failure));
  EXPECT_EQ(failure.kind, gb::ReadFailure::kNotAFile);
  EXPECT_EQ(failure.host, host("KLASOR.dat"));
}

// Whole records only, as the screens read a class: the partial one after them is left out.
TEST_F(WholeFiles, StudentsAreTheWholeRecords) {
  for (const Bytes& file : {Bytes(), class_file(3), class_file(3) + "partial"}) {
    const auto bytes = as_bytes(file);
    const std::vector<gb::ogr> students = gb::students_of(bytes);
    ASSERT_EQ(students.size(), file.size() / gb::kOgrSize);
    for (std::size_t i = 0; i < students.size(); ++i) {
      EXPECT_EQ(bytes_of(students[i]), bytes_of(student(static_cast<int>(i))));
    }
  }
}

// The first record naming the class, A-Z in any case, other bytes exact; a
// partial record at the end is none; without a weights file there is none.
TEST_F(WholeFiles, AClassHasTheFirstWeightsRecordNamingIt) {
  EXPECT_TRUE(gb::read_weights_file().empty());
  EXPECT_FALSE(gb::weights_record("A.dat"));
  put("YUZDE1.DAT", bytes_of(weights("B.dat", 10)) + bytes_of(weights("abc.DAT", 30)) +
                        bytes_of(weights("ABC.dat", 40)) +
                        bytes_of(weights("Z.dat", 50)).substr(0, 17));
  const std::vector<gb::dyuz> records = gb::read_weights_file();
  ASSERT_EQ(records.size(), 3u);
  struct Case {
    const char* file;
    int yuz1;  // 0: none
  };
  const Case cases[] = {
      {"ABC.dat", 30}, {"abc.dat", 30}, {"b.DAT", 10}, {"AB.dat", 0}, {"Z.dat", 0}};
  for (const Case& c : cases) {
    const gb::dyuz* found = gb::weights_of(records, c.file);
    EXPECT_EQ(found ? found->yuz1 : 0, c.yuz1) << c.file;
    EXPECT_EQ(found ? found - records.data() : -1, gb::find_weights(c.file)) << c.file;
    const auto record = gb::weights_record(c.file);
    EXPECT_EQ(record ? record->yuz1 : 0, c.yuz1) << c.file;
  }
}

// The screens' find_weights gives the record in onem and leaves no file open.
TEST_F(WholeFiles, FindWeightsPutsTheRecordInOnem) {
  put("yuzde1.dat", bytes_of(weights("A.dat", 10)) + bytes_of(weights("B.dat", 20)));
  gb::onem = weights("X.dat", 90);
  EXPECT_EQ(gb::find_weights("C.dat"), -1);
  EXPECT_EQ(gb::onem.yuz1, weights("X.dat", 90).yuz1);  // as it was
  EXPECT_EQ(gb::find_weights("b.dat"), 1);
  EXPECT_EQ(bytes_of(gb::onem), bytes_of(weights("B.dat", 20)));
  EXPECT_FALSE(gb::dy);
}

// The program's own files and the data folder, each named once.
TEST(DataFolder, TheProgramsOwnPathsAreInIt) {
  EXPECT_STREQ(gb::kWeightsPath, "c:\\zermin\\yuzde1.dat");
  EXPECT_STREQ(gb::kClassTemp, "c:\\zermin\\degisim.dat");
  EXPECT_STREQ(gb::kWeightsTemp, "c:\\zermin\\yuzde2.dat");
  EXPECT_STREQ(gb::kPutRecord, "c:\\zermin\\degisim.log");
  EXPECT_STREQ(gb::kDataFolderName, "zermin");
}

}  // namespace
}  // namespace store_test
