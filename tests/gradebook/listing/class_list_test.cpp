// The full class list behind "Tüm Liste": rows, weights, count and the long
// list's window, on the screen after key scripts.
#include "gradebook/listing/class_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

constexpr Box kWorkArea = {20, 49, 619, 446};

class ClassListTest : public GradebookTest {
 protected:
  // A class of n students with weights 20/30/50, active; the list started
  // from the Listing menu, then the keys.
  void list(int n, const std::vector<std::uint8_t>& keys, int extra = 0) {
    write_class(drive_, "ali.dat", n, extra);
    write_weights(drive_, {weights(20, 30, 50, "ALI.DAT")});
    start(keys);
  }

  void start(const std::vector<std::uint8_t>& keys) {
    make_active("ali.dat");
    backend_.ext(dos::kF3).ext(dos::kDown).key(dos::kEnter);
    for (std::uint8_t k : keys) backend_.key(k);
    run_screens_from(gb::menuciz);
  }

  void expect_left_for_main_menu() {
    EXPECT_FALSE(gb::ls.is_open());
    EXPECT_EQ(gb::menu.bar_left, 215);
    EXPECT_EQ(count(kWorkArea, 8), 600 * 398) << "the work area repainted";
  }
};

// The table's frame and headings, the first eleven rows, the weights and
// the count, the arrow buttons plain with white triangles; no "Listeleme
// Bitti".
TEST_F(ClassListTest, TwelveStudentsAreALongList) {
  list(12, {});
  EXPECT_TRUE(shows("list-long"));
  EXPECT_TRUE(gb::ls.is_open());
  restart();
  list(12, {}, 20);
  EXPECT_TRUE(shows("list-long")) << "a part of a record after the last is no row";
}

// "Listeleme Bitti", the arrow buttons blank; the list waits for its key.
TEST_F(ClassListTest, OneStudentIsAShortList) {
  list(1, {});
  EXPECT_TRUE(shows("list-one"));
  EXPECT_TRUE(gb::ls.is_open()) << "waiting for its key";
}

TEST_F(ClassListTest, ElevenStudentsAreAShortListAndOneKeyLeaves) {
  list(11, {});
  EXPECT_TRUE(shows("list-eleven"));
  restart();
  gb::menu.bar_left = 20;
  list(11, {'x'});
  expect_left_for_main_menu();
}

// The window of eleven rows, and the arrow button of the last move
// highlighted; the triangles white until the first arrow key.
struct ScrollCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  int first;           // record in the top row
  const char* screen;  // list-<screen>.png
};

constexpr std::uint8_t D = dos::kDown, U = dos::kUp;

const ScrollCase kScrolls[] = {
    {"DownShowsTwoToTwelve", {D}, 2, "down"},
    {"DownOnLastWindowStays", {D, D, D}, 2, "down"},
    {"UpGoesBack", {D, U}, 1, "up"},
    {"UpOnFirstWindowStays", {U}, 1, "up"},
    {"ExtendedDownCountsOnlyItsScanCode", {0, D}, 2, "down"},
    {"LettersPAndHActAsDownAndUp", {'P', 'P', 'H'}, 1, "up"},
    {"OtherKeysIgnored", {'a', 13, dos::kLeft, dos::kRight}, 1, "long"},
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollTest : public ClassListTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, MovesTheWindowWithinTheClass) {
  const ScrollCase& c = GetParam();
  list(12, c.keys);
  EXPECT_EQ(gb::up, c.first);
  EXPECT_TRUE(shows(std::string("list-") + c.screen));
  EXPECT_TRUE(gb::ls.is_open());
}

INSTANTIATE_TEST_SUITE_P(Keys, ScrollTest, ::testing::ValuesIn(kScrolls),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ClassListTest, EscLeavesTheLongListForTheMainMenu) {
  gb::menu.bar_left = 20;
  list(30, {D, D, dos::kEsc});
  expect_left_for_main_menu();
  restart();
  list(30, {D, dos::kEsc, dos::kEnter});
  EXPECT_TRUE(shows("list-esc-then-listing-menu")) << "Enter reopens the Listing menu";
}

// Every way out makes the Listing entry current, r and p together, whatever
// entry the main loop had before: started here with the File entry current,
// the Enter after the way out opens the Listing menu.
TEST_F(ClassListTest, EveryWayOutMakesListingCurrent) {
  const struct {
    const char* name;
    int students;
    std::vector<std::uint8_t> keys;
  } ways[] = {
      {"short list", 3, {'x'}}, {"long list", 12, {D, dos::kEsc}}, {"empty class", 0, {'x'}}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    restart();
    write_class(drive_, "ali.dat", way.students);
    write_weights(drive_, {weights(20, 30, 50, "ALI.DAT")});
    make_active("ali.dat");
    gb::menu.bar_left = 20;
    gb::menu.bar_right = 115;
    for (std::uint8_t k : way.keys) backend_.key(k);
    backend_.key(dos::kEnter);
    gb::ls = dos::fopen(gb::dnr, "r+");
    run_screens_from(gb::full_list_from_menu);
    EXPECT_EQ(gb::menu.bar_left, 215);
    EXPECT_EQ(gb::menu.bar_right, 330);
    EXPECT_TRUE(shows("list-way-out-then-listing-menu"))
        << "Enter in the main loop opened the Listing menu";
  }
}

// The first record naming the class, whatever the case of its letters.
TEST_F(ClassListTest, WeightsOfTheFirstRecordNamingTheClassInAnyCase) {
  write_class(drive_, "ali.dat", 2);
  write_weights(drive_, {weights(1, 2, 97, "ALI.DA"), weights(5, 5, 90, "VELI.DAT"),
                         weights(20, 30, 50, "Ali.Dat"), weights(40, 40, 20, "ali.dat")});
  start({});
  EXPECT_TRUE(shows("list-weights-20-30-50"));
}

// No weights for the class: the empty table stays; the Listing menu takes
// one key and hands the next to the main menu loop. The same when there is
// no weights file, and when it cannot be opened at all.
TEST_F(ClassListTest, WithoutWeightsTheEmptyTableAndOneKey) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> weights_file;
  } cases[] = {
      {"other class", [](const auto& d) { write_weights(d, {weights(20, 30, 50, "veli.dat")}); }},
      {"no file", [](const auto&) {}},
      {"unopenable",
       [](const auto& d) { std::filesystem::create_directories(data_dir(d) / "yuzde1.dat"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    write_class(drive_, "ali.dat", 3);
    c.weights_file(drive_);
    start({});
    EXPECT_TRUE(shows("list-no-weights")) << "the table stays: no rows, no weights, no count";
    EXPECT_FALSE(gb::ls.is_open()) << "both files closed";
    EXPECT_FALSE(gb::dy.is_open());
    restart();
    write_class(drive_, "ali.dat", 3);
    c.weights_file(drive_);
    start({' ', 0, dos::kLeft});
    EXPECT_TRUE(shows("list-no-weights-then-left")) << "the main menu loop took Left after one key";
  }
}

// A class without students (or shorter than one record): the notice over the
// table, with no black panel behind it; one key back to the main menu loop.
TEST_F(ClassListTest, EmptyClassShowsTheNoticeThenOneKeyLeaves) {
  for (int bytes : {0, 33}) {
    SCOPED_TRACE(::testing::Message() << bytes << " bytes");
    restart();
    list(0, {}, bytes);
    EXPECT_TRUE(shows("list-empty")) << "the notice over the table and the weights";
    restart();
    gb::menu.bar_left = 20;
    list(0, {'x'}, bytes);
    expect_left_for_main_menu();
  }
}

}  // namespace
}  // namespace gbtest
