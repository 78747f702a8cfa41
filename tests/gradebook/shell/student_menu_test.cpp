// The Student menu's entries start their screens, and what all four
// operations share: a class file that cannot be written is read, and only
// its writes are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/records/entries.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/files/dosfs.h"
#include "tests/gradebook/failing_length.h"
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

// A replace of the class that a start could not finish (the new weights
// could not be read: EIO) is read as it will be, and every write to its
// files is refused as on a drive that cannot be written, whatever spelling
// of the name reaches them: an edit of the old class file would be undone,
// unseen, by the next start that finishes the replace. The same box, a line
// on stderr saying why, every file as it was; the next start that can read
// the new weights finishes the replace.
class WaitingReplace : public RecordsTest {
 protected:
  static Bytes weights(int first) {
    gb::dyuz w;
    w.yuz1 = static_cast<std::int16_t>(first);
    w.yuz2 = w.yuz3 = static_cast<std::int16_t>((100 - first) / 2);
    std::snprintf(w.dosis, sizeof w.dosis, "SINIF.dat");
    const auto bytes = gb::encode(w);
    return {bytes.begin(), bytes.end()};
  }
  Bytes data_file(const char* name) const {
    std::ifstream in(drive_ / "zermin" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void put(const char* name, const Bytes& bytes) const {
    std::ofstream(drive_ / "zermin" / name, std::ios::binary) << bytes;
  }
  // SINIF.dat and its weights replaced up to the moves; a start whose read
  // of the new weights fails; the screens then use this spelling.
  void replace_waits(const char* dnr) {
    lay_class(kAli);
    put("yuzde1.dat", kOldWeights);
    put("degisim.dat", kNewClass);
    put("yuzde2.dat", kNewWeights);
    put("degisim.log", "SINIF.dat\n" + std::to_string(kNewWeights.size()) + "\n" + kNewWeights);
    {
      const FailingLength failing(drive_ / "zermin" / "yuzde2.dat");
      const std::string said = gb::finish_interrupted_put().said;
      ASSERT_NE(said.find("could not be finished (Input/output error)"), std::string::npos) << said;
    }
    std::snprintf(gb::dnr, sizeof gb::dnr, "%s", dnr);
    std::snprintf(gb::dft, sizeof gb::dft, "%s", dnr + 10);
  }
  void expect_files_as_they_were() const {
    EXPECT_EQ(class_bytes(), kAli);
    EXPECT_EQ(data_file("degisim.dat"), kNewClass);
    EXPECT_EQ(data_file("yuzde1.dat"), kOldWeights);
    EXPECT_EQ(data_file("yuzde2.dat"), kNewWeights);
  }

  const Bytes kOldWeights = weights(50);
  const Bytes kNewWeights = weights(20);
  const Bytes kNewClass = kAli + record("CAN", "UZUN", "7", 1, 2, 3);
};

TEST_F(WaitingReplace, EveryWriteToItsFilesIsRefusedAndSaysWhy) {
  for (const char* dnr : {"c:\\zermin\\SINIF.dat", "C:\\ZERMIN\\sinif.DAT"}) {
    for (const WriteCase& c : kWrites) {
      SCOPED_TRACE(std::string(c.what) + " through " + dnr);
      restart();
      replace_waits(dnr);
      backend_.wait(1).keys(c.keys);
      testing::internal::CaptureStderr();
      run(c.screen);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(write_failure_shown());
      EXPECT_EQ(said,
                "gradebook: yarım kalmış bir sınıf değişikliği bitirilmeyi bekliyor, hiçbir şey "
                "yazılmadı: C sürücüsü yazılabilir olduğunda programı yeniden başlatın\n");
      expect_files_as_they_were();
    }
  }
  EXPECT_EQ(gb::finish_interrupted_put().said, "");
  EXPECT_EQ(class_bytes(), kNewClass) << "the replace finished, nothing of the edits lost";
  EXPECT_EQ(data_file("yuzde1.dat"), kNewWeights);
}

// Another class's file is no file of the waiting replace: an add and an
// edit in place go on there. A delete is refused all the same, as it goes
// through the temporary file that holds the waiting class.
TEST_F(WaitingReplace, AnotherClassTakesAddsAndEditsButNoDelete) {
  const struct {
    const WriteCase& write;
    bool written;
  } cases[] = {{kWrites[0], true}, {kWrites[1], false}, {kWrites[2], true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write.what);
    restart();
    replace_waits("c:\\zermin\\SINIF.dat");
    lay_class(kAli, "VELI.dat");
    backend_.wait(1).keys(c.write.keys);
    testing::internal::CaptureStderr();
    run(c.write.screen);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(static_cast<bool>(write_failure_shown()), !c.written) << said;
    EXPECT_EQ(class_bytes() != kAli, c.written);
    EXPECT_EQ(data_file("SINIF.dat"), kAli);
    EXPECT_EQ(data_file("degisim.dat"), kNewClass);
    EXPECT_EQ(data_file("yuzde1.dat"), kOldWeights);
  }
}

}  // namespace
}  // namespace gbtest
