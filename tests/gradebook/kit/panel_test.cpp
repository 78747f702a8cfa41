// The bevelled panel and the two message boxes.
#include "gradebook/kit/panel.h"

#include <gtest/gtest.h>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/harness.h"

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

struct BevelCase {
  int tip;
  int top_right, bottom_left;  // the two corners whose lines agree
  int left, top, right, bottom;
};

// Corners where the lines disagree: the later line wins, black in both kinds.
constexpr BevelCase kBevels[] = {
    {1, 15, 0, 0, 15, 15, 0},
    {0, 0, 15, 15, 0, 0, 15},
};

TEST_F(PanelTest, OutlineFaceBevelAndUntouchedRingForBothKinds) {
  const int x1 = 100, y1 = 100, x2 = 200, y2 = 160;
  for (const BevelCase& c : kBevels) {
    SCOPED_TRACE(::testing::Message() << "tip " << c.tip);
    background();
    gb::buton(x1, y1, x2, y2, 2, "", static_cast<std::int16_t>(c.tip));
    // Outline in dark grey on all four sides.
    for (int x : {x1, 150, x2}) EXPECT_EQ(px(x, y1), 8) << x;
    for (int x : {x1, 150, x2}) EXPECT_EQ(px(x, y2), 8) << x;
    for (int y : {y1, 130, y2}) EXPECT_EQ(px(x1, y), 8) << y;
    for (int y : {y1, 130, y2}) EXPECT_EQ(px(x2, y), 8) << y;
    // Bevel lines 2 pixels in.
    EXPECT_EQ(px(x1 + 2, 130), c.left);
    EXPECT_EQ(px(150, y1 + 2), c.top);
    EXPECT_EQ(px(x2 - 2, 130), c.right);
    EXPECT_EQ(px(150, y2 - 2), c.bottom);
    EXPECT_EQ(px(x1 + 2, y1 + 2), 0);
    EXPECT_EQ(px(x2 - 2, y2 - 2), 0);
    EXPECT_EQ(px(x2 - 2, y1 + 2), c.top_right);
    EXPECT_EQ(px(x1 + 2, y2 - 2), c.bottom_left);
    // The face from 4 pixels in, to its corners.
    EXPECT_EQ(px(x1 + 4, y1 + 4), 2);
    EXPECT_EQ(px(x2 - 4, y2 - 4), 2);
    EXPECT_EQ(count({x1 + 4, y1 + 4, x2 - 4, y2 - 4}, 2), (x2 - x1 - 7) * (y2 - y1 - 7));
    // The rings 1 and 3 pixels in keep what was there; outside is untouched.
    for (int i : {1, 3}) {
      EXPECT_EQ(px(x1 + i, 130), kBackground);
      EXPECT_EQ(px(x2 - i, 130), kBackground);
      EXPECT_EQ(px(150, y1 + i), kBackground);
      EXPECT_EQ(px(150, y2 - i), kBackground);
      EXPECT_EQ(px(x1 + i, y1 + i), kBackground);
      EXPECT_EQ(px(x2 - i, y2 - i), kBackground);
    }
    EXPECT_EQ(px(x1 - 1, y1 - 1), kBackground);
    EXPECT_EQ(px(x2 + 1, y2 + 1), kBackground);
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

TEST_F(PanelTest, CaptionInBlackLowerOnARaisedPanel) {
  for (int tip : {0, 1}) {
    gb::buton(100, 100, 300, 140, 15, "Ab", static_cast<std::int16_t>(tip));
    EXPECT_TRUE(text_at(114, 107 + 2 * tip, "Ab", 0, 15)) << "tip " << tip;
  }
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
  EXPECT_EQ(px(0, 0), 8);
  EXPECT_EQ(px(639, 476), 8);   // the face reaches the right edge
  EXPECT_EQ(px(639, 478), 15);  // the bottom bevel is on the screen
  EXPECT_EQ(px(639, 479), kBackground);
  EXPECT_EQ(px(2, 240), 15);
  EXPECT_EQ(px(1, 240), kBackground);
}

TEST_F(PanelTest, SilRepaintsTheWorkArea) {
  gb::sil();
  EXPECT_EQ(px(16, 45), 8);
  EXPECT_EQ(px(18, 240), 15);  // pressed: white left bevel
  EXPECT_EQ(px(300, 47), 0);   // black top bevel
  EXPECT_EQ(px(300, 300), 8);
  EXPECT_EQ(px(621, 240), 0);
  EXPECT_EQ(px(15, 240), kBackground);
  EXPECT_EQ(px(624, 240), kBackground);
  EXPECT_EQ(px(300, 44), kBackground);
  EXPECT_EQ(px(300, 451), kBackground);
}

// ---- message boxes -------------------------------------------------------

struct BoxLine {
  int y;
  const char* text;
};

struct MessageBoxCase {
  const char* name;
  void (*show)();
  int bottom;
  std::vector<BoxLine> lines;
};

const MessageBoxCase kBoxes[] = {
    {"hata2",
     gb::hata2,
     180,
     {{100, "Yazdiginiz Dosya Acilamiyor."},
      {120, "Yazdiginiz Dosya C:\\zermin Dizininde Bulunmuyor"},
      {140, "Veya Su Anda Aktif Degil"},
      {160, "Aktif Dosya Ismine Bu Dosyanin Ismini Veriniz"}}},
    {"hata1",
     gb::hata1,
     200,
     {{100, "Yazdiginiz Dosya Olustulamiyor."},
      {140, "Yazdiginiz Dosya Ismi Dos Formatina Uygun Degil"},
      {180, "Lutfen Dosya Ismini Dos Formatina Uygun Girin"}}},
    {"show_write_failure",
     gb::show_write_failure,
     180,
     {{100, "Kayit Dosyaya Yazilamadi"}, {140, "Disk Dolu Veya Dosya Yazmaya Kapali"}}},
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
  snap(GetParam().name);
  EXPECT_FALSE(g_box_returned);
  const int bottom = GetParam().bottom;
  EXPECT_EQ(px(80, 80), 8);
  EXPECT_EQ(px(550, bottom), 8);
  EXPECT_EQ(px(300, bottom - 10), 15);
  EXPECT_EQ(px(84, 90), 15);
  EXPECT_EQ(px(300, bottom + 5), 8);  // the work area below
  for (const BoxLine& l : GetParam().lines) EXPECT_TRUE(text_at(100, l.y, l.text, 4, 15));
  // Nothing on the rows between the lines.
  for (int y = 100; y <= bottom - 10; y += 20) {
    bool listed = false;
    for (const BoxLine& l : GetParam().lines) listed = listed || l.y == y;
    if (!listed) {
      EXPECT_EQ(count({90, y, 540, y + 7}, 15), 451 * 8) << y;
    }
  }
  // The exclamation mark: a bar and a dot.
  EXPECT_EQ(px(310, 300), 4);
  EXPECT_EQ(px(310, 380), 4);
  EXPECT_EQ(px(310, 360), 8);
  EXPECT_EQ(px(300, 250), 8);
}

TEST_P(MessageBoxTest, AKeyRepaintsTheWorkAreaAndGoesToTheMainMenuLoop) {
  g_box = &GetParam();
  g_box_returned = false;
  backend_.key('x').ext(dos::kRight);  // the box takes 'x'; the loop then moves right
  run_screens_from(show_box);
  EXPECT_FALSE(g_box_returned);
  EXPECT_EQ(count({20, 50, 619, 446}, 8), 600 * 397);
  EXPECT_TRUE(lit({120, 10, 210, 36}));
  EXPECT_TRUE(plain({20, 10, 115, 36}));
  EXPECT_EQ(gb::menu.bar_left, 120);
}

TEST_P(MessageBoxTest, AnExtendedKeyLeavesItsScanCodeForTheMainMenuLoop) {
  g_box = &GetParam();
  backend_.ext(dos::kF1);
  run_screens_from(show_box);
  EXPECT_TRUE(lit({27, 55, 125, 85}));  // F1 opened the File menu
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gbtest
