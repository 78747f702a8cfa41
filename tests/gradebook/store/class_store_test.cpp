// A class and its weights put in place together, and the names the program
// keeps for its own files.
#include "gradebook/store/class_store.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/roster.h"
#include "platform/files/dosfs.h"
#include "tests/gradebook/failing_length.h"
#include "tests/gradebook/store/store_fixture.h"
#include "tests/support/full_disk.h"

namespace store_test {
namespace {

namespace fs = std::filesystem;

using ClassStore = StoreTest;

std::vector<gb::ogr> students(int n) {
  std::vector<gb::ogr> out;
  for (int i = 0; i < n; ++i) out.push_back(student(i));
  return out;
}

TEST(KeptNames, TheWeightsFileAndTheTemporaryFilesWhateverTheCase) {
  const struct {
    const char* file;
    bool kept;
  } cases[] = {
      {"DEGISIM.dat", true},   {"degisim.DAT", true}, {"YUZDE1.dat", true},
      {"Yuzde2.Dat", true},    {"ALI.dat", false},    {"DEGISIM", false},
      {"DEGISIMX.dat", false}, {"YUZDE3.dat", false}, {"DEGISI.dat", false},
      {"DEGISIM.da", false},   {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(gb::is_kept_name(c.file), c.kept) << c.file;
}

// --import --class refuses the names as it refuses a name DOS cannot take.
TEST(KeptNames, AreRefusedAsClassNamesOfTheCommandLine) {
  for (const char* typed : {"degisim", "DEGISIM", "Degisim"}) {
    std::string error;
    EXPECT_FALSE(gb::tasks::class_file_name(typed, error)) << typed;
    EXPECT_EQ(error, "class name \"" + std::string(typed) +
                         "\" is the name of one of the program's own files");
  }
  std::string error;
  EXPECT_EQ(gb::tasks::class_file_name("degisik", error), "DEGISIK.dat");
}

// The weights file the old removal of each record and append of the new one
// left: every other record as it was, in order, the new record last, a
// trailing part of a record gone; the class file the students' records.
TEST_F(ClassStore, PutsTheClassFileAndItsOneWeightsRecordAsTheOldStepsDid) {
  const Bytes other = bytes_of(weights("VELI.dat", 10)), zeki = bytes_of(weights("ZEKI.dat", 30));
  const Bytes old_ali = bytes_of(weights("ALI.dat", 50)),
              old_lower = bytes_of(weights("ali.DAT", 40));
  const Bytes fresh = bytes_of(weights("ALI.dat", 20));
  const struct {
    const char* what;
    bool weights_file;
    Bytes before, after;
  } cases[] = {
      {"no weights file", false, "", fresh},
      {"a new class", true, other + zeki, other + zeki + fresh},
      {"an old record in the middle", true, other + old_ali + zeki, other + zeki + fresh},
      {"two old records, any case", true, old_ali + other + old_lower, other + fresh},
      {"a part of a record at the end", true, other + old_ali + "xyz", other + fresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(host("yuzde1.dat"));
    if (c.weights_file) put("yuzde1.dat", c.before);
    put("ALI.dat", class_file(3));
    gb::StoreFailure failure;
    ASSERT_TRUE(gb::put_class("ALI.dat", students(5), weights("ALI.dat", 20), failure));
    EXPECT_EQ(get("yuzde1.dat"), c.after);
    EXPECT_EQ(get("ALI.dat"), class_file(5));
    EXPECT_FALSE(fs::exists(host("degisim.dat")) || fs::exists(host("yuzde2.dat")));
  }
}

// A disk that takes neither temporary file whole: the old pair stays, no
// temporary file is left, and the failure names the file and the reason.
TEST_F(ClassStore, AFailedWriteLeavesTheOldPairAndSaysWhichFile) {
  const Bytes old_weights = bytes_of(weights("VELI.dat", 10)) + bytes_of(weights("ALI.dat", 50));
  const struct {
    const char* what;
    rlim_t limit;
    int students;
    const char* path;
  } cases[] = {
      {"the class file", 340, 20, "c:\\zermin\\ALI.dat"},     // 680 bytes wanted
      {"the weights file", 35, 1, "c:\\zermin\\yuzde1.dat"},  // 34 fit, 36 do not
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("yuzde1.dat", old_weights);
    put("ALI.dat", class_file(3));
    gb::StoreFailure failure;
    bool stored;
    {
      const testsupport::FullDisk full(c.limit);
      ASSERT_TRUE(full.set());
      stored = gb::put_class("ALI.dat", students(c.students), weights("ALI.dat", 20), failure);
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(failure.path, c.path);
    EXPECT_EQ(failure.cause, EFBIG);
    EXPECT_EQ(get("yuzde1.dat"), old_weights);
    EXPECT_EQ(get("ALI.dat"), class_file(3));
    EXPECT_FALSE(fs::exists(host("degisim.dat")) || fs::exists(host("yuzde2.dat")) ||
                 fs::exists(host("degisim.log")));
  }
}

// Root reads and writes every file; a test of what another user meets drops
// the two capabilities that let it, for the life of the guard.
class AsAnotherUser {
 public:
  AsAnotherUser() : ok_(geteuid() != 0 || set(false)) {}
  ~AsAnotherUser() {
    if (geteuid() == 0) set(true);
  }
  bool ok() const { return ok_; }

 private:
  static bool set(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const auto bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective = on ? data[0].effective | bits : data[0].effective & ~bits;
    return syscall(SYS_capset, &header, data) == 0;
  }
  bool ok_;
};

// A weights file that may be written but not read is not taken for no
// weights file: that would keep only the new record and lose every other
// class's.
TEST_F(ClassStore, AWeightsFileThatCannotBeReadIsNotReplaced) {
  const Bytes old_weights = bytes_of(weights("VELI.dat", 10));
  put("yuzde1.dat", old_weights);
  fs::permissions(host("yuzde1.dat"), fs::perms::owner_write);
  gb::StoreFailure failure;
  bool stored;
  {
    AsAnotherUser user;
    ASSERT_TRUE(user.ok());
    stored = gb::put_class("ALI.dat", students(2), weights("ALI.dat", 20), failure);
  }
  fs::permissions(host("yuzde1.dat"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(stored);
  EXPECT_EQ(failure.path, "c:\\zermin\\yuzde1.dat");
  EXPECT_EQ(failure.cause, EACCES);
  EXPECT_EQ(get("yuzde1.dat"), old_weights);
  EXPECT_FALSE(fs::exists(host("ALI.dat")));
}

// What a kill during a put leaves, and what the next start makes of it: the
// record of the put decides. Whole, the new pair goes in place whatever was
// moved already; cut short or missing, the old pair stays.
TEST_F(ClassStore, AStartFinishesAPutThatAKillInterrupted) {
  const Bytes other = bytes_of(weights("VELI.dat", 10));
  const Bytes old_weights = other + bytes_of(weights("ALI.dat", 50));
  const Bytes new_weights = other + bytes_of(weights("ALI.dat", 20));
  const Bytes old_class = class_file(3), new_class = class_file(5);
  const Bytes record = "ALI.dat\n" + std::to_string(new_weights.size()) + "\n" + new_weights;
  const struct {
    const char* what;
    Bytes log, yuzde1, yuzde2, degisim;  // "-" for no file
    Bytes want_weights, want_class;
  } cases[] = {
      {"killed before the record", "-", old_weights, new_weights, new_class, old_weights,
       old_class},
      {"the record cut short", record.substr(0, record.size() - 1), old_weights, new_weights,
       new_class, old_weights, old_class},
      {"the record naming no class", "..\\x.dat\n36\n" + new_weights, old_weights, new_weights,
       new_class, old_weights, old_class},
      {"nothing moved yet", record, old_weights, new_weights, new_class, new_weights, new_class},
      {"the weights swapped", record, new_weights, old_weights, new_class, new_weights, new_class},
      {"both moved", record, new_weights, old_weights, "-", new_weights, new_class},
      {"everything done but the record", record, new_weights, "-", "-", new_weights, new_class},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"degisim.log", "yuzde1.dat", "yuzde2.dat", "degisim.dat"}) {
      fs::remove(host(name));
    }
    put("ALI.dat", c.degisim == "-" ? new_class : old_class);
    const std::pair<const char*, const Bytes*> files[] = {{"degisim.log", &c.log},
                                                          {"yuzde1.dat", &c.yuzde1},
                                                          {"yuzde2.dat", &c.yuzde2},
                                                          {"degisim.dat", &c.degisim}};
    for (const auto& [name, bytes] : files) {
      if (*bytes != "-") put(name, *bytes);
    }
    gb::finish_interrupted_put();
    EXPECT_EQ(get("yuzde1.dat"), c.want_weights);
    EXPECT_EQ(get("ALI.dat"), c.want_class);
    EXPECT_FALSE(fs::exists(host("degisim.log")));
    if (c.log != "-") {
      EXPECT_FALSE(fs::exists(host("degisim.dat")) || fs::exists(host("yuzde2.dat")));
    }
  }
}

// A record of a put that no put wrote (a pipe, a folder, a sparse file of
// 64 GB) is set aside with a line saying so: never opened to wait on a
// writer, never read whole, and no class changes.
TEST_F(ClassStore, ARecordThatIsNotASmallRegularFileIsSetAside) {
  const Bytes old_weights = bytes_of(weights("ALI.dat", 50));
  const struct {
    const char* what;
    void (*make)(const fs::path&);
    const char* said;
  } cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "is not a regular file"},
      {"a sparse 64 GB file",
       [](const fs::path& p) { fs::resize_file((std::ofstream(p), p), std::uintmax_t{64} << 30); },
       "is larger than any weights file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(host("degisim.bad"));
    put("ALI.dat", class_file(3));
    put("yuzde1.dat", old_weights);
    put("yuzde2.dat", bytes_of(weights("ALI.dat", 20)));
    c.make(host("degisim.log"));
    const std::string line = gb::finish_interrupted_put().said;
    EXPECT_NE(line.find(host("degisim.log").string() + " " + c.said), std::string::npos) << line;
    EXPECT_NE(line.find("set aside as " + host("degisim.bad").string()), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(fs::symlink_status(host("degisim.log"))));
    EXPECT_EQ(get("ALI.dat"), class_file(3));
    EXPECT_EQ(get("yuzde1.dat"), old_weights);
    EXPECT_EQ(gb::finish_interrupted_put().said, "") << "the next start finds nothing";
  }
}

// While the record of a put stands, its temporary files hold the new pair:
// no other put and no rewrite may take them, and a start that cannot finish
// the moves says so and leaves every file as it was.
TEST_F(ClassStore, AnUnfinishedPutKeepsItsFilesFromEveryOtherWrite) {
  const Bytes old_weights = bytes_of(weights("ALI.dat", 50));
  const Bytes new_weights = bytes_of(weights("ALI.dat", 20));
  put("ALI.dat", class_file(3));
  put("yuzde1.dat", old_weights);
  put("degisim.dat", class_file(5));
  fs::create_directory(host("yuzde2.dat"));  // the new weights cannot be read
  put("degisim.log", "ALI.dat\n" + std::to_string(new_weights.size()) + "\n" + new_weights);
  const std::string line = gb::finish_interrupted_put().said;
  EXPECT_NE(line.find("an interrupted change of class ALI could not be finished"),
            std::string::npos)
      << line;
  EXPECT_EQ(get("ALI.dat"), class_file(3));
  EXPECT_EQ(get("degisim.dat"), class_file(5));
  EXPECT_EQ(get("yuzde1.dat"), old_weights);
  EXPECT_TRUE(fs::exists(host("degisim.log")));
  gb::ReadFailure unread;
  const Bytes five = class_file(5);
  const auto read = gb::read_class_file("ALI.dat", unread);
  ASSERT_TRUE(read);
  EXPECT_EQ(Bytes(read->begin(), read->end()), five) << "read as it will be";
  EXPECT_TRUE(gb::put_pending());
  gb::StoreFailure failure;
  EXPECT_FALSE(gb::put_class("VELI.dat", students(2), weights("VELI.dat", 30), failure));
  EXPECT_EQ(failure.cause, EBUSY);
  EXPECT_FALSE(gb::open_empty_temp(gb::kClassTemp));
  EXPECT_EQ(get("degisim.dat"), class_file(5));
  EXPECT_FALSE(fs::exists(host("VELI.dat")));
  // Once the new weights can be read, a start finishes the put.
  fs::remove(host("yuzde2.dat"));
  put("yuzde2.dat", new_weights);
  EXPECT_EQ(gb::finish_interrupted_put().said, "");
  EXPECT_EQ(get("ALI.dat"), class_file(5));
  EXPECT_EQ(get("yuzde1.dat"), new_weights);
  EXPECT_FALSE(gb::put_pending());
}

// A start whose read of the new weights fails (EIO) keeps every file of the
// put from change until a start finishes it: each call that would change
// one, under any spelling that names it, fails as on a drive that cannot
// be written, and says it was refused for that reason once. Other classes'
// files are no files of the put and take their writes.
TEST_F(ClassStore, AStartThatCannotFinishAPutKeepsItsFilesUnchanged) {
  const Bytes old_weights = bytes_of(weights("ALI.dat", 50));
  const Bytes new_weights = bytes_of(weights("ALI.dat", 20));
  put("ALI.dat", class_file(3));
  put("VELI.dat", class_file(2));
  put("yuzde1.dat", old_weights);
  put("degisim.dat", class_file(5));
  put("yuzde2.dat", new_weights);
  put("degisim.log", "ALI.dat\n" + std::to_string(new_weights.size()) + "\n" + new_weights);
  {
    const gbtest::FailingLength failing(host("yuzde2.dat"));
    EXPECT_NE(gb::finish_interrupted_put().said.find("(Input/output error)"), std::string::npos);
  }
  const struct {
    const char* what;
    bool (*call)(const char* path);
  } calls[] = {
      {"an update", [](const char* p) { return static_cast<bool>(dos::fopen(p, "r+")); }},
      {"an append", [](const char* p) { return static_cast<bool>(dos::fopen(p, "a+")); }},
      {"a record appended", gb::append_record},
      {"the writable check", [](const char* p) { return dos::writable(p) == 0; }},
      {"a delete", [](const char* p) { return dos::unlink(p) == 0; }},
      {"a rename from it", [](const char* p) { return dos::rename(p, "c:\\zermin\\x.dat") == 0; }},
      {"a replace of it",
       [](const char* p) { return dos::replace("c:\\zermin\\VELI.dat", p) == 0; }},
      {"a replace with it",
       [](const char* p) { return dos::replace(p, "c:\\zermin\\x.dat") == 0; }},
  };
  const char* kept[] = {"c:\\zermin\\ALI.dat", "C:/ZERMIN/../zermin/ali.DAT",
                        "c:\\zermin\\YUZDE1.DAT", "c:\\zermin\\degisim.dat",
                        "c:\\zermin\\yuzde2.dat"};
  for (const auto& c : calls) {
    for (const char* path : kept) {
      SCOPED_TRACE(std::string(c.what) + " of " + path);
      errno = 0;
      EXPECT_FALSE(c.call(path));
      EXPECT_EQ(errno, EROFS);
      EXPECT_TRUE(dos::take_kept_refusal());
      EXPECT_FALSE(dos::take_kept_refusal()) << "told once";
    }
  }
  EXPECT_FALSE(gb::can_write_class("NEW.dat")) << "its weights record would go to the kept file";
  EXPECT_FALSE(gb::open_empty_temp(gb::kClassTemp));
  EXPECT_TRUE(dos::take_kept_refusal());
  EXPECT_EQ(get("ALI.dat"), class_file(3));
  EXPECT_EQ(get("yuzde1.dat"), old_weights);
  EXPECT_EQ(get("degisim.dat"), class_file(5));
  EXPECT_EQ(get("yuzde2.dat"), new_weights);
  EXPECT_TRUE(gb::append_record("c:\\zermin\\VELI.dat")) << "another class";
  EXPECT_EQ(get("VELI.dat").size(), 3 * gb::kOgrSize);
  EXPECT_FALSE(dos::take_kept_refusal());
  // The next start that can read the new weights finishes the put, and
  // the files are free again.
  EXPECT_EQ(gb::finish_interrupted_put().said, "");
  EXPECT_EQ(get("ALI.dat"), class_file(5));
  EXPECT_EQ(get("yuzde1.dat"), new_weights);
  EXPECT_TRUE(gb::append_record("c:\\zermin\\ALI.dat"));
}

// A record of a put that cannot be read (EIO) names no class the start
// knows of: no file of the data folder may change until a start reads it,
// and then the put is finished.
TEST_F(ClassStore, ARecordThatCannotBeReadKeepsEveryClassUnchanged) {
  const Bytes new_weights = bytes_of(weights("ALI.dat", 20));
  put("ALI.dat", class_file(3));
  put("VELI.dat", class_file(2));
  put("yuzde1.dat", bytes_of(weights("ALI.dat", 50)));
  put("degisim.dat", class_file(5));
  put("yuzde2.dat", new_weights);
  put("degisim.log", "ALI.dat\n" + std::to_string(new_weights.size()) + "\n" + new_weights);
  {
    const gbtest::FailingLength failing(host("degisim.log"));
    const gb::Recovery recovery = gb::finish_interrupted_put();
    EXPECT_TRUE(recovery.unknown) << recovery.said;
  }
  for (const char* path : {"c:\\zermin\\VELI.dat", "c:\\zermin\\ALI.dat", "c:\\zermin\\NEW.dat"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(gb::append_record(path));
    EXPECT_EQ(errno, EROFS);
    EXPECT_TRUE(dos::take_kept_refusal());
  }
  EXPECT_FALSE(gb::append_weights());
  EXPECT_EQ(get("VELI.dat"), class_file(2));
  EXPECT_FALSE(fs::exists(host("NEW.dat")));
  EXPECT_TRUE(dos::fopen("c:\\zermin.dat", "a+")) << "outside the data folder";
  EXPECT_EQ(gb::finish_interrupted_put().said, "");
  EXPECT_EQ(get("ALI.dat"), class_file(5));
  EXPECT_TRUE(gb::append_record("c:\\zermin\\VELI.dat"));
}

// A put that ends well leaves no record behind; the record is written only
// once both temporary files are whole (a failed write leaves none, above).
TEST_F(ClassStore, APutLeavesNoRecordOfItself) {
  gb::StoreFailure failure;
  ASSERT_TRUE(gb::put_class("ALI.dat", students(2), weights("ALI.dat", 20), failure));
  EXPECT_FALSE(fs::exists(host("degisim.log")));
}

}  // namespace
}  // namespace store_test
