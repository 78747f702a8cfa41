// The menu bar, the main menu loop and the drop-down menus: key sequences
// against the highlighted entries and what is drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gradebook/classes/entries.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/listing/entries.h"
#include "gradebook/records/entries.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/stats/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"
#include "tests/gradebook/keys.h"

namespace gbtest {
namespace {

// The panels of the bar.
constexpr Box kBar[] = {{20, 10, 115, 36},
                        {120, 10, 210, 36},
                        {215, 10, 330, 36},
                        {335, 10, 465, 36},
                        {470, 10, 620, 36}};

// Each case ends on its screen: the menu opened and its entry highlighted
// ("file-2": the File menu, its second entry), or the bar's entry alone
// ("bar-2"). Opening a menu by Enter, or after another menu closed, leaves
// a few pixels of the bar's bevel otherwise than opening it by its key.
struct NavCase {
  const char* name;
  const char* screen;  // menu-<screen>.png
  std::vector<Key> keys;
};

const NavCase kNavigation[] = {
    {"F1OpensFile", "file-1", {F(1)}},
    {"SemicolonActsAsF1", "file-1", {ch(';')}},
    {"EnterOpensTheCurrentEntry", "file-1-by-enter", {kEnter}},
    {"PActsAsDown", "file-1-by-enter", {ch('P')}},
    {"FileDown", "file-2", {F(1), kDown}},
    {"FileDownWraps", "file-1", {F(1), kDown, kDown, kDown}},
    {"FileUpWraps", "file-3", {F(1), kUp}},
    {"FileLettersActAsArrows", "file-2", {F(1), ch('P'), ch('P'), ch('H')}},
    {"F2OpensStudentWithSearch", "student-1", {F(2)}},
    {"EnterOnSearchEntryDoesNothing", "student-1", {F(2), kEnter}},
    {"StudentDownRemovesSearch", "student-2", {F(2), kDown}},
    {"StudentUpHighlightsEkleme", "student-4", {F(2), kUp}},
    {"StudentDownFromLastBringsSearchBack", "student-1", {F(2), kDown, kDown, kDown, kDown}},
    {"StudentUpToFirstBringsSearchBack", "student-1", {F(2), kDown, kUp}},
    {"StudentRightOnlyFromFirst", "student-2", {F(2), kDown, kRight}},
    {"RightEntersSearch", "search-1", {F(2), kRight}},
    {"SearchDown", "search-2", {F(2), kRight, kDown}},
    {"SearchUpWraps", "search-3", {F(2), kRight, kUp}},
    {"SearchEscHighlightsDuzeltme", "student-2", {F(2), kRight, kEsc}},
    {"SearchLeftHighlightsDuzeltme", "student-2", {F(2), kRight, kDown, kLeft}},
    {"F3OpensListing", "listing-1", {F(3)}},
    {"ListingDownUpToggle", "listing-2", {F(3), kDown}},
    {"ListingUpToggles", "listing-2", {F(3), kUp, kUp, kUp}},
    {"EqualsActsAsF3", "listing-1", {ch('=')}},
    {"F4OpensGeneral", "general-1", {F(4)}},
    {"GeneralUpWraps", "general-3", {F(4), kUp}},
    {"GeneralDownWraps", "general-1", {F(4), kDown, kDown, kDown}},
    {"RightMovesTheHighlight", "bar-2", {kRight}},
    {"RightFiveTimesReturns", "bar-1", {kRight, kRight, kRight, kRight, kRight}},
    {"LeftWraps", "bar-5", {kLeft}},
    {"MActsAsRightKAsLeft", "bar-2", {ch('M'), ch('M'), ch('K')}},
    {"RightThenEnterOpensStudent", "student-1-by-enter", {kRight, kEnter}},
    {"F5OnlyMovesTheHighlight", "bar-5-by-f5", {F(5)}},
    {"UpInTheMainLoopIsIgnored", "bar-2", {kRight, kUp}},
    {"ListingEscKeepsListingCurrent", "listing-1", {F(3), kEsc, kEnter}},
    {"EscThenAnotherMenuShowsOnlyIt", "listing-1-after-student", {F(2), kEsc, F(3)}},
    {"FileEscThenF4", "general-1-after-file", {F(1), kEsc, F(4)}},
};

void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class NavigationTest : public GradebookTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationTest, HighlightsAndMenusOnTheScreen) {
  for (const Key& k : GetParam().keys) {
    if (k.extended) {
      backend_.ext(k.value);
    } else {
      backend_.key(k.value);
    }
  }
  run_screens_from(gb::menuciz);
  EXPECT_TRUE(shows(std::string("menu-") + GetParam().screen));
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigationTest, ::testing::ValuesIn(kNavigation),
                         [](const auto& p) { return std::string(p.param.name); });

// The bar, the bottom bar of keys and the empty work area.
TEST_F(GradebookTest, MenuBarLayout) {
  run_screens_from(gb::menuciz);
  EXPECT_TRUE(shows("menu-bar-1"));
}

TEST_F(GradebookTest, EnterOnAramaChangesNothing) {
  backend_.ext(dos::kF2);
  run_screens_from(gb::menuciz);
  const gfx::Bitmap opened = platform::screen();
  restart();
  backend_.ext(dos::kF2).key(13).key(13);
  run_screens_from(gb::menuciz);
  EXPECT_EQ(std::memcmp(opened.data(), platform::screen().data(), gfx::kWidth * gfx::kHeight), 0);
}

TEST_F(GradebookTest, EscInAMenuRepaintsTheWorkArea) {
  for (std::uint8_t key : {dos::kF1, dos::kF2, dos::kF3, dos::kF4}) {
    restart();
    backend_.ext(key).key(27);
    run_screens_from(gb::menuciz);
    EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398) << "menu " << key - dos::kF1 + 1;
  }
}

TEST_F(GradebookTest, F5ThenEnterShowsAboutAndTheLoopAnswersAtOnce) {
  backend_.ext(dos::kF5).key(13);
  run_screens_from(gb::menuciz);
  EXPECT_TRUE(shows("about"));
  EXPECT_EQ(bgi::getcolor(), 3);
  restart();
  backend_.ext(dos::kF5).ext(dos::kDown).ext(dos::kF1);
  run_screens_from(gb::menuciz);
  // Down shows About too, and it stays; F1 right after it opens the File menu.
  EXPECT_TRUE(shows("about-then-file-menu"));
}

// ---- what the menus do before the operations they start --------------

TEST_F(GradebookTest, SearchEntriesSetTheSearchKind) {
  for (int kind = 1; kind <= 3; ++kind) {
    restart();
    backend_.ext(dos::kF2).ext(dos::kRight);
    for (int i = 1; i < kind; ++i) backend_.ext(dos::kDown);
    backend_.key(13);
    run_screens_from(gb::menuciz);
    EXPECT_EQ(gb::menu.search_kind, kind);
  }
}

// Each entry shows the explanation, then, after its key, the chart of its
// exam: the one student's bar stands at that exam's grade.
TEST_F(GradebookTest, GeneralEntriesSetTheExam) {
  const int grade[] = {10, 50, 90};
  for (int exam = 1; exam <= 3; ++exam) {
    SCOPED_TRACE(::testing::Message() << "entry " << exam);
    restart();
    put_class(drive_, "ali.dat", {{10, 50, 90}});
    make_active("ali.dat");
    backend_.ext(dos::kF4);
    for (int i = 1; i < exam; ++i) backend_.ext(dos::kDown);
    backend_.key(13).key(' ');
    run_screens_from(gb::menuciz);
    EXPECT_EQ(gb::menu.exam, exam);
    for (int g : grade) EXPECT_EQ(px(6 * g + 12, 420) == 14, g == grade[exam - 1]) << "grade " << g;
  }
}

// Whatever the loop's entry was when the Listing menu runs, Esc makes
// Listing current.
TEST_F(GradebookTest, ListingEscMakesListingCurrent) {
  open_display();
  gb::menuciz();
  gb::open_menu(215);
  gb::menu.bar_left = 20;
  gb::menu.bar_right = 115;
  backend_.key(27);
  EXPECT_EQ(gb::kontrol4().screen, gb::kontrol);
  EXPECT_EQ(gb::menu.bar_left, 215);
}

// Enter on each entry hands control to its operation, some after clearing
// the work area.
struct StartCase {
  const char* name;
  gb::Screen menu;         // the menu's loop
  std::int16_t* position;  // the top of its highlighted entry
  std::int16_t top;
  gb::Screen starts;
  bool clears;    // the work area is repainted before
  bool explains;  // the explanation screen comes first and takes a key
};

const StartCase kStarts[] = {
    {"YeniKayit", gb::kontrol1, &gb::menu.file_top, 55, gb::dosyaac, false, false},
    {"AktifDosya", gb::kontrol1, &gb::menu.file_top, 85, gb::aktif, true, false},
    {"Duzeltme", gb::kontrol2, &gb::menu.student_top, 85, gb::onceduzelt, false, false},
    {"Silme", gb::kontrol2, &gb::menu.student_top, 115, gb::once, false, false},
    {"Ekleme", gb::kontrol2, &gb::menu.student_top, 145, gb::sorkayit, false, false},
    {"Search", gb::kontrol3, &gb::menu.search_top, 115, gb::adara, true, false},
    {"TekTekListeleme", gb::kontrol4, &gb::menu.listing_top, 55, gb::goster, true, false},
    {"Istatistik", gb::kontgen, &gb::menu.general_top, 85, gb::cizist, true, true},
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class MenuStartTest : public GradebookTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MenuStartTest, EnterHandsControlToTheEntrysOperation) {
  const StartCase& c = GetParam();
  open_display();
  { dos::Stream f = dos::fopen("c:\\zermin\\ali.dat", "a+"); }
  std::snprintf(gb::dnr, sizeof gb::dnr, "%s", "c:\\zermin\\ali.dat");
  gb::menuciz();
  bgi::setfillstyle(bgi::SOLID_FILL, 2);
  bgi::bar(300, 300, 310, 310);  // a mark in the work area
  *c.position = c.top;
  backend_.key(13);
  if (c.explains) backend_.key(' ');
  EXPECT_EQ(c.menu().screen, c.starts);
  EXPECT_EQ(px(305, 305), c.clears ? 8 : 2);
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuStartTest, ::testing::ValuesIn(kStarts),
                         [](const auto& p) { return std::string(p.param.name); });

// With no usable active class both Listing entries end in the message box,
// which hands control to the main menu loop.
TEST_F(GradebookTest, ListingWithoutAnActiveClassShowsHata2) {
  for (const char* active : {"", "c:\\zermin\\yok.dat"}) {
    for (int entry_no = 0; entry_no < 2; ++entry_no) {
      SCOPED_TRACE(::testing::Message() << "dnr \"" << active << "\", entry " << entry_no + 1);
      restart();
      std::snprintf(gb::dnr, sizeof gb::dnr, "%s", active);
      backend_.ext(dos::kF3);
      if (entry_no == 1) backend_.ext(dos::kDown);
      backend_.key(13);
      run_screens_from(gb::menuciz);
      EXPECT_FALSE(gb::ls.is_open());
      EXPECT_TRUE(shows("listing-hata2"));
      restart();
      std::snprintf(gb::dnr, sizeof gb::dnr, "%s", active);
      backend_.ext(dos::kF3);
      if (entry_no == 1) backend_.ext(dos::kDown);
      backend_.key(13).key(' ').ext(dos::kLeft);
      run_screens_from(gb::menuciz);
      EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398) << "the box is gone";
      EXPECT_TRUE(lit(kBar[1])) << "the main loop took Left";
    }
  }
}

// An active class that opens reaches the browser: its class here is empty,
// so the browser's notice stands where the message box would; its key hands
// control to the main menu loop with every file closed.
TEST_F(GradebookTest, ListingWithAnActiveClassShowsNoMessageBox) {
  for (const bool key : {false, true}) {
    restart();
    open_display();
    { dos::Stream f = dos::fopen("c:\\zermin\\ali.dat", "a+"); }
    std::snprintf(gb::dnr, sizeof gb::dnr, "%s", "c:\\zermin\\ALI.DAT");
    backend_.ext(dos::kF3).key(13);
    if (key) backend_.key(' ');
    run_screens_from(gb::menuciz);
    if (!key) {
      EXPECT_TRUE(shows("browser-empty")) << "the browser's notice, no message box";
      EXPECT_TRUE(gb::ls.is_open()) << "the browser holds the class file";
    } else {
      EXPECT_FALSE(gb::ls.is_open()) << "the main menu loop starts with every file closed";
      EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398);
    }
  }
}

}  // namespace
}  // namespace gbtest
