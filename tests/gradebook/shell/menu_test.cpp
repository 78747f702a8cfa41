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

// The panels of the bar and of each menu.
constexpr Box kBar[] = {{20, 10, 115, 36},
                        {120, 10, 210, 36},
                        {215, 10, 330, 36},
                        {335, 10, 465, 36},
                        {470, 10, 620, 36}};
constexpr Box entry(int x1, int x2, int i) { return {x1, 55 + 30 * i, x2, 85 + 30 * i}; }
constexpr Box kFile[] = {entry(27, 125, 0), entry(27, 125, 1), entry(27, 125, 2)};
constexpr Box kStudent[] = {entry(127, 210, 0), entry(127, 210, 1), entry(127, 210, 2),
                            entry(127, 210, 3)};
constexpr Box kSearch[] = {entry(215, 390, 0), entry(215, 390, 1), entry(215, 390, 2)};
constexpr Box kListing[] = {entry(222, 425, 0), entry(222, 425, 1)};
constexpr Box kGeneral[] = {entry(342, 550, 0), entry(342, 550, 1), entry(342, 550, 2)};

// Points that show the bare work area when the menu is not drawn.
constexpr int kSearchFrameX = 300, kSearchFrameY = 146;
constexpr int kFileFrameX = 128, kFileFrameY = 148;

struct NavCase {
  const char* name;
  std::vector<Key> keys;
  std::vector<Box> lit;
  std::vector<Box> plain;
  bool search_submenu;  // the Search frame is on the screen
};

const NavCase kNavigation[] = {
    {"F1OpensFile", {F(1)}, {kBar[0], kFile[0]}, {kFile[1], kFile[2], kBar[1], kBar[4]}, false},
    {"SemicolonActsAsF1", {ch(';')}, {kBar[0], kFile[0]}, {kFile[1], kFile[2]}, false},
    {"EnterOpensTheCurrentEntry", {kEnter}, {kFile[0]}, {kFile[1]}, false},
    {"PActsAsDown", {ch('P')}, {kFile[0]}, {kFile[1], kFile[2]}, false},
    {"FileDown", {F(1), kDown}, {kFile[1]}, {kFile[0], kFile[2]}, false},
    {"FileDownWraps", {F(1), kDown, kDown, kDown}, {kFile[0]}, {kFile[1], kFile[2]}, false},
    {"FileUpWraps", {F(1), kUp}, {kFile[2]}, {kFile[0], kFile[1]}, false},
    {"FileLettersActAsArrows",
     {F(1), ch('P'), ch('P'), ch('H')},
     {kFile[1]},
     {kFile[0], kFile[2]},
     false},
    {"F2OpensStudentWithSearch",
     {F(2)},
     {kBar[1], kStudent[0]},
     {kBar[0], kStudent[1], kStudent[2], kStudent[3], kSearch[0], kSearch[1], kSearch[2]},
     true},
    {"EnterOnSearchEntryDoesNothing",
     {F(2), kEnter},
     {kStudent[0]},
     {kStudent[1], kSearch[0], kSearch[1], kSearch[2]},
     true},
    {"StudentDownRemovesSearch",
     {F(2), kDown},
     {kStudent[1]},
     {kStudent[0], kStudent[2], kStudent[3]},
     false},
    {"StudentUpHighlightsEkleme",
     {F(2), kUp},
     {kStudent[3]},
     {kStudent[0], kStudent[1], kStudent[2]},
     false},
    {"StudentDownFromLastBringsSearchBack",
     {F(2), kDown, kDown, kDown, kDown},
     {kStudent[0]},
     {kStudent[1], kStudent[2], kStudent[3], kSearch[0], kSearch[1], kSearch[2]},
     true},
    {"StudentUpToFirstBringsSearchBack",
     {F(2), kDown, kUp},
     {kStudent[0]},
     {kStudent[1], kSearch[0], kSearch[1], kSearch[2]},
     true},
    {"StudentRightOnlyFromFirst", {F(2), kDown, kRight}, {kStudent[1]}, {kStudent[0]}, false},
    {"RightEntersSearch",
     {F(2), kRight},
     {kStudent[0], kSearch[0]},
     {kSearch[1], kSearch[2]},
     true},
    {"SearchDown", {F(2), kRight, kDown}, {kSearch[1]}, {kSearch[0], kSearch[2]}, true},
    {"SearchUpWraps", {F(2), kRight, kUp}, {kSearch[2]}, {kSearch[0], kSearch[1]}, true},
    {"SearchEscHighlightsDuzeltme",
     {F(2), kRight, kEsc},
     {kStudent[1]},
     {kStudent[0], kStudent[2], kStudent[3]},
     false},
    {"SearchLeftHighlightsDuzeltme",
     {F(2), kRight, kDown, kLeft},
     {kStudent[1]},
     {kStudent[0]},
     false},
    {"F3OpensListing", {F(3)}, {kBar[2], kListing[0]}, {kListing[1], kBar[0]}, false},
    {"ListingDownUpToggle", {F(3), kDown}, {kListing[1]}, {kListing[0]}, false},
    {"ListingUpToggles", {F(3), kUp, kUp, kUp}, {kListing[1]}, {kListing[0]}, false},
    {"EqualsActsAsF3", {ch('=')}, {kBar[2], kListing[0]}, {kListing[1]}, false},
    {"F4OpensGeneral", {F(4)}, {kBar[3], kGeneral[0]}, {kGeneral[1], kGeneral[2]}, false},
    {"GeneralUpWraps", {F(4), kUp}, {kGeneral[2]}, {kGeneral[0], kGeneral[1]}, false},
    {"GeneralDownWraps",
     {F(4), kDown, kDown, kDown},
     {kGeneral[0]},
     {kGeneral[1], kGeneral[2]},
     false},
    {"RightMovesTheHighlight", {kRight}, {kBar[1]}, {kBar[0], kBar[2], kBar[3], kBar[4]}, false},
    {"RightFiveTimesReturns",
     {kRight, kRight, kRight, kRight, kRight},
     {kBar[0]},
     {kBar[1], kBar[2], kBar[3], kBar[4]},
     false},
    {"LeftWraps", {kLeft}, {kBar[4]}, {kBar[0], kBar[1], kBar[2], kBar[3]}, false},
    {"MActsAsRightKAsLeft", {ch('M'), ch('M'), ch('K')}, {kBar[1]}, {kBar[0], kBar[2]}, false},
    {"RightThenEnterOpensStudent", {kRight, kEnter}, {kBar[1], kStudent[0]}, {kBar[0]}, true},
    {"F5OnlyMovesTheHighlight", {F(5)}, {kBar[4]}, {kBar[0], kBar[1], kBar[2], kBar[3]}, false},
    {"UpInTheMainLoopIsIgnored", {kRight, kUp}, {kBar[1]}, {kBar[0]}, false},
    {"ListingEscKeepsListingCurrent", {F(3), kEsc, kEnter}, {kBar[2], kListing[0]}, {}, false},
    {"EscThenAnotherMenuShowsOnlyIt", {F(2), kEsc, F(3)}, {kListing[0]}, {kListing[1]}, false},
    {"FileEscThenF4", {F(1), kEsc, F(4)}, {kGeneral[0]}, {}, false},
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
  snap(std::string("menu-") + GetParam().name);
  for (const Box& b : GetParam().lit) EXPECT_TRUE(lit(b));
  for (const Box& b : GetParam().plain) EXPECT_TRUE(plain(b));
  if (GetParam().search_submenu) {
    EXPECT_EQ(px(kSearchFrameX, kSearchFrameY), 4) << "the Search submenu is shown";
  } else {
    EXPECT_EQ(px(kSearchFrameX, kSearchFrameY), 8) << "no Search submenu";
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigationTest, ::testing::ValuesIn(kNavigation),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GradebookTest, MenuBarLayout) {
  run_screens_from(gb::menuciz);
  snap("menubar");
  EXPECT_TRUE(lit(kBar[0]));
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(plain(kBar[i])) << i;
  const struct {
    int x;
    const char* text;
  } labels[] = {
      {42, "Dosya"}, {140, "Ogrenci"}, {230, "Listeleme"}, {355, "Genel Bilgi"}, {480, "Hakkinda"}};
  EXPECT_TRUE(text_at(42, 20, "Dosya", 15, 1));
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(text_at(labels[i].x, 20, labels[i].text, 15, 4));
  const struct {
    int x1, x2, hint_x;
    const char* hint;
  } slots[] = {{10, 110, 30, "F1 Dosya"},
               {115, 195, 120, "F2 Arama"},
               {200, 310, 205, "F3 Listeleme"},
               {315, 435, 320, "F4 Genel Bilgi"},
               {440, 630, 455, "F5 Hakkinda"}};
  for (const auto& s : slots) {
    EXPECT_EQ(px(s.x1, 455), 8) << s.hint;
    EXPECT_EQ(px(s.x2 - 2, 462), 15) << s.hint;  // raised: white right bevel
    EXPECT_TRUE(text_at(s.hint_x, 460, s.hint, 15));
  }
  EXPECT_EQ(px(8, 200), 4);    // left strip
  EXPECT_EQ(px(631, 200), 4);  // right strip
  EXPECT_EQ(px(300, 300), 8);  // work area
  EXPECT_EQ(px(5, 40), 4);     // menu bar
  EXPECT_EQ(px(300, 476), 0);  // below the bottom bar: cleared
}

struct LabelCase {
  const char* name;
  Key open;
  int x;
  std::vector<std::pair<int, std::string>> labels;  // y, text
};

const LabelCase kLabels[] = {
    {"File", F(1), 35, {{65, "Yeni Kayit"}, {95, "Aktif Dosya"}, {125, "Cikis"}}},
    {"Student",
     F(2),
     135,
     {{65, "Arama >>"}, {95, "D\x81zeltme"}, {125, "Silme"}, {155, "Ekleme"}}},
    {"Search",
     F(2),
     230,
     {{65, "Ada G\x94re Arama"}, {95, "Soyada G\x94re Arama"}, {125, "Numaraya G\x94re Ara"}}},
    {"Listing", F(3), 230, {{65, "Tek Tek Listeleme"}, {95, "T\x81m Liste"}}},
    {"General",
     F(4),
     350,
     {{70, "1.Vize _ Istatistik"}, {100, "2.Vize _ Istatistik"}, {130, "Final  _ Istatistik"}}},
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class MenuLabelTest : public GradebookTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MenuLabelTest, LabelsInWhiteOnTheirEntries) {
  backend_.ext(GetParam().open.value);
  run_screens_from(gb::menuciz);
  snap(std::string("open-") + GetParam().name);
  for (const auto& [y, text] : GetParam().labels) EXPECT_TRUE(text_at(GetParam().x, y, text, 15));
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuLabelTest, ::testing::ValuesIn(kLabels),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GradebookTest, MenuFramesAreRaisedRed) {
  const struct {
    std::uint8_t key;
    Box frame;
  } menus[] = {{dos::kF1, {20, 45, 130, 150}},
               {dos::kF2, {120, 45, 215, 180}},
               {dos::kF3, {215, 45, 430, 120}},
               {dos::kF4, {335, 45, 555, 150}}};
  for (const auto& m : menus) {
    restart();
    backend_.ext(m.key);
    run_screens_from(gb::menuciz);
    EXPECT_EQ(px(m.frame.x1, m.frame.y2), 8) << m.frame.x1;
    EXPECT_EQ(px(m.frame.x1 + 6, m.frame.y2 - 5), 4) << m.frame.x1;
    EXPECT_EQ(px(m.frame.x1 + 2, m.frame.y2 - 5), 0) << "raised: black left bevel";
    EXPECT_EQ(px(m.frame.x1 + 6, m.frame.y2 - 2), 0) << "raised: black bottom bevel";
  }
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
  snap("about-from-menu");
  EXPECT_EQ(px(250 + 100, 250), 1) << "an About bar";
  EXPECT_EQ(px(220 + 40, 145), 1) << "the outer circle";
  EXPECT_GT(count({205, 105, 400, 160}, 15), 200) << "the author's name";
  EXPECT_EQ(bgi::getcolor(), 3);
  restart();
  backend_.ext(dos::kF5).ext(dos::kDown).ext(dos::kF1);
  run_screens_from(gb::menuciz);
  EXPECT_EQ(px(250 + 100, 250), 1) << "Down shows About too, and it stays";
  EXPECT_TRUE(lit(kFile[0])) << "F1 right after About opens the File menu";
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
      snap("listing-hata2");
      EXPECT_FALSE(gb::ls.is_open());
      EXPECT_TRUE(text_at(100, 100, "Yazdiginiz Dosya Acilamiyor.", 4, 15));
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
      EXPECT_FALSE(text_at(100, 100, "Yazdiginiz Dosya Acilamiyor.", 4, 15)) << "no message box";
      EXPECT_TRUE(text_at(160, 120, "Dosyada Kayit Bulunmuyor!", 15, 4)) << "the browser's notice";
      EXPECT_TRUE(gb::ls.is_open()) << "the browser holds the class file";
    } else {
      EXPECT_FALSE(gb::ls.is_open()) << "the main menu loop starts with every file closed";
      EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398);
    }
  }
}

}  // namespace
}  // namespace gbtest
