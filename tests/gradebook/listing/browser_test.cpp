// The record browser behind "Tek Tek Listeleme": key scripts against the
// record, the warning, the counters and the highlighted button on the screen.
#include "gradebook/listing/browser.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/frame/runtime.h"
#include "platform/picture/fonts.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

constexpr Box button(int i) { return {120 + 80 * i, 415, 190 + 80 * i, 445}; }
// The faces of the value panels and the red panels, inside their bevels.
constexpr Box kAdFace = {144, 104, 296, 136};
constexpr Box kWarningFace = {474, 274, 526, 296};
constexpr Box kNumberFace = {474, 214, 526, 236};
constexpr Box kCountFace = {474, 154, 526, 176};
constexpr Box kWorkArea = {20, 49, 619, 446};

std::string number(int n) { return std::to_string(n); }

class BrowserTest : public GradebookTest {
 protected:
  // A class of n students, active, and the browser started from the Listing menu.
  void browse(int n, const std::vector<std::uint8_t>& keys, int extra = 0,
              std::vector<gb::ogr> records = {}) {
    write_class(drive_, "ali.dat", n, extra, std::move(records));
    make_active("ali.dat");
    backend_.ext(dos::kF3).key(dos::kEnter);
    for (std::uint8_t k : keys) backend_.key(k);
    run_screens_from(gb::menuciz);
  }

  // Record i (from 1) of student(i) on the form, nothing else in its panels.
  void expect_record(const gb::ogr& s) {
    EXPECT_TRUE(text_at(150, 120, s.ad, 14, 0));
    EXPECT_EQ(count(kAdFace, 14), count_ink(s.ad)) << "only " << s.ad << " in the name panel";
    EXPECT_TRUE(text_at(150, 180, s.soyad, 14, 0));
    EXPECT_TRUE(text_at(150, 240, number(s.nnot1), 14, 0));
    EXPECT_TRUE(text_at(150, 300, number(s.nnot2), 14, 0));
    EXPECT_TRUE(text_at(150, 360, number(s.nnot3), 14, 0));
    EXPECT_TRUE(text_at(470, 360, s.ogrno, 14, 0));
  }

  void expect_position(int record, int of, const char* warning) {
    EXPECT_TRUE(text_at(475, 225, number(record), 14, 4));
    EXPECT_EQ(count(kNumberFace, 14), count_ink(number(record)));
    EXPECT_TRUE(text_at(475, 165, number(of), 14, 4));
    EXPECT_EQ(count(kCountFace, 14), count_ink(number(of)));
    if (warning[0] != 0) {
      EXPECT_TRUE(text_at(490, 285, warning, 14, 4));
    }
    EXPECT_EQ(count(kWarningFace, 14), count_ink(warning)) << "warning \"" << warning << "\"";
  }

  void expect_highlight(int lit_button) {
    for (int i = 0; i < 5; ++i) {
      if (i == lit_button) {
        EXPECT_TRUE(lit(button(i)));
      } else {
        EXPECT_TRUE(plain(button(i)));
      }
    }
  }

  static int count_ink(const std::string& text) {
    const gfx::BitmapFont& font = platform::fonts().font8x8;
    int total = 0;
    for (char c : text)
      for (int y = 0; y < 8; ++y)
        for (unsigned bits = font.row(static_cast<std::uint8_t>(c), y); bits != 0; bits &= bits - 1)
          ++total;
    return total;
  }
};

TEST_F(BrowserTest, ArrivalShowsRecordOneWithIlkAndTheWholeForm) {
  browse(3, {});
  snap("browser-arrival");
  expect_record(student(1));
  expect_position(1, 3, "ILK");
  expect_highlight(0);
  for (const auto& [x, y, text] :
       std::vector<std::tuple<int, int, std::string>>{{125, 430, "\x11\x11 ILK"},
                                                      {205, 430, "\x11 GERI"},
                                                      {285, 430, "ILERI \x10"},
                                                      {370, 430, "SON \x10\x10"},
                                                      {450, 430, "CIKIS"},
                                                      {455, 135, "Kayit Adedi"},
                                                      {465, 195, "Kayit No"},
                                                      {475, 255, "Uyari"},
                                                      {475, 320, "No"}})
    EXPECT_TRUE(text_at(x, y, text, 14)) << text;
  EXPECT_TRUE(text_at(70, 115, "Ad", 15)) << "the record form";
  EXPECT_EQ(px(105, 440), 4) << "the button bar's background";
  EXPECT_EQ(gb::he, 120);
  EXPECT_EQ(gb::ge, 190);
}

struct KeyCase {
  const char* name;
  std::vector<std::uint8_t> keys;  // getch bytes after the browser has started
  int record;                      // from 1
  const char* warning;
  int lit;
};

constexpr std::uint8_t E = dos::kEnter, R = dos::kRight, L = dos::kLeft;

// On a class of three records.
const KeyCase kKeys[] = {
    {"GeriOnFirstWarnsIlk", {R, E}, 1, "ILK", 1},
    {"IleriToSecondNoWarning", {R, R, E}, 2, "", 2},
    {"IleriReachingLastWarnsSonAtOnce", {R, R, E, E}, 3, "SON", 2},
    {"IleriPastLastStaysAndWarnsSon", {R, R, E, E, E}, 3, "SON", 2},
    {"GeriFromLastNoWarning", {R, R, E, E, L, E}, 2, "", 1},
    {"GeriReachingFirstWarnsIlk", {R, R, E, L, E}, 1, "ILK", 1},
    {"SonJumpsToLast", {R, R, R, E}, 3, "SON", 3},
    {"IlkJumpsBackToFirst", {R, R, R, E, L, L, L, E}, 1, "ILK", 0},
    {"LeftOnIlkWrapsToCikis", {L}, 1, "ILK", 4},
    {"RightOnCikisWrapsToIlk", {R, R, R, R, R}, 1, "ILK", 0},
    {"MovingKeepsRecordAndWarning", {R, R, R, E, R, R}, 3, "SON", 0},
    {"ExtendedRightCountsOnlyItsScanCode", {0, R, 0, R}, 1, "ILK", 2},
    {"LettersMAndKMoveTheHighlight", {'M', 'M', 'M', 'K'}, 1, "ILK", 2},
    {"OtherKeysIgnored", {'a', ' ', dos::kUp, dos::kDown, 0}, 1, "ILK", 0},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BrowserKeyTest : public BrowserTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BrowserKeyTest, ShowsRecordWarningAndHighlight) {
  const KeyCase& c = GetParam();
  // Record 2 has the longest texts, so a form not blanked before record 1 or 3 shows.
  browse(3, c.keys, 0,
         {student(1),
          [] {
            gb::ogr s = student(2);
            std::snprintf(s.ad, sizeof s.ad, "Mehmetcan");
            std::snprintf(s.soyad, sizeof s.soyad, "Karaduman");
            return s;
          }(),
          student(3)});
  snap(std::string("browser-") + c.name);
  if (c.record == 2) {
    EXPECT_TRUE(text_at(150, 120, "Mehmetcan", 14, 0));
    EXPECT_TRUE(text_at(150, 180, "Karaduman", 14, 0));
  } else {
    expect_record(student(c.record));
  }
  expect_position(c.record, 3, c.warning);
  expect_highlight(c.lit);
  EXPECT_EQ(gb::kayyer, c.record - 1);
  EXPECT_EQ(gb::ge, gb::he + 70);
  EXPECT_TRUE(gb::ls.is_open()) << "still browsing";
}

INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& p) { return std::string(p.param.name); });

// One record: every button shows it; the first two warn ILK, the last two SON.
TEST_F(BrowserTest, OneRecordEveryButtonShowsItWithItsWarning) {
  const char* warnings[] = {"ILK", "ILK", "SON", "SON"};
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(::testing::Message() << "button " << b + 1);
    restart();
    std::vector<std::uint8_t> keys(static_cast<std::size_t>(b), R);
    keys.push_back(E);
    browse(1, keys);
    expect_record(student(1));
    expect_position(1, 1, warnings[b]);
  }
}

TEST_F(BrowserTest, BytesAfterTheLastWholeRecordAreNotCounted) {
  browse(1, {R, R, R, E}, 1);
  expect_position(1, 1, "SON");
  expect_record(student(1));
}

// Esc, and Enter on CIKIS, close the file and hand over to the main menu
// loop with Listing current: Enter there reopens the Listing menu.
TEST_F(BrowserTest, EscAndCikisLeaveForTheMainMenuWithListingCurrent) {
  const std::vector<std::vector<std::uint8_t>> leaves = {{dos::kEsc}, {L, E}, {R, R, E, R, R, E}};
  for (const auto& keys : leaves) {
    SCOPED_TRACE(::testing::Message() << keys.size() << " keys");
    restart();
    gb::menu.bar_left = 20;
    browse(3, keys);
    EXPECT_FALSE(gb::ls.is_open());
    EXPECT_EQ(gb::menu.bar_left, 215);
    EXPECT_EQ(count(kWorkArea, 8), 600 * 398) << "the work area repainted";
    restart();
    std::vector<std::uint8_t> more = keys;
    more.push_back(E);
    browse(3, more);
    EXPECT_TRUE(lit({222, 55, 425, 85})) << "the Listing menu again";
  }
}

// Every way out makes the Listing entry current, r and p together, whatever
// entry the main loop had before: started here with the File entry current,
// the Enter after the way out opens the Listing menu.
TEST_F(BrowserTest, EveryWayOutMakesListingCurrent) {
  const struct {
    const char* name;
    int records;
    std::vector<std::uint8_t> keys;
  } ways[] = {{"Esc", 3, {dos::kEsc}}, {"CIKIS", 3, {L, E}}, {"empty class", 0, {'x'}}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    restart();
    write_class(drive_, "ali.dat", way.records);
    make_active("ali.dat");
    gb::menu.bar_left = 20;
    gb::menu.bar_right = 115;
    for (std::uint8_t k : way.keys) backend_.key(k);
    backend_.key(E);
    gb::ls = dos::fopen(gb::dnr, "r+");
    run_screens_from(gb::goster);
    EXPECT_EQ(gb::menu.bar_left, 215);
    EXPECT_EQ(gb::menu.bar_right, 330);
    EXPECT_TRUE(lit({222, 55, 425, 85})) << "Enter in the main loop opened the Listing menu";
  }
}

// An empty class (or one shorter than a record): the notice, no form; one
// key back to the main menu loop.
TEST_F(BrowserTest, EmptyClassShowsTheNoticeThenOneKeyLeaves) {
  for (int bytes : {0, 33}) {
    SCOPED_TRACE(::testing::Message() << bytes << " bytes");
    restart();
    browse(0, {}, bytes);
    snap("browser-empty");
    EXPECT_TRUE(text_at(160, 120, "Dosyada Kayit Bulunmuyor!", 15, 4));
    EXPECT_TRUE(text_at(120, 140, " Devam Etmek Icin Bir Tusa Basiniz", 15, 4));
    EXPECT_EQ(px(510, 90), 0) << "the black panel behind";
    EXPECT_EQ(px(105, 440), 8) << "no button bar";
    EXPECT_EQ(px(448, 300), 8) << "no record form";
    EXPECT_TRUE(gb::ls.is_open());
    restart();
    gb::menu.bar_left = 20;
    browse(0, {'x'}, bytes);
    EXPECT_FALSE(gb::ls.is_open());
    EXPECT_EQ(gb::menu.bar_left, 215);
    EXPECT_EQ(count(kWorkArea, 8), 600 * 398);
  }
}

}  // namespace
}  // namespace gbtest
