/*
 * Checks the DOS file calls against a real folder on the host: names are looked up and created by
 * DOS rules, streams read and write records, and files are renamed, replaced and deleted. A test
 * usually prepares files directly on the host, makes the dos:: calls, then inspects the host
 * folder again, so the calls are not judged by their own answers alone. The bound drive, the
 * current folder, the folder at the top and the change hook are state of the process, which is why
 * the drive is bound afresh before each test. The last fixture counts calls of the change hook
 * over a chain of dependent steps.
 */
#include "platform/files/dosfs.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Root passes every permission check through CAP_DAC_OVERRIDE; a test of
// what another user meets drops it from the effective set for a while.
bool set_dac_override(bool on) {
  // A pid of 0 means the calling thread. Version 3 of the interface passes 64 capability bits in
  // two structures, and CAP_DAC_OVERRIDE is among the low 32, so its bit is in data[0].
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  // capset writes the effective, permitted and inheritable sets together, so the present ones are
  // read first and one effective bit is changed. The permitted set keeps the capability, and that
  // is what allows it to be raised again.
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const auto bit = 1u << CAP_DAC_OVERRIDE;
  data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
  return syscall(SYS_capset, &header, data) == 0;
}
bool drop_dac_override() { return set_dac_override(false); }
// For an ordinary user nothing was dropped, so there is nothing to raise.
void restore_dac_override() {
  if (geteuid() == 0) set_dac_override(true);
}

// Each test gets its own drive C under a fresh temporary folder; the folder
// above it holds a file that no DOS path may reach.
class DosFs : public ::testing::Test {
 protected:
  // Binding the drive also returns the current folder to the root and forgets a folder at the top,
  // so a test that calls chdir or set_folder_at_top does not affect the next one.
  void SetUp() override {
    root_ = outside_ / "drive_c";
    dos::set_drive_c(root_);
    put(outside_ / "secret.txt", "outside");
  }

  // Makes missing parent folders and replaces old contents. The stream is a temporary that closes
  // at the end of the statement, so the bytes are in the file before the next dos:: call looks at
  // it.
  static void put(const fs::path& host, const std::string& bytes) {
    fs::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }
  // A missing file gives an empty string, not an error.
  static std::string get(const fs::path& host) {
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Host names in the drive, recursively, relative to its root.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      names.push_back(fs::relative(e.path(), root_).string());
    }
    // Directory iteration has no defined order, so the names are sorted by byte value: capitals
    // come before small letters, as in "B.DAT", "c.dat".
    std::sort(names.begin(), names.end());
    return names;
  }
  // A fresh file with bytes, opened in mode.
  dos::Stream open_with(const char* path, const std::string& bytes, const char* mode) {
    put(root_ / path, bytes);
    return dos::fopen(path, mode);
  }
  // read reports whole records, 1 or 0, so a partly filled buffer is not returned; the marker
  // makes the comparison in the test fail visibly.
  static std::string read_bytes(dos::Stream& s, std::size_t n) {
    std::string out(n, '\0');
    return s.read(out.data(), n) == 1 ? out : "<short>";
  }

  // Declared before the paths because outside_ is initialised from it, and members are initialised
  // in the order of declaration.
  testsupport::TempDir temp_{"dosfs"};
  fs::path outside_ = temp_.path(), root_;
};

TEST_F(DosFs, FindsFilesCopiedFromADosDiskWhateverTheCaseOfAToZ) {
  put(root_ / "ZERMIN" / "YUZDE1.DAT", "w");
  put(root_ / "ZERMIN" / "Ali.Dat", "a");
  EXPECT_EQ(dos::find("c:\\zermin\\yuzde1.dat"), root_ / "ZERMIN" / "YUZDE1.DAT");
  EXPECT_EQ(dos::find("C:/Zermin/ALI.DAT"), root_ / "ZERMIN" / "Ali.Dat");
  dos::Stream s = dos::fopen("c:\\zermin\\Yuzde1.Dat", "r+");
  ASSERT_TRUE(s);
  EXPECT_EQ(read_bytes(s, 1), "w");
  // One character short of an existing name: a prefix is not a match.
  EXPECT_FALSE(dos::find("c:\\zermin\\yuzde.dat"));
}

// A stick whose classes lie at its top: c:\zermin is the host folder
// itself, for finding, reading, making and renaming files, until drive C
// is bound again; ".." from it stays at the root.
TEST_F(DosFs, AFolderAtTheTopIsTheHostFolderItself) {
  put(root_ / "ALI.DAT", "ali");
  // From here the name ZERMIN stands for the root itself; no such folder exists on the host.
  dos::set_folder_at_top("ZERMIN");
  EXPECT_EQ(dos::find("c:\\zermin\\ali.dat"), root_ / "ALI.DAT");
  EXPECT_EQ(dos::find("c:\\zermin"), root_);
  EXPECT_EQ(dos::mkdir("c:\\zermin"), -1);  // it is there
  ASSERT_EQ(dos::chdir("c:\\zermin"), 0);
  {
    // The inner block closes the stream before the file is read back from the host.
    dos::Stream s = dos::fopen("NEW.DAT", "a+");
    ASSERT_TRUE(s);
    EXPECT_EQ(s.write("x", 1), 1u);
  }
  EXPECT_EQ(get(root_ / "NEW.DAT"), "x");
  // One name is relative to the current folder and the other absolute, yet both resolve to the
  // root, so the file stays at the top of the drive.
  EXPECT_EQ(dos::rename("NEW.DAT", "c:\\zermin\\OTHER.DAT"), 0);
  EXPECT_TRUE(fs::exists(root_ / "OTHER.DAT"));
  // The file lies just above the root, where a ".." that stepped out of the mapped folder would
  // arrive.
  EXPECT_EQ(dos::find("c:\\zermin\\..\\..\\secret.txt"), std::nullopt);
  dos::set_drive_c(root_);
  EXPECT_EQ(dos::folder_at_top(), "");
  // With the mapping gone, the name needs a real folder called zermin again, and there is none.
  EXPECT_EQ(dos::find("c:\\zermin\\ali.dat"), std::nullopt);
}

TEST_F(DosFs, PrefersTheExactSpellingElseTheFirstInSortedOrder) {
  // Three files that differ only in case, so this test needs a host file system that keeps such
  // names apart.
  put(root_ / "abc.dat", "lower");
  put(root_ / "ABC.DAT", "upper");
  put(root_ / "Abc.dat", "mixed");
  EXPECT_EQ(dos::find("c:\\abc.dat"), root_ / "abc.dat");
  EXPECT_EQ(dos::find("c:\\Abc.dat"), root_ / "Abc.dat");
  EXPECT_EQ(dos::find("c:\\aBC.DAT"), root_ / "ABC.DAT");  // "ABC" < "Abc" < "abc"
}

TEST_F(DosFs, ComparesCodePageLettersExactly) {
  put(root_ / "çay.dat", "tea");  // ç is 0x87, Ç is 0x80
  // The literal is split because a hex escape takes every hex digit that follows: in "\x87AY" the
  // A would become part of the number.
  EXPECT_EQ(dos::find("\x87"
                      "AY.DAT"),
            root_ / "çay.dat");
  EXPECT_FALSE(
      dos::find("\x80"
                "AY.DAT"));
}

TEST_F(DosFs, HostNamesAreUtf8OfTheCodePageBytes) {
  // Ö 0x99, Ğ 0xA6, İ 0x98 on the host written in UTF-8.
  put(root_ / "ÖĞRENCİ.DAT", "x");
  EXPECT_EQ(dos::find("\x99\xA6RENC\x98.DAT"), root_ / "ÖĞRENCİ.DAT");

  // ç 0x87, ş 0x9F: a new file gets the UTF-8 name, its case as typed.
  ASSERT_TRUE(
      dos::fopen("\x87"
                 "al\x9F.dat",
                 "a+"));
  EXPECT_TRUE(fs::exists(root_ / "çalş.dat"));

  // A host name the code page cannot spell is never matched.
  put(root_ / "日本.dat", "x");
  // The bytes FF and FE occur nowhere in valid UTF-8, so this host name cannot be decoded at all.
  put(root_ / std::string("\xFF\xFE.dat"), "not utf-8");
  // All four files are really there, so the failed lookup below is a refusal to match and not a
  // missing file.
  EXPECT_EQ(listing().size(), 4u);
  // In the code page these two bytes are a no-break space and a black square, so the DOS name
  // stands for the UTF-8 of those characters and not for the raw host bytes.
  EXPECT_FALSE(dos::find("\xFF\xFE.dat"));
}

// Every name DOS can create is created as typed; no other name is.
TEST_F(DosFs, NewNamesFollowDosRules) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Lengths count code page bytes: up to eight before the dot and three after, so nine letters in
  // "abcdefghi.dat" and four in "abc.dats" are too many. A device name is refused in either case
  // of letters and with an extension, but "con2" is an ordinary name.
  const Case cases[] = {
      {"a", true},
      {"degisim.dat", true},
      {"ABCDEFGH.TXT", true},
      {"x.y", true},
      {"@_!#$%&.'-~", true},
      {"\x87\x9F\xA7.dat", true},
      {"con2.dat", true},
      {"", false},
      {"abcdefghi.dat", false},
      {"abc.dats", false},
      {"a.b.c", false},
      {".dat", false},
      {"a.", false},
      {"a b.dat", false},
      {"a\"b", false},
      {"a*b", false},
      {"a+b", false},
      {"a,b", false},
      {"a:b", false},
      {"a;b", false},
      {"a<b", false},
      {"a=b", false},
      {"a>b", false},
      {"a?b", false},
      {"a[b", false},
      {"a]b", false},
      {"a|b", false},
      {"a\x01"
       "b",
       false},
      {"a\x1F", false},
      {"a\x7F", false},
      {"con.dat", false},
      {"NUL", false},
      {"Lpt1.txt", false},
      {"\xD5.dat", false},  // a byte the code page leaves undefined
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The drive is emptied before each of the two calls. Without the second emptying mkdir would
    // meet the file that fopen has just made and fail for a valid name.
    fs::remove_all(root_);
    fs::create_directories(root_);
    EXPECT_EQ(static_cast<bool>(dos::fopen(c.name, "a+")), c.valid);
    // The listing is checked as well as the result, so a refused name may not leave a file behind,
    // nor may a valid one make two.
    EXPECT_EQ(listing().size(), c.valid ? 1u : 0u);
    fs::remove_all(root_);
    fs::create_directories(root_);
    EXPECT_EQ(dos::mkdir(c.name), c.valid ? 0 : -1);
    EXPECT_EQ(listing().size(), c.valid ? 1u : 0u);
  }
  fs::remove_all(root_);
  fs::create_directories(root_);
  ASSERT_TRUE(dos::fopen("MiXeD.Dat", "a+"));
  EXPECT_EQ(listing(), std::vector<std::string>{"MiXeD.Dat"});
}

TEST_F(DosFs, OnlyReadUpdateAndAppendModesOpen) {
  put(root_ / "x.dat", "data");
  for (const char* mode : {"r", "rb", "r+", "r+b", "rb+", "a+", "a+b", "ab+"}) {
    EXPECT_TRUE(dos::fopen("x.dat", mode)) << mode;
  }
  for (const char* mode : {"w", "w+", "a", "ab", "x", "", "r+x", "+r", "rr"}) {
    EXPECT_FALSE(dos::fopen("x.dat", mode)) << mode;
  }
  EXPECT_FALSE(dos::fopen("x.dat", nullptr));
  // Shows that the refused modes had no side effect: "w" in standard C would have emptied the
  // file.
  EXPECT_EQ(get(root_ / "x.dat"), "data");
}

// Reading mode reads and never writes, and never creates a file.
TEST_F(DosFs, ReadModeOnlyReads) {
  EXPECT_FALSE(dos::fopen("c:\\missing.dat", "r"));
  EXPECT_TRUE(listing().empty());
  dos::Stream s = open_with("x.dat", "0123456789", "rb");
  ASSERT_TRUE(s);
  ASSERT_EQ(s.seek(4), 0);
  EXPECT_EQ(read_bytes(s, 3), "456");
  ASSERT_EQ(s.seek(0), 0);
  // The return value counts records, so 0 means that nothing was written; the host file is
  // compared after the close to confirm it.
  EXPECT_EQ(s.write("ab", 2), 0u);
  s.close();
  EXPECT_EQ(get(root_ / "x.dat"), "0123456789");
}

TEST_F(DosFs, UpdateModeNeedsAnExistingFileAndNeverAFolder) {
  EXPECT_FALSE(dos::fopen("c:\\missing.dat", "r+"));
  EXPECT_TRUE(listing().empty());
  fs::create_directories(root_ / "zermin");
  // A folder is refused in both modes, and so is the root. Append mode creates a missing file, but
  // not the missing folder it would lie in.
  EXPECT_FALSE(dos::fopen("c:\\zermin", "r+"));
  EXPECT_FALSE(dos::fopen("c:\\zermin", "a+"));
  EXPECT_FALSE(dos::fopen("c:\\", "r+"));
  EXPECT_FALSE(dos::fopen("c:\\nofolder\\x.dat", "a+"));
}

TEST_F(DosFs, UpdateModeReadsAndWritesInPlace) {
  dos::Stream s = open_with("x.dat", "0123456789", "r+");
  ASSERT_TRUE(s);
  ASSERT_EQ(s.seek(4), 0);
  // Writing two bytes at 4 leaves the position at 6, where the next read finds "67". Standard C
  // asks for a seek or flush between writing and reading an update stream; callers of this class
  // need none.
  EXPECT_EQ(s.write("ab", 2), 1u);
  EXPECT_EQ(read_bytes(s, 2), "67");  // the position moved past the write
  EXPECT_EQ(s.length(), 10);
  s.close();
  EXPECT_EQ(get(root_ / "x.dat"), "0123ab6789");
}

TEST_F(DosFs, AppendModeCreatesAndAppendsEvenAfterASeek) {
  dos::Stream s = dos::fopen("c:\\new.dat", "a+");
  ASSERT_TRUE(s);
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.write("AAAA", 4), 1u);
  ASSERT_EQ(s.seek(0), 0);
  // The seek to 0 does not move the write: the bytes go to the end, which makes 8 in all, and the
  // file reads AAAABBBB.
  EXPECT_EQ(s.write("BBBB", 4), 1u);
  EXPECT_EQ(s.length(), 8);
  ASSERT_EQ(s.seek(2), 0);
  EXPECT_EQ(read_bytes(s, 4), "AABB");  // reads anywhere
  s.close();
  EXPECT_EQ(get(root_ / "new.dat"), "AAAABBBB");
}

TEST_F(DosFs, AppendModeOnAnExistingFileReadsFromTheStartAndKeepsIt) {
  dos::Stream s = open_with("old.dat", "head", "a+");
  ASSERT_TRUE(s);
  // Append mode starts reading at offset 0 although writes go to the end, so an existing header
  // can be read without a seek.
  EXPECT_EQ(read_bytes(s, 4), "head");
  EXPECT_EQ(s.write("tail", 4), 1u);
  s.close();
  EXPECT_EQ(get(root_ / "old.dat"), "headtail");
}

TEST_F(DosFs, ARecordReadAtTheEndFailsAndLeavesTheStreamUsable) {
  // The 35 bytes are one record of 34 and a single byte over, so a read at 34 finds data but not a
  // whole record.
  dos::Stream s = open_with("x.dat", std::string(35, 'r'), "r+");
  ASSERT_TRUE(s);
  char record[34];
  ASSERT_EQ(s.seek(34), 0);
  EXPECT_EQ(s.read(record, 34), 0u);  // one byte is not a record
  EXPECT_EQ(s.read(record, 34), 0u);
  // Seeking past the end is allowed and only the read there fails. The seek back to 0 must then
  // clear the end-of-file condition so that the first record can be read again.
  ASSERT_EQ(s.seek(68), 0);  // past the end
  EXPECT_EQ(s.read(record, 34), 0u);
  ASSERT_EQ(s.seek(0), 0);
  EXPECT_EQ(s.read(record, 34), 1u);
  EXPECT_EQ(std::string(record, 34), std::string(34, 'r'));
  // A negative offset is refused.
  EXPECT_EQ(s.seek(-1), -1);
  EXPECT_EQ(s.length(), 35);
}

TEST_F(DosFs, AClosedStreamDoesNothing) {
  // A default-constructed stream has no file. Reads and writes give 0 records, position and length
  // calls give -1, and close succeeds, so closing needs no check first.
  dos::Stream s;
  char byte = 0;
  EXPECT_FALSE(s);
  EXPECT_EQ(s.read(&byte, 1), 0u);
  EXPECT_EQ(s.write(&byte, 1), 0u);
  EXPECT_EQ(s.length(), -1);
  EXPECT_EQ(s.seek(0), -1);
  EXPECT_EQ(s.sync(), -1);
  EXPECT_EQ(s.close(), 0);
}

TEST_F(DosFs, StreamsCloseTheirFileWhenReplacedOrDestroyed) {
  // Counts this process's descriptors through Linux's /proc. The iterator's own descriptor is part
  // of each count, so it cancels out when two counts are compared.
  auto open_files = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  put(root_ / "a.dat", "a");
  put(root_ / "b.dat", "b");
  const auto before = open_files();
  {
    dos::Stream s = dos::fopen("a.dat", "r+");
    EXPECT_EQ(open_files(), before + 1);
    // The assignment must close a.dat, or the count would rise to before + 2.
    s = dos::fopen("b.dat", "r+");
    EXPECT_EQ(open_files(), before + 1);
    EXPECT_EQ(read_bytes(s, 1), "b");
    // Moving has to leave the source empty: if both objects kept the file, both would close it.
    dos::Stream moved = std::move(s);
    EXPECT_FALSE(s);
    // A read of no bytes succeeds on an open stream, so this shows that the file went over to the
    // new object.
    EXPECT_EQ(read_bytes(moved, 0), "");
  }
  EXPECT_EQ(open_files(), before);
}

TEST_F(DosFs, DotsResolveAndNeverClimbAboveTheDrive) {
  put(root_ / "zermin" / "x.dat", "in");
  EXPECT_EQ(dos::find("c:\\zermin\\..\\zermin\\.\\x.dat"), root_ / "zermin" / "x.dat");
  EXPECT_EQ(dos::find("c:\\..\\..\\zermin\\x.dat"), root_ / "zermin" / "x.dat");

  // The relative paths below start one folder deep, so a single ".." is legal and only the next
  // one would leave the drive.
  ASSERT_EQ(dos::chdir("c:\\zermin"), 0);
  const char* escapes[] = {
      "c:\\..\\secret.txt",      "..\\secret.txt",
      "..\\..\\secret.txt",      "c:/../secret.txt",
      "\\..\\..\\secret.txt",    "c:\\zermin\\..\\..\\secret.txt",
      "c:\\..\\..\\etc\\passwd", "../../../etc/passwd",
      "c:..\\..\\secret.txt",    "c:\\zermin\\..\\..\\..\\drive_c\\..\\secret.txt",
  };
  // A path relative to the root begins with ".." when the file lies outside it; rfind with
  // position 0 is a test for that beginning.
  auto inside = [this](const fs::path& host) {
    const auto rel = fs::relative(host, root_).string();
    return rel.rfind("..", 0) != 0;
  };
  for (const char* path : escapes) {
    SCOPED_TRACE(path);
    // The surplus ".." are dropped at the root, so these names mean files inside the drive, and
    // those do not exist yet.
    EXPECT_FALSE(dos::fopen(path, "r+"));
    // Creating lands inside the drive, if anywhere; so do find and unlink.
    dos::Stream s = dos::fopen(path, "a+");
    if (s) {
      EXPECT_EQ(s.write("X", 1), 1u);
    }
    const auto found = dos::find(path);
    if (found) {
      EXPECT_TRUE(inside(*found)) << *found;
    }
    // Several paths resolve to the same secret.txt in the root, so the one just created must go,
    // or the next path would find it and open for update.
    dos::unlink(path);
  }
  EXPECT_EQ(get(outside_ / "secret.txt"), "outside");
  // The target resolves to moved.txt in the root, so the rename succeeds but stays inside.
  EXPECT_EQ(dos::rename("c:\\zermin\\x.dat", "c:\\..\\moved.txt"), 0);
  EXPECT_TRUE(fs::exists(root_ / "moved.txt"));
  EXPECT_FALSE(fs::exists(outside_ / "moved.txt"));
  // A final sweep of the folder above the drive, in case a call created something under a name
  // that the checks above do not look for.
  for (const auto& e : fs::recursive_directory_iterator(outside_)) {
    const auto rel = fs::relative(e.path(), outside_).string();
    EXPECT_TRUE(rel == "secret.txt" || rel.rfind("drive_c", 0) == 0) << rel;
  }
}

// Links in drive C to a file and a folder outside it: no call reads,
// writes, creates, renames or deletes anything through them, and the links
// themselves stay (the program does not see them).
TEST_F(DosFs, LinksAreNeverFollowed) {
  put(outside_ / "folder" / "inner.dat", "inner");
  fs::create_directories(root_ / "zermin");
  fs::create_symlink(outside_ / "secret.txt", root_ / "zermin" / "LINK.DAT");
  fs::create_symlink(outside_ / "folder", root_ / "zermin" / "DIR");
  // Its target does not exist. An open that creates files and followed the link would make
  // none.txt outside the drive.
  fs::create_symlink(outside_ / "none.txt", root_ / "zermin" / "DANGLE.DAT");
  // An ordinary file, the source for the cases that try to move something into the linked folder.
  put(root_ / "zermin" / "own.dat", "own");
  // The names are spelt as the links are: a new file of another spelling
  // would be made beside the link, inside drive C.
  const struct {
    const char* what;
    std::function<bool()> call;  // true when the call claims success
  } cases[] = {
      {"find", [] { return dos::find("c:\\zermin\\link.dat").has_value(); }},
      {"read", [] { return dos::fopen("c:\\zermin\\link.dat", "r").is_open(); }},
      {"update", [] { return dos::fopen("c:\\zermin\\LINK.DAT", "r+").is_open(); }},
      {"append", [] { return dos::fopen("c:\\zermin\\LINK.DAT", "a+").write("X", 1) == 1; }},
      {"create where a link dangles",
       [] { return dos::fopen("c:\\zermin\\DANGLE.DAT", "a+").is_open(); }},
      {"a file in a linked folder",
       [] { return dos::fopen("c:\\zermin\\dir\\inner.dat", "r").is_open(); }},
      {"create in a linked folder",
       [] { return dos::fopen("c:\\zermin\\dir\\new.dat", "a+").is_open(); }},
      {"mkdir in a linked folder", [] { return dos::mkdir("c:\\zermin\\dir\\sub") == 0; }},
      {"chdir", [] { return dos::chdir("c:\\zermin\\dir") == 0; }},
      {"rename from", [] { return dos::rename("c:\\zermin\\link.dat", "c:\\zermin\\x.dat") == 0; }},
      {"rename into a linked folder",
       [] { return dos::rename("c:\\zermin\\own.dat", "c:\\zermin\\dir\\own.dat") == 0; }},
      {"unlink", [] { return dos::unlink("c:\\zermin\\link.dat") == 0; }},
      {"unlink in a linked folder", [] { return dos::unlink("c:\\zermin\\dir\\inner.dat") == 0; }},
      {"replace from",
       [] { return dos::replace("c:\\zermin\\link.dat", "c:\\zermin\\y.dat") == 0; }},
      {"replace into a linked folder",
       [] { return dos::replace("c:\\zermin\\own.dat", "c:\\zermin\\dir\\inner.dat") == 0; }},
      {"writable", [] { return dos::writable("c:\\zermin\\dir\\inner.dat") == 0; }},
  };
  // The whole state is checked after each call, so damage is reported under the case that did it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(get(outside_ / "secret.txt"), "outside");
    EXPECT_EQ(get(outside_ / "folder" / "inner.dat"), "inner");
    // Still one entry: neither new.dat, sub nor own.dat has arrived in the linked folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_ / "folder"), {}), 1);
    EXPECT_FALSE(fs::exists(outside_ / "none.txt"));
    // Also fails if the link was replaced by a regular file of the same name.
    EXPECT_TRUE(fs::is_symlink(root_ / "zermin" / "LINK.DAT"));
    EXPECT_EQ(get(root_ / "zermin" / "own.dat"), "own");
  }
  // unlink_every finds nothing to delete: the link is not the program's.
  EXPECT_EQ(dos::unlink_every("c:\\zermin\\link.dat"), 0);
  EXPECT_TRUE(fs::is_symlink(root_ / "zermin" / "LINK.DAT"));
}

// A file this user may not write is neither deleted nor replaced, and
// writable() says why; one the user may write is.
TEST_F(DosFs, AFileThatMayNotBeWrittenIsNotDeletedNorReplaced) {
  if (geteuid() == 0 && !drop_dac_override()) GTEST_SKIP() << "cannot drop CAP_DAC_OVERRIDE";
  put(root_ / "ro.dat", "old");
  put(root_ / "new.tmp", "new");
  // On POSIX systems deleting or renaming over a file depends on the permissions of its folder,
  // not of the file. The refusals below must therefore come from a check made by the dos:: calls
  // themselves.
  fs::permissions(root_ / "ro.dat", fs::perms::owner_read);
  // Cleared so that the EACCES below can only have been set by writable.
  errno = 0;
  EXPECT_EQ(dos::writable("ro.dat"), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(dos::replace("new.tmp", "ro.dat"), -1);
  // The first pair alone would succeed and the second cannot, so neither may be carried out.
  EXPECT_EQ(dos::replace_both("new.tmp", "x.dat", "new.tmp", "ro.dat"), -1);
  EXPECT_EQ(dos::unlink("ro.dat"), -1);
  EXPECT_EQ(dos::unlink_every("ro.dat"), -1);
  EXPECT_EQ(get(root_ / "ro.dat"), "old");
  EXPECT_EQ(get(root_ / "new.tmp"), "new");
  EXPECT_FALSE(fs::exists(root_ / "x.dat")) << "the first of two replaces waits for both checks";
  EXPECT_TRUE(dos::fopen("ro.dat", "r")) << "it still reads";
  // A file that does not exist yet counts as writable when its folder exists; with the folder
  // missing it does not.
  EXPECT_EQ(dos::writable("fresh.dat"), 0);
  EXPECT_EQ(dos::writable("c:\\nofolder\\x.dat"), -1);
  EXPECT_EQ(dos::replace("new.tmp", "fresh.dat"), 0);
  // The checks above are all EXPECT, so a failed one still gets here. An ASSERT would return early
  // and leave later tests without the capability.
  restore_dac_override();
}

// Two replaces in one folder: both land, each file in its place.
TEST_F(DosFs, ReplaceBothPutsTwoFilesInPlace) {
  put(root_ / "A.DAT", "a-old");
  put(root_ / "a.tmp", "a-new");
  put(root_ / "b.tmp", "b-new");
  // The first target exists as A.DAT and keeps that spelling; the second does not exist and takes
  // the name as typed.
  EXPECT_EQ(dos::replace_both("a.tmp", "a.dat", "b.tmp", "b.dat"), 0);
  EXPECT_EQ(listing(), (std::vector<std::string>{"A.DAT", "b.dat"}));
  EXPECT_EQ(get(root_ / "A.DAT"), "a-new");
  EXPECT_EQ(get(root_ / "b.dat"), "b-new");
  put(root_ / "a.tmp", "again");
  // The second source is missing, so the first replace must not happen either: A.DAT keeps its
  // contents and a.tmp is still there to try again.
  EXPECT_EQ(dos::replace_both("a.tmp", "a.dat", "missing.tmp", "b.dat"), -1);
  EXPECT_EQ(get(root_ / "A.DAT"), "a-new");
  EXPECT_EQ(get(root_ / "a.tmp"), "again");
}

TEST_F(DosFs, OnlyDriveCExists) {
  // The file exists in C, so a call that merely ignored the drive letter would find it and fail
  // the checks below.
  put(root_ / "x.dat", "x");
  EXPECT_TRUE(dos::find("C:\\x.dat"));
  for (const char* path : {"a:\\x.dat", "d:\\x.dat", "D:x.dat", "1:\\x.dat"}) {
    EXPECT_FALSE(dos::find(path)) << path;
    EXPECT_FALSE(dos::fopen(path, "a+")) << path;
  }
  EXPECT_EQ(dos::mkdir("d:\\zermin"), -1);
}

TEST_F(DosFs, FoldersAreMadeOnceAndEnteredForRelativeNames) {
  EXPECT_EQ(dos::mkdir("c:\\zermin"), 0);
  EXPECT_EQ(dos::mkdir("c:\\ZERMIN"), -1);  // it exists
  EXPECT_EQ(dos::chdir("c:\\nope"), -1);
  put(root_ / "file.dat", "");
  // The name exists but is a file, which cannot be entered.
  EXPECT_EQ(dos::chdir("c:\\file.dat"), -1);
  ASSERT_EQ(dos::chdir("c:\\Zermin"), 0);
  ASSERT_TRUE(dos::fopen("x.dat", "a+"));
  EXPECT_TRUE(fs::exists(root_ / "zermin" / "x.dat"));
  // A drive letter without a backslash is relative to the current folder; a leading backslash
  // without a letter starts at the root.
  EXPECT_EQ(dos::find("c:x.dat"), root_ / "zermin" / "x.dat");
  EXPECT_EQ(dos::find("\\file.dat"), root_ / "file.dat");
  ASSERT_EQ(dos::chdir(".."), 0);
  // The file is in zermin, and after the step up a bare name is looked up in the root.
  EXPECT_EQ(dos::find("x.dat"), std::nullopt);
  EXPECT_EQ(dos::find("zermin\\x.dat"), root_ / "zermin" / "x.dat");
  dos::set_drive_c(root_);  // back at the root
  EXPECT_EQ(dos::find("file.dat"), root_ / "file.dat");
}

TEST_F(DosFs, RenameNeverOverwritesAndTakesOnlyDosNames) {
  put(root_ / "a.dat", "A");
  put(root_ / "B.DAT", "B");
  // On the host b.dat and B.DAT would be two files, so a plain host rename would succeed; here the
  // target counts as present.
  EXPECT_EQ(dos::rename("a.dat", "b.dat"), -1);  // exists, in another case
  // Renaming a file to its own name fails by the same rule, since the target exists.
  EXPECT_EQ(dos::rename("a.dat", "a.dat"), -1);
  EXPECT_EQ(dos::rename("a.dat", "bad name.dat"), -1);
  EXPECT_EQ(dos::rename("a.dat", "toolongname.dat"), -1);
  EXPECT_EQ(dos::rename("missing.dat", "c.dat"), -1);
  EXPECT_EQ(get(root_ / "a.dat"), "A");
  EXPECT_EQ(get(root_ / "B.DAT"), "B");
  // The source is matched whatever its case, while the new name is written as typed.
  EXPECT_EQ(dos::rename("A.DAT", "c.dat"), 0);
  EXPECT_EQ(listing(), (std::vector<std::string>{"B.DAT", "c.dat"}));
  EXPECT_EQ(get(root_ / "c.dat"), "A");
}

TEST_F(DosFs, UnlinkRemovesFilesOnly) {
  put(root_ / "X.DAT", "x");
  fs::create_directories(root_ / "dir");
  EXPECT_EQ(dos::unlink("x.dat"), 0);
  // A missing file is an error here, unlike with unlink_every, which returns 0 when there is
  // nothing to delete.
  EXPECT_EQ(dos::unlink("x.dat"), -1);
  EXPECT_EQ(dos::unlink("dir"), -1);
  EXPECT_EQ(listing(), std::vector<std::string>{"dir"});
}

TEST_F(DosFs, UnlinkEveryRemovesEverySpellingOfTheName) {
  for (const char* name : {"ALI.DAT", "ali.dat", "Ali.Dat", "veli.dat"}) put(root_ / name, "x");
  fs::create_directories(root_ / "dir");
  // One call removes all three spellings. A plain unlink would take one and leave another that the
  // next lookup would find.
  EXPECT_EQ(dos::unlink_every("ali.DAT"), 0);
  EXPECT_EQ(dos::unlink_every("ali.dat"), 0);  // nothing left to delete
  EXPECT_EQ(dos::unlink_every("dir"), -1);
  EXPECT_EQ(listing(), (std::vector<std::string>{"dir", "veli.dat"}));
}

TEST_F(DosFs, ReplacePutsAFileInThePlaceOfAnother) {
  put(root_ / "OLD.DAT", "old");
  put(root_ / "new.tmp", "new");
  // A missing source must be noticed before the target is touched, so the old contents survive.
  EXPECT_EQ(dos::replace("missing.tmp", "old.dat"), -1);
  EXPECT_EQ(get(root_ / "OLD.DAT"), "old");
  EXPECT_EQ(dos::replace("new.tmp", "old.dat"), 0);  // keeps the host spelling
  EXPECT_EQ(listing(), std::vector<std::string>{"OLD.DAT"});
  EXPECT_EQ(get(root_ / "OLD.DAT"), "new");
  put(root_ / "t.tmp", "t");
  EXPECT_EQ(dos::replace("t.tmp", "fresh.dat"), 0);  // no target yet
  EXPECT_EQ(get(root_ / "fresh.dat"), "t");
  put(root_ / "t.tmp", "t");
  // A target that does not exist yet must be a valid DOS name, since it would be created.
  EXPECT_EQ(dos::replace("t.tmp", "bad name"), -1);
}

// A reader watching the target while it is replaced again and again must
// always find it, and always whole: all of one version or all of the other.
TEST_F(DosFs, ReplaceLeavesTheTargetWholeAtEveryMoment) {
  // Large enough that a replace done by copying would take a while, giving the reader a chance to
  // catch a short or mixed file.
  constexpr std::size_t kSize = 64 * 1024;
  put(root_ / "data.dat", std::string(kSize, 'a'));
  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, broken{0};
  std::thread reader([&] {
    while (!done) {
      const std::string seen = get(root_ / "data.dat");
      // A missing file reads as an empty string and fails the size test first, so seen[0] is
      // looked at only when there is a first byte. A whole version is one letter throughout.
      const bool whole =
          seen.size() == kSize && seen.find_first_not_of(seen[0]) == std::string::npos;
      if (!whole) ++broken;
      ++reads;
    }
  });
  for (int i = 0; i < 300; ++i) {
    // The drive starts with 'a', so beginning with 'b' at i = 0 makes each replace change the
    // contents.
    put(root_ / "temp.dat", std::string(kSize, i % 2 ? 'a' : 'b'));
    ASSERT_EQ(dos::replace("temp.dat", "data.dat"), 0);
  }
  while (reads < 50) std::this_thread::yield();
  // Set after the 300 replaces and at least 50 reads, so a count of zero cannot come from a reader
  // that hardly ran. The join comes before the final check, so the last read is counted.
  done = true;
  reader.join();
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
}

}  // namespace

// The change hook (the web build saves drive C when it fires): every change
// of drive C reaches it, and nothing that leaves drive C as it was.
int g_changes = 0;

// The count is a global, so the hook needs no captured state. The files that put writes go
// straight to the host and not through the dos:: calls under test.
class DosFsChanges : public DosFs {
 protected:
  void SetUp() override {
    // Must run first: it sets root_, which the next line uses, and binds the drive before the hook
    // is installed.
    DosFs::SetUp();
    put(root_ / "OLD.DAT", "0123456789");
    g_changes = 0;
    dos::on_change([] { ++g_changes; });
  }
  // The hook belongs to the process and not to the fixture, so it is removed before other tests
  // change their drives.
  void TearDown() override { dos::on_change(nullptr); }
};

TEST_F(DosFsChanges, EveryChangeOfTheDriveAndNothingElse) {
  struct Step {
    const char* what;
    std::function<void()> run;
    int changes;  // hook calls it must make
  };
  // Shared by the steps, which capture it by reference: a stream opened in one step is read,
  // written and closed in later ones.
  dos::Stream kept;
  char buffer[4];
  // The order matters, since each step works on what the earlier ones left. NEW.DAT is created,
  // renamed to TMP.DAT and put in the place of OLD.DAT, which is then deleted, so the second
  // unlink has nothing to delete. A write counts when it is made and the close after it adds
  // nothing.
  const Step steps[] = {
      {"open for update", [&] { kept = dos::fopen("old.dat", "r+"); }, 0},
      {"read", [&] { kept.read(buffer, 4); }, 0},
      {"seek", [&] { kept.seek(2); }, 0},
      {"write", [&] { kept.write("ab", 2); }, 1},
      {"close", [&] { kept.close(); }, 0},
      {"open an existing file to append", [&] { kept = dos::fopen("OLD.DAT", "a+"); }, 0},
      {"append", [&] { kept.write("cd", 2); }, 1},
      {"write to a closed stream",
       [&] {
         // Closed here first, so that the write meets a stream without a file and the hook must
         // stay silent.
         kept.close();
         kept.write("x", 1);
       },
       0},
      {"create by append", [&] { kept = dos::fopen("NEW.DAT", "a+"); }, 1},
      {"open a missing file for update", [&] { dos::fopen("NONE.DAT", "r+"); }, 0},
      {"make a folder", [&] { dos::mkdir("ZERMIN"); }, 1},
      {"make it again (fails)", [&] { dos::mkdir("zermin"); }, 0},
      {"rename", [&] { dos::rename("NEW.DAT", "TMP.DAT"); }, 1},
      {"rename onto a file (fails)", [&] { dos::rename("TMP.DAT", "OLD.DAT"); }, 0},
      {"replace", [&] { dos::replace("TMP.DAT", "OLD.DAT"); }, 1},
      {"unlink", [&] { dos::unlink("OLD.DAT"); }, 1},
      {"unlink a missing file (fails)", [&] { dos::unlink("OLD.DAT"); }, 0},
      {"find", [&] { dos::find("ZERMIN"); }, 0},
  };
  for (const Step& step : steps) {
    // Taken anew for each step, so a wrong count is reported for that step and does not carry over
    // to the following ones.
    const int before = g_changes;
    step.run();
    EXPECT_EQ(g_changes - before, step.changes) << step.what;
  }
}
