// The full class list behind "Tüm Liste": rows, weights, count and the long
// list's window read off the screen after key scripts.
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

constexpr Box kDownFace = {54, 414, 96, 436};
constexpr Box kUpFace = {124, 414, 166, 436};
constexpr Box kWorkArea = {20, 49, 619, 446};
constexpr Box kRowsArea = {20, 79, 619, 401};
constexpr Box kClosingNote = {180, 420, 300, 427};  // where "Listeleme Bitti" stands

// The face colour of row slot 0-10.
int row_face(int slot) { return slot % 2 == 0 ? 0 : 4; }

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

  // Student `record` (from 1) in row slot `slot`.
  static ::testing::AssertionResult row(int slot, int record) {
    const gb::ogr s = student(record);
    const int y = 90 + 30 * slot, bg = row_face(slot);
    for (const auto& [x, text] :
         std::vector<std::pair<int, std::string>>{{30, std::to_string(record)},
                                                  {80, s.ogrno},
                                                  {150, s.ad},
                                                  {270, s.soyad},
                                                  {420, std::to_string(s.nnot1)},
                                                  {490, std::to_string(s.nnot2)},
                                                  {550, std::to_string(s.nnot3)}}) {
      auto r = text_at(x, y, text, 14, bg);
      if (!r) return r << " (slot " << slot << ", record " << record << ")";
    }
    return ::testing::AssertionSuccess();
  }

  static int yellow_in_slot(int slot) {
    return count({20, 79 + 30 * slot, 619, 101 + 30 * slot}, 14);
  }

  void expect_window(int first) {
    for (int slot = 0; slot < 11; ++slot) EXPECT_TRUE(row(slot, first + slot));
  }

  void expect_weights_and_count(const std::string& count_text) {
    for (const auto& [x, text] : std::vector<std::pair<int, std::string>>{
             {430, "%"}, {440, "20"}, {500, "%"}, {510, "30"}, {560, "%"}, {570, "50"}})
      EXPECT_TRUE(text_at(x, 430, text, 14)) << text;
    EXPECT_TRUE(text_at(340, 415, "Mevcut", 14));
    EXPECT_TRUE(text_at(350, 435, count_text, 14));
  }

  void expect_left_for_main_menu() {
    EXPECT_FALSE(gb::ls.is_open());
    EXPECT_EQ(gb::menu.bar_left, 215);
    EXPECT_EQ(count(kWorkArea, 8), 600 * 398) << "the work area repainted";
  }
};

TEST_F(ClassListTest, TableFrameHeadingsAndWhiteTriangles) {
  list(12, {});
  snap("list-long-start");
  for (const auto& [x, text] : std::vector<std::pair<int, std::string>>{{20, "Sira"},
                                                                        {85, "Ogr No"},
                                                                        {160, "Ad"},
                                                                        {270, "Soyad"},
                                                                        {420, "1.Vize"},
                                                                        {490, "2.Vize"},
                                                                        {550, "Final"}})
    EXPECT_TRUE(text_at(x, 60, text, 15)) << text;
  EXPECT_TRUE(text_at(70, 425, "\x1F", 15, 8));
  EXPECT_TRUE(text_at(140, 425, "\x1E", 15, 8));
  EXPECT_EQ(px(30, 70), 8) << "header face";
  EXPECT_EQ(px(300, 420), 6) << "bottom bar face";
  EXPECT_EQ(px(408, 200), 15) << "a separator's raised bevel";
  EXPECT_EQ(px(73, 200), 15) << "the first column's separator";
}

TEST_F(ClassListTest, OneStudentIsAShortList) {
  list(1, {});
  snap("list-one");
  EXPECT_TRUE(row(0, 1));
  for (int slot = 1; slot < 11; ++slot) EXPECT_EQ(yellow_in_slot(slot), 0) << "slot " << slot;
  EXPECT_TRUE(text_at(180, 420, "Listeleme Bitti", 14));
  expect_weights_and_count("1");
  EXPECT_EQ(count(kDownFace, 0), 43 * 23) << "the down-arrow button blank";
  EXPECT_EQ(count(kUpFace, 0), 43 * 23) << "the up-arrow button blank";
  EXPECT_TRUE(gb::ls.is_open()) << "waiting for its key";
}

TEST_F(ClassListTest, ElevenStudentsAreAShortListAndOneKeyLeaves) {
  list(11, {});
  snap("list-eleven");
  expect_window(1);
  EXPECT_TRUE(text_at(180, 420, "Listeleme Bitti", 14));
  expect_weights_and_count("11");
  EXPECT_EQ(count(kDownFace, 0), 43 * 23);
  EXPECT_EQ(count(kUpFace, 0), 43 * 23);
  restart();
  gb::menu.bar_left = 20;
  list(11, {'x'});
  expect_left_for_main_menu();
}

TEST_F(ClassListTest, TwelveStudentsAreALongList) {
  list(12, {}, 20);
  expect_window(1);
  expect_weights_and_count("12");
  EXPECT_EQ(count(kClosingNote, 14), 0) << "no \"Listeleme Bitti\"";
  EXPECT_EQ(px(90, 420), 8) << "down-arrow button plain";
  EXPECT_EQ(px(160, 420), 8) << "up-arrow button plain";
  EXPECT_TRUE(gb::ls.is_open());
}

struct ScrollCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  int first;      // record in the top row
  int down_face;  // 1 highlighted, 8 plain
  int up_face;
};

constexpr std::uint8_t D = dos::kDown, U = dos::kUp;

const ScrollCase kScrolls[] = {
    {"DownShowsTwoToTwelve", {D}, 2, 1, 8},
    {"DownOnLastWindowStays", {D, D, D}, 2, 1, 8},
    {"UpGoesBack", {D, U}, 1, 8, 1},
    {"UpOnFirstWindowStays", {U}, 1, 8, 1},
    {"ExtendedDownCountsOnlyItsScanCode", {0, D}, 2, 1, 8},
    {"LettersPAndHActAsDownAndUp", {'P', 'P', 'H'}, 1, 8, 1},
    {"OtherKeysIgnored", {'a', 13, dos::kLeft, dos::kRight}, 1, 8, 8},
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollTest : public ClassListTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, MovesTheWindowWithinTheClass) {
  const ScrollCase& c = GetParam();
  list(12, c.keys);
  snap(std::string("list-") + c.name);
  expect_window(c.first);
  EXPECT_EQ(gb::up, c.first);
  EXPECT_EQ(px(90, 420), c.down_face);
  EXPECT_EQ(px(160, 420), c.up_face);
  const int triangles = c.down_face == 1 || c.up_face == 1 ? 14 : 15;
  EXPECT_TRUE(text_at(70, 425, "\x1F", triangles)) << "white until the first arrow key";
  EXPECT_TRUE(text_at(140, 425, "\x1E", triangles));
  EXPECT_EQ(count(kClosingNote, 14), 0);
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
  EXPECT_TRUE(lit({222, 55, 425, 85})) << "Enter reopens the Listing menu";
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
    EXPECT_TRUE(lit({222, 55, 425, 85})) << "Enter in the main loop opened the Listing menu";
  }
}

// The first record naming the class, whatever the case of its letters.
TEST_F(ClassListTest, WeightsOfTheFirstRecordNamingTheClassInAnyCase) {
  write_class(drive_, "ali.dat", 2);
  write_weights(drive_, {weights(1, 2, 97, "ALI.DA"), weights(5, 5, 90, "VELI.DAT"),
                         weights(20, 30, 50, "Ali.Dat"), weights(40, 40, 20, "ali.dat")});
  start({});
  expect_weights_and_count("2");
  EXPECT_TRUE(row(1, 2));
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
    snap("list-no-weights");
    EXPECT_EQ(count(kRowsArea, 14), 0) << "no rows";
    EXPECT_EQ(count({340, 410, 619, 446}, 14), 0) << "no weights, no count";
    EXPECT_TRUE(text_at(20, 60, "Sira", 15, 8)) << "the table stays";
    EXPECT_FALSE(gb::ls.is_open()) << "both files closed";
    EXPECT_FALSE(gb::dy.is_open());
    restart();
    write_class(drive_, "ali.dat", 3);
    c.weights_file(drive_);
    start({' ', 0, dos::kLeft});
    EXPECT_TRUE(lit({120, 10, 210, 36})) << "the main menu loop took Left after one key";
  }
}

// A class without students (or shorter than one record): the notice over the
// table, with no black panel behind it; one key back to the main menu loop.
TEST_F(ClassListTest, EmptyClassShowsTheNoticeThenOneKeyLeaves) {
  for (int bytes : {0, 33}) {
    SCOPED_TRACE(::testing::Message() << bytes << " bytes");
    restart();
    list(0, {}, bytes);
    snap("list-empty");
    EXPECT_TRUE(text_at(160, 120, "Dosyada Kayit Bulunmuyor!", 15, 4));
    EXPECT_TRUE(text_at(120, 140, " Devam Etmek Icin Bir Tusa Basiniz", 15, 4));
    EXPECT_EQ(px(515, 170), 4) << "row 4 of the table, no black panel";
    EXPECT_TRUE(text_at(440, 430, "20", 14)) << "the weights were drawn";
    restart();
    gb::menu.bar_left = 20;
    list(0, {'x'}, bytes);
    expect_left_for_main_menu();
  }
}

}  // namespace
}  // namespace gbtest
