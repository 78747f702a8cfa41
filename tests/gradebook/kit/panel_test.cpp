// The bevelled panel and the two message boxes.
#include "gradebook/kit/panel.h"

#include <gtest/gtest.h>

#include "gradebook/kit/menu_state.h"
#include "gradebook/listing/class_list.h"
#include "gradebook/listing/entries.h"
#include "gradebook/records/entries.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/stats/entries.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/failing_length.h"
#include "tests/gradebook/harness.h"
#include "tests/gradebook/records/records_fixture.h"

namespace gbtest {
namespace {

class PanelTest : public GradebookTest {
 protected:
  void SetUp() override {
    GradebookTest::SetUp();
    open_display();
    background();
  }
  static void background() {
    bgi::setfillstyle(bgi::SOLID_FILL, kBackground);
    bgi::bar(0, 0, 639, 479);
  }
  static constexpr int kBackground = 6;
};

// Both kinds on the background: the outline in dark grey, the bevel lines
// 2 pixels in (where two lines meet at a corner and disagree the later
// wins, black in both kinds), the face from 4 pixels in to its corners; the
// rings 1 and 3 pixels in keep what was there, and so does the outside.
TEST_F(PanelTest, OutlineFaceBevelAndUntouchedRingForBothKinds) {
  const struct {
    int tip;
    const char* screen;
  } kinds[] = {{0, "panel-pressed"}, {1, "panel-raised"}};
  for (const auto& c : kinds) {
    SCOPED_TRACE(c.screen);
    background();
    gb::buton(100, 100, 200, 160, 2, "", static_cast<std::int16_t>(c.tip));
    EXPECT_TRUE(shows(c.screen));
    // What it leaves current: colour 0, default font, horizontal, size by kind.
    EXPECT_EQ(bgi::getcolor(), 0);
    const gfx::TextStyle style = platform::painter().text_style();
    EXPECT_EQ(style.font, bgi::DEFAULT_FONT);
    EXPECT_EQ(style.direction, bgi::HORIZ_DIR);
    EXPECT_EQ(style.size, c.tip == 1 ? 0 : 1);
  }
}

TEST_F(PanelTest, EmptyCaptionStillSetsTheTextStyle) {
  for (int tip : {0, 1}) {
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::VERT_DIR, 5);
    bgi::setcolor(14);
    gb::buton(10, 10, 60, 40, 4, "", static_cast<std::int16_t>(tip));
    const gfx::TextStyle style = platform::painter().text_style();
    EXPECT_EQ(style.font, bgi::DEFAULT_FONT) << tip;
    EXPECT_EQ(style.direction, bgi::HORIZ_DIR) << tip;
    EXPECT_EQ(style.size, tip == 1 ? 0 : 1) << tip;
    EXPECT_EQ(bgi::getcolor(), 0) << tip;
  }
}

// The caption in black, 14 pixels in; two pixels lower on a raised panel
// (below) than on a pressed one (above).
TEST_F(PanelTest, CaptionInBlackLowerOnARaisedPanel) {
  gb::buton(100, 100, 300, 140, 15, "Ab", 0);
  gb::buton(100, 200, 300, 240, 15, "Ab", 1);
  EXPECT_TRUE(shows("panel-captions"));
}

// Highlights move by drawing the other kind over the same rectangle: only
// face and bevel may change, the outline and the rings stay.
TEST_F(PanelTest, OneKindOverTheOtherChangesOnlyFaceAndBevel) {
  const Box b{100, 100, 200, 160};
  for (int first : {0, 1}) {
    background();
    gb::buton(100, 100, 200, 160, first == 0 ? 1 : 4, "", static_cast<std::int16_t>(first));
    const gfx::Bitmap before = platform::screen();
    const int second = 1 - first;
    gb::buton(100, 100, 200, 160, second == 0 ? 1 : 4, "", static_cast<std::int16_t>(second));
    for (int y = b.y1 - 2; y <= b.y2 + 2; ++y) {
      for (int x = b.x1 - 2; x <= b.x2 + 2; ++x) {
        const bool face = x >= b.x1 + 4 && x <= b.x2 - 4 && y >= b.y1 + 4 && y <= b.y2 - 4;
        const bool bevel = (x == b.x1 + 2 || x == b.x2 - 2) && y >= b.y1 + 2 && y <= b.y2 - 2;
        const bool bevel_h = (y == b.y1 + 2 || y == b.y2 - 2) && x >= b.x1 + 2 && x <= b.x2 - 2;
        if (face || bevel || bevel_h) continue;
        ASSERT_EQ(px(x, y), before.get(x, y)) << "(" << x << "," << y << ") first tip " << first;
      }
    }
    EXPECT_TRUE(second == 0 ? lit(b) : plain(b));
  }
}

TEST_F(PanelTest, PanelsBeyondTheScreenAreClipped) {
  gb::buton(0, 0, 650, 480, 8, "", 0);
  // The face reaches the right edge; the bottom bevel is on the screen.
  EXPECT_TRUE(shows("panel-clipped"));
}

TEST_F(PanelTest, SilRepaintsTheWorkArea) {
  gb::sil();
  EXPECT_TRUE(shows("panel-work-area")) << "pressed, from (16,45) to (623,450)";
}

// ---- message boxes -------------------------------------------------------

// Each box over the menu bar and the work area: its lines in red on white,
// the exclamation mark below.
struct MessageBoxCase {
  const char* name;
  void (*show)();
};

const MessageBoxCase kBoxes[] = {
    {"hata2", gb::hata2},
    {"hata1", gb::hata1},
    {"show_write_failure", gb::show_write_failure},
};

const MessageBoxCase* g_box = nullptr;
bool g_box_returned = false;

gb::Next show_box() {
  gb::menuciz();
  g_box->show();
  g_box_returned = true;
  return {gb::kontrol};
}

void PrintTo(const MessageBoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxTest : public GradebookTest,
                       public ::testing::WithParamInterface<MessageBoxCase> {};

TEST_P(MessageBoxTest, BoxTextsAndMarkThenOneKey) {
  g_box = &GetParam();
  g_box_returned = false;
  run_screens_from(show_box);  // waits for its key: the script is empty
  EXPECT_FALSE(g_box_returned);
  EXPECT_TRUE(shows(std::string("message-") + GetParam().name));
}

TEST_P(MessageBoxTest, AKeyRepaintsTheWorkAreaAndGoesToTheMainMenuLoop) {
  g_box = &GetParam();
  g_box_returned = false;
  backend_.key('x').ext(dos::kRight);  // the box takes 'x'; the loop then moves right
  run_screens_from(show_box);
  EXPECT_FALSE(g_box_returned);
  EXPECT_EQ(gb::menu.bar_left, 120);
  EXPECT_TRUE(shows("menu-bar-2")) << "the work area repainted, Ogrenci lit";
}

TEST_P(MessageBoxTest, AnExtendedKeyLeavesItsScanCodeForTheMainMenuLoop) {
  g_box = &GetParam();
  backend_.ext(dos::kF1);
  run_screens_from(show_box);
  EXPECT_TRUE(shows("menu-file-1")) << "F1 opened the File menu";
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& p) { return std::string(p.param.name); });

// A class file whose length cannot be read (a failed fstat) is a class
// file that cannot be read: every screen that counts its records shows
// what it shows for one that cannot be opened (the box of hata2, or the
// chart's "no active file or no records"), never the class as empty.
using RecordCount = RecordsTest;

TEST_F(RecordCount, ALengthThatCannotBeReadIsAFailureNotAnEmptyClass) {
  const struct {
    const char* what;
    gb::Screen screen;
    const char* keys;
    bool open_failure;  // hata2's box; else the chart's notice
  } cases[] = {
      {"the browser",
       [] {
         gb::ls = dos::fopen(gb::dnr, "r");
         return gb::goster();
       },
       "", true},
      {"the class list",
       [] {
         gb::ls = dos::fopen(gb::dnr, "r");
         return gb::listele();
       },
       "", true},
      {"a search", gb::adara, "12\r", true},
      {"the edit form", gb::onceduzelt, "\r\r12\rx", true},
      {"the delete form", gb::once, "\r\r12\rx", true},
      {"the chart", gb::cizist, "", false},
  };
  const Bytes two = record("ALI", "VELI", "12", 10, 20, 30) + record("CAN", "UZUN", "7", 1, 2, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    lay_class(two);
    gb::menu.search_kind = 3;
    gb::menu.exam = 1;
    backend_.wait(1).keys(c.keys);
    const FailingLength failing(class_path());
    run(c.screen);
    EXPECT_GT(failing.failures(), 0) << "the length was asked for";
    if (c.open_failure) {
      EXPECT_TRUE(open_failure_shown());
    } else {
      EXPECT_TRUE(text_at(120, 125, "Herhangi Bir Aktif Dosya Yok Yada Dosyada Kayit Yok", 14));
    }
    EXPECT_EQ(class_bytes(), two);
  }
}

}  // namespace
}  // namespace gbtest
