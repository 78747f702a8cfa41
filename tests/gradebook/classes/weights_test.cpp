// The exam weights screen: the range and sum rules, the empty first weight,
// the stored record, and what a record that cannot be written leaves.
#include <gtest/gtest.h>

#include <vector>

#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/classes/classes_fixture.h"
#include "tests/support/full_disk.h"

namespace gbtest {
namespace {

constexpr char kRange[] = "100 den Buyuk Sayi Girilemez";
constexpr char kSum[] = "3 Notun Y\x81zdelik Dilimleri Toplami 100 Olmali";
const Bytes kOther = weights_bytes(10, 20, 70, "VELI.dat");  // another class's record

class WeightsTest : public ClassesTest {
 protected:
  // A new class of this name confirmed, then the weights' keys.
  void weigh(const std::string& name, const std::string& keys) {
    open_file_entry(0);
    type(name + "\re" + keys);
    run();
  }
  bool asked_first_records() {
    return text_at(160, 160, "Daha Sonra Girmek \x98\x63inse <ESC> Tusuna Basiniz", 4, 15);
  }
};

TEST_F(WeightsTest, Screen) {
  weigh("ali", "");
  EXPECT_TRUE(shows("weights")) << "the name screen gone, the first box waiting";
}

// Keys for the weights and the record stored, appended after the records
// already there; the creation then asks about the first records.
struct StoreCase {
  const char* name;
  const char* keys;
  int yuz1, yuz2, yuz3;
  bool range_message, sum_message;
};

const StoreCase kStores[] = {
    {"AtOnce", "30\r30\r40\r", 30, 30, 40, false, false},
    {"SumNot100AsksAllThreeAgain", "30\r30\r30\r50\r25\r25\r", 50, 25, 25, false, true},
    {"SecondAbove100AsksItAgain", "30\r101\r30\r40\r", 30, 30, 40, true, false},
    {"FirstAbove100", "999\r100\r\r\r", 100, 0, 0, true, false},
    {"HundredAndZeros", "100\r0\r0\r", 100, 0, 0, false, false},
    {"HundredAndTwoEmpty", "100\r\r\r", 100, 0, 0, false, false},
    {"EmptyFirstAskedAgain", "\r\r60\r20\r20\r", 60, 20, 20, false, false},
    {"EmptyFinalCountsZero", "60\r40\r\r", 60, 40, 0, false, false},
    {"LeadingZeros", "007\r093\r000\r", 7, 93, 0, false, false},
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class WeightsStoreTest : public WeightsTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(WeightsStoreTest, StoresTheRecordAfterTheOthers) {
  const StoreCase& c = GetParam();
  put("yuzde1.dat", kOther);
  weigh("ali", c.keys);
  EXPECT_EQ(get("yuzde1.dat"), kOther + weights_bytes(c.yuz1, c.yuz2, c.yuz3, "ALI.dat"));
  EXPECT_TRUE(asked_first_records());
}

TEST_P(WeightsStoreTest, MessagesStayOnTheScreen) {
  const StoreCase& c = GetParam();
  const std::string keys = c.keys;
  weigh("ali", keys.substr(0, keys.size() - 1));  // before the last Enter
  EXPECT_EQ(text_at(150, 400, kRange, 14).operator bool(), c.range_message);
  EXPECT_EQ(text_at(100, 420, kSum, 14).operator bool(), c.sum_message);
  EXPECT_FALSE(exists("yuzde1.dat")) << "nothing is stored before the last weight";
}

INSTANTIATE_TEST_SUITE_P(Keys, WeightsStoreTest, ::testing::ValuesIn(kStores),
                         [](const auto& p) { return std::string(p.param.name); });

// A refused weight's box is cleared and the same field waits again; the
// weights before it stay.
TEST_F(WeightsTest, ARefusedWeightIsClearedAndAskedAgain) {
  weigh("ali", "30\r101\r");
  EXPECT_TRUE(shows("weights-range"));
}

TEST_F(WeightsTest, AWrongSumClearsAllThreeBoxes) {
  weigh("ali", "30\r30\r30\r");
  EXPECT_TRUE(shows("weights-sum")) << "the three boxes cleared, the message below";
}

TEST_F(WeightsTest, EmptyFirstWeightWaitsInItsField) {
  weigh("ali", "\r\r");
  EXPECT_TRUE(shows("weights")) << "the second weight is not reached";
}

TEST_F(WeightsTest, EachFieldTakesThreeDigits) {
  weigh("ali", "12345");
  EXPECT_TRUE(shows("weights-three-digits"));
}

// An eight-letter name fills the 12 bytes of dosis: no terminator.
TEST_F(WeightsTest, EightLetterNameFillsDosis) {
  weigh("abcdefgh", "30\r30\r40\r");
  const Bytes want = Bytes("\x1e\0\x1e\0\x28\0", 6) + "ABCDEFGH.dat";
  EXPECT_EQ(get("yuzde1.dat"), want);
}

TEST_F(WeightsTest, FirstWeightsCreateTheWeightsFile) {
  weigh("ali", "30\r30\r40\r");
  EXPECT_EQ(get("yuzde1.dat"), weights_bytes(30, 30, 40, "ALI.dat"));
}

TEST_F(WeightsTest, EscInAWeightStoresNothing) {
  for (const char* keys : {"3\x1b", "30\r30\r\x1b", "30\r30\r30\r\x1b"}) {
    SCOPED_TRACE(keys);
    restart();
    put("yuzde1.dat", kOther);
    weigh("ali", keys);
    EXPECT_EQ(get("yuzde1.dat"), kOther);
    EXPECT_FALSE(exists("ALI.dat"));
    EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398);
  }
}

// A weights record that cannot be written is reported; the weights file is
// as before and the class file is not created.
TEST_F(WeightsTest, ARecordThatCannotBeWrittenLeavesTheFileAsItWas) {
  put("yuzde1.dat", kOther);
  {
    Unwritable locked(host("yuzde1.dat"));
    ASSERT_TRUE(locked.ok());
    weigh("ali", "30\r30\r40\r");
  }
  EXPECT_TRUE(shows("write-failure-box"));
  EXPECT_EQ(get("yuzde1.dat"), kOther);
  EXPECT_FALSE(exists("ALI.dat"));
  restart();
  put("yuzde1.dat", kOther);
  {
    testsupport::FullDisk full(kOther.size() + 5);  // part of a record
    ASSERT_TRUE(full.set());
    weigh("ali", "30\r30\r40\rx");
  }
  EXPECT_EQ(get("yuzde1.dat"), kOther);
  EXPECT_FALSE(exists("ALI.dat"));
  EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398) << "the box is gone after its key";
  EXPECT_FALSE(gb::dy.is_open());
}

}  // namespace
}  // namespace gbtest
