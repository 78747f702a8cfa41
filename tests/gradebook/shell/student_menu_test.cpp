// The Student menu's entries start their screens, and what all four
// operations share: a class file that cannot be written is read, and only
// its writes are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/records/entries.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/files/dosfs.h"
#include "tests/gradebook/records/records_fixture.h"

namespace gbtest {
namespace {

using StudentMenu = RecordsTest;

const Bytes kAli = record("ALI", "VELI", "12", 10, 20, 30);

struct Key {
  bool extended;
  std::uint8_t value;
};

TEST_F(StudentMenu, EachEntryStartsItsScreen) {
  struct Case {
    const char* entry;
    std::vector<Key> keys;
    const char* screen;  // its first screen: student-menu-<screen>.png
  };
  const Key down = {true, dos::kDown}, up = {true, dos::kUp}, right = {true, dos::kRight},
            enter = {false, '\r'}, f2 = {true, dos::kF2};
  const Case cases[] = {
      {"Ekleme", {f2, up, enter}, "add"},
      {"Silme", {f2, down, down, enter}, "delete"},
      {"D\x81zeltme", {f2, down, enter}, "edit"},
      {"Ada G\x94re Arama", {f2, right, enter}, "search-by-name"},
      {"Soyada G\x94re Arama", {f2, right, down, enter}, "search-by-surname"},
      {"Numaraya G\x94re Ara", {f2, right, up, enter}, "search-by-number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    restart();
    lay_class(kAli);
    for (const Key& k : c.keys) {
      backend_.wait(1);
      if (k.extended)
        backend_.ext(k.value);
      else
        backend_.key(k.value);
    }
    run(gb::menuciz);
    EXPECT_TRUE(shows(std::string("student-menu-") + c.screen));
  }
}

// A class file the user may not write is still read: the search shows its
// record, and add, delete and edit get as far as their write, which the
// write-failure box reports (as a full disk's is); the file keeps its bytes.
struct WriteCase {
  const char* what;
  gb::Screen screen;
  const char* keys;  // from the form to the write
};
const WriteCase kWrites[] = {
    {"add", gb::sorkayit, "can\ruzun\r7\r1\r2\r3\r\r"},
    {"delete", gb::once, "\r\r12\rx\r"},
    {"edit", gb::onceduzelt, "\r\r12\rx1zeki\r "},
};

TEST_F(StudentMenu, AReadOnlyClassFileIsReadAndItsWritesAreRefused) {
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(c.what);
    restart();
    lay_class(kAli);
    make_read_only();
    backend_.wait(1).keys(c.keys);
    run(c.screen);
    EXPECT_FALSE(open_failure_shown());
    EXPECT_TRUE(write_failure_shown());
    EXPECT_EQ(class_bytes(), kAli);
  }
  restart();
  lay_class(kAli);
  make_read_only();
  gb::menu.search_kind = 3;
  backend_.wait(1).keys("12\r");
  run(gb::adara);
  EXPECT_TRUE(text_at(260, 165, "ALI", 14, 0)) << "the search shows the record";
  EXPECT_EQ(class_bytes(), kAli);
}

// A window opened read-only beside another on the same drive C: each write
// shows the same box, a line on stderr says why, and the file keeps its bytes.
TEST_F(StudentMenu, AWindowThatOnlyReadsRefusesEveryWriteAndSaysWhy) {
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(c.what);
    restart();
    lay_class(kAli);
    dos::refuse_writes(true);
    backend_.wait(1).keys(c.keys);
    testing::internal::CaptureStderr();
    run(c.screen);
    const std::string said = testing::internal::GetCapturedStderr();
    dos::refuse_writes(false);
    EXPECT_TRUE(write_failure_shown());
    EXPECT_EQ(class_bytes(), kAli);
    EXPECT_EQ(said,
              "gradebook: salt okunur: bu C sürücüsü başka bir pencerede açık, hiçbir şey "
              "yazılmadı\n");
  }
}

}  // namespace
}  // namespace gbtest
