// The record browser behind "Tek Tek Listeleme": key scripts against the
// record, the warning, the counters and the highlighted button on the screen
// (a picture named after what it shows).
#include "gradebook/listing/browser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

constexpr Box kWorkArea = {20, 49, 619, 446};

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
};

// The record form with record 1, the counters with "ILK", the buttons with
// ILK highlighted.
TEST_F(BrowserTest, ArrivalShowsRecordOneWithIlkAndTheWholeForm) {
  browse(3, {});
  EXPECT_TRUE(shows("browser-record-1-ilk-ilk"));
  EXPECT_EQ(gb::he, 120);
  EXPECT_EQ(gb::ge, 190);
}

struct KeyCase {
  const char* name;
  std::vector<std::uint8_t> keys;  // getch bytes after the browser has started
  int record;                      // from 1
  const char* warning;
  int lit;  // the highlighted button, 0 (ILK) to 4 (CIKIS)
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

// The picture of a case's screen, named by what it shows:
// browser-record-2-no-warning-ileri.png.
std::string screen_of(const KeyCase& c) {
  const char* buttons[] = {"ilk", "geri", "ileri", "son", "cikis"};
  std::string warning = c.warning[0] ? c.warning : "no-warning";
  for (char& ch : warning) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return "browser-record-" + std::to_string(c.record) + "-" + warning + "-" + buttons[c.lit];
}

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
  EXPECT_EQ(gb::kayyer, c.record - 1);
  EXPECT_TRUE(shows(screen_of(c)));
  EXPECT_EQ(gb::ge, gb::he + 70);
  EXPECT_TRUE(gb::ls.is_open()) << "still browsing";
}

INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& p) { return std::string(p.param.name); });

// One record: every button shows it; the first two warn ILK, the last two SON.
TEST_F(BrowserTest, OneRecordEveryButtonShowsItWithItsWarning) {
  const char* screens[] = {"ilk-ilk", "ilk-geri", "son-ileri", "son-son"};
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(::testing::Message() << "button " << b + 1);
    restart();
    std::vector<std::uint8_t> keys(static_cast<std::size_t>(b), R);
    keys.push_back(E);
    browse(1, keys);
    EXPECT_TRUE(shows(std::string("browser-one-record-") + screens[b]));
  }
}

TEST_F(BrowserTest, BytesAfterTheLastWholeRecordAreNotCounted) {
  browse(1, {R, R, R, E}, 1);
  EXPECT_TRUE(shows("browser-one-record-son-son"));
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
    EXPECT_TRUE(shows("browser-left-then-listing-menu")) << "the Listing menu again";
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
    const char* screen;  // browser-<screen>.png
  } ways[] = {{"Esc", 3, {dos::kEsc}, "way-out-then-listing-menu"},
              {"CIKIS", 3, {L, E}, "way-out-then-listing-menu"},
              {"empty class", 0, {'x'}, "empty-then-listing-menu"}};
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
    EXPECT_TRUE(shows(std::string("browser-") + way.screen))
        << "Enter in the main loop opened the Listing menu";
  }
}

// An empty class (or one shorter than a record): the notice, no form; one
// key back to the main menu loop.
TEST_F(BrowserTest, EmptyClassShowsTheNoticeThenOneKeyLeaves) {
  for (int bytes : {0, 33}) {
    SCOPED_TRACE(::testing::Message() << bytes << " bytes");
    restart();
    browse(0, {}, bytes);
    EXPECT_TRUE(shows("browser-empty")) << "the notice on its black panel; no form, no buttons";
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
