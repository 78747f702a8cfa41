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
  // The current and the new file's boxes, "Aktif Dosya Yok", the keys; no
  // hint before Space.
  EXPECT_TRUE(shows("active-first"));
}

// What stands in the current-file box for each dnr.
TEST_F(ActiveFileTest, ShowsTheActivePathOnlyWhenItsFileOpens) {
  put("ALI.dat", "");
  set_active("c:\\zermin\\ALI.dat");
  visit("");
  EXPECT_TRUE(shows("active-current-ali"));
  restart();
  set_active("c:\\zermin\\GITTI.dat");  // chosen once, deleted since
  visit("");
  EXPECT_TRUE(shows("active-first")) << "Aktif Dosya Yok";
}

TEST_F(ActiveFileTest, ANameInAnyCaseMakesItsClassActive) {
  put("ALI.dat", Bytes(34, 'x'));
  visit(" aLi\r");
  EXPECT_STREQ(gb::dnr, "c:\\zermin\\ALI.dat");
  EXPECT_STREQ(gb::dfr, "ALI.dat");
  EXPECT_STREQ(gb::dft, "ALI.dat");
  EXPECT_STREQ(gb::dnm, "ALI.dat");
  // The hint, the name echoed without the mark, the new path in yellow and
  // the message on its shadow.
  EXPECT_TRUE(shows("active-done"));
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
  EXPECT_STREQ(gb::dnr, "c:\\zermin\\YOK.dat") << "the name that failed is kept";
  EXPECT_STREQ(gb::dft, "YOK.dat");
  EXPECT_TRUE(shows("active-failed")) << "the message on its shadow, Aktif Dosya Yok";
  EXPECT_FALSE(gb::open_active_class());
  EXPECT_FALSE(exists("YOK.dat")) << "nothing is created";
}

// A temporary file a kill left is there to open, but it is the program's:
// a student added to it would go at the next rewrite. (The field takes no
// digits, so the weights files' names cannot be typed.)
TEST_F(ActiveFileTest, TheProgramsOwnFilesAreNoClassToMakeActive) {
  for (const char* name : {"degisim", "DEGISIM"}) {
    restart();
    const std::string file = "DEGISIM.dat";
    put(file, Bytes(34, 'x'));
    set_active("c:\\zermin\\ALI.dat");
    visit(std::string(" ") + name + "\r");
    EXPECT_EQ(gb::dnr[0], '\0') << name;
    EXPECT_FALSE(gb::open_active_class()) << name;
    EXPECT_EQ(get(file), Bytes(34, 'x')) << name;
  }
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
  EXPECT_TRUE(shows("active-retry")) << "the failure message gone, the field waiting again";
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
