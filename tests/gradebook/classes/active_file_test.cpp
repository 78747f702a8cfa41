// The active class screen: what it shows, the name it takes, the failure
// message and the keys that leave it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/classes/classes_fixture.h"

namespace gbtest {
namespace {

constexpr Box kCurrentBox = {300, 100, 500, 130};
constexpr Box kMessage = {140, 355, 560, 380};  // where both messages are drawn
constexpr char kNotFound[] = "Bu Ada Sahip bir Dosya Bunamadi!";
constexpr char kDone[] = "Aktif Dosyayi Butun Islemlerde Kullanabilirsiniz";

class ActiveFileTest : public ClassesTest {
 protected:
  // F1, "Aktif Dosya", then the keys.
  void visit(const std::string& keys) {
    open_file_entry(1);
    type(keys);
    run();
  }
  void set_active(const char* path) { std::snprintf(gb::dnr, sizeof gb::dnr, "%s", path); }
};

TEST_F(ActiveFileTest, FirstVisitShowsNoActiveFile) {
  visit("");
  snap("aktif-first");
  EXPECT_TRUE(panel_is({100, 100, 550, 130}, 3, 0));
  EXPECT_TRUE(panel_is({100, 140, 550, 170}, 3, 0));
  EXPECT_TRUE(panel_is(kCurrentBox, 0, 0));
  EXPECT_TRUE(panel_is({300, 140, 500, 170}, 0, 0));
  EXPECT_TRUE(panel_is({100, 200, 550, 230}, 4, 0));
  EXPECT_TRUE(panel_is({100, 240, 550, 270}, 1, 0));
  EXPECT_TRUE(text_at(110, 115, "Su Andaki Aktif Dosya", 1, 3));
  EXPECT_TRUE(text_at(110, 155, "Yeni Aktif Dosya", 1, 3));
  EXPECT_TRUE(text_at(320, 115, "Aktif Dosya Yok", 3, 0));
  EXPECT_TRUE(text_at(120, 215, "< BOSLUK >", 14, 4));
  EXPECT_TRUE(text_at(130, 255, "< ESC >", 14, 1));
  EXPECT_TRUE(text_at(230, 215, "Aktif Dosyayi Degistir", 15, 4));
  EXPECT_TRUE(text_at(230, 255, "Iptal", 15, 1));
  EXPECT_EQ(count({100, 400, 550, 430}, 15), 0) << "no hint before Space";
}

// What stands in the current-file box for each dnr.
TEST_F(ActiveFileTest, ShowsTheActivePathOnlyWhenItsFileOpens) {
  put("ALI.dat", "");
  set_active("c:\\zermin\\ALI.dat");
  visit("");
  EXPECT_TRUE(text_at(320, 115, "c:\\zermin\\ALI.dat", 3, 0));
  restart();
  set_active("c:\\zermin\\GITTI.dat");  // chosen once, deleted since
  visit("");
  EXPECT_TRUE(text_at(320, 115, "Aktif Dosya Yok", 3, 0));
}

TEST_F(ActiveFileTest, ANameInAnyCaseMakesItsClassActive) {
  put("ALI.dat", Bytes(34, 'x'));
  visit(" aLi\r");
  snap("aktif-done");
  EXPECT_STREQ(gb::dnr, "c:\\zermin\\ALI.dat");
  EXPECT_STREQ(gb::dfr, "ALI.dat");
  EXPECT_STREQ(gb::dft, "ALI.dat");
  EXPECT_STREQ(gb::dnm, "ALI.dat");
  EXPECT_TRUE(panel_is({100, 400, 550, 430}, 15, 0));
  EXPECT_TRUE(text_at(150, 415, "Dosyanin Uzantisini ve Yolunu Yazmayiniz", 4, 15));
  EXPECT_TRUE(cells(45, 10, "ALI ", 7)) << "the name echoed, the mark gone";
  EXPECT_TRUE(text_at(320, 115, "c:\\zermin\\ALI.dat", 14, 0));
  EXPECT_TRUE(text_at(140, 360, kDone, 14));
  EXPECT_GT(count(kMessage, 0), 100) << "the message's shadow";
  EXPECT_TRUE(gb::open_active_class()) << "the class works for the other operations";
}

TEST_F(ActiveFileTest, AnyKeyAfterSuccessReturnsWithTheFileEntryCurrent) {
  put("ALI.dat", "");
  gb::menu.bar_left = 335;  // whatever it was
  gb::menu.bar_right = 465;
  visit(" ali\rx");
  EXPECT_EQ(gb::menu.bar_left, 20);
  EXPECT_EQ(gb::menu.bar_right, 115);
  EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398) << "the work area repainted";
  EXPECT_FALSE(gb::ls.is_open());
}

TEST_F(ActiveFileTest, AMissingNameLeavesNoClassActiveAndSaysSo) {
  put("ALI.dat", "");
  set_active("c:\\zermin\\ALI.dat");
  visit(" yok\r");
  snap("aktif-failed");
  EXPECT_STREQ(gb::dnr, "c:\\zermin\\YOK.dat") << "the name that failed is kept";
  EXPECT_STREQ(gb::dft, "YOK.dat");
  EXPECT_TRUE(text_at(180, 360, kNotFound, 14));
  EXPECT_GT(count(kMessage, 0), 100) << "the message's shadow";
  EXPECT_TRUE(text_at(320, 115, "Aktif Dosya Yok", 3, 0)) << "the screen again";
  EXPECT_FALSE(gb::open_active_class());
  EXPECT_FALSE(exists("YOK.dat")) << "nothing is created";
}

TEST_F(ActiveFileTest, FailureThenEscLeavesNoClassActive) {
  put("ALI.dat", "");
  set_active("c:\\zermin\\ALI.dat");
  visit(" yok\r\x1b");
  EXPECT_EQ(gb::menu.bar_left, 20);
  EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398);
  EXPECT_FALSE(gb::open_active_class());
}

TEST_F(ActiveFileTest, SpaceAgainErasesTheOldFailureMessage) {
  visit(" yok\r ");
  snap("aktif-retry");
  EXPECT_EQ(count_not(kMessage, 8), 0) << "the failure message is gone";
  EXPECT_TRUE(cells(45, 10, "_", 7)) << "the field waits again";
}

TEST_F(ActiveFileTest, EnterAndOtherKeysDoNothing) {
  visit("");
  const gfx::Bitmap shown = platform::screen();
  restart();
  open_file_entry(1);
  type("\r\ra9");
  backend_.ext(dos::kDown);
  run();
  EXPECT_EQ(std::memcmp(shown.data(), platform::screen().data(), gfx::kWidth * gfx::kHeight), 0);
  EXPECT_EQ(gb::dnr[0], '\0');
}

TEST_F(ActiveFileTest, EscLeavesWithTheFileEntryCurrent) {
  gb::menu.bar_left = 120;
  visit("\x1b");
  EXPECT_EQ(gb::menu.bar_left, 20);
  EXPECT_EQ(gb::menu.bar_right, 115);
  EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398);
}

TEST_F(ActiveFileTest, EscInTheNameFieldKeepsTheActiveClass) {
  put("ALI.dat", "");
  set_active("c:\\zermin\\ALI.dat");
  visit(" ve\x1b");
  EXPECT_STREQ(gb::dnr, "c:\\zermin\\ALI.dat");
  EXPECT_EQ(count({20, 49, 619, 446}, 8), 600 * 398);
  EXPECT_TRUE(gb::open_active_class());
}

}  // namespace
}  // namespace gbtest
