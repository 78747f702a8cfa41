#include "platform/files/drive_lock.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/dosfs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using State = dos::WriterLock::State;
using namespace std::chrono_literals;

// Root passes every permission check; a test of a file this user may only
// read drops CAP_DAC_OVERRIDE from the effective set for a while.
bool set_dac_override(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const auto bit = 1u << CAP_DAC_OVERRIDE;
  data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
  return syscall(SYS_capset, &header, data) == 0;
}

class DriveLock : public ::testing::Test {
 protected:
  void SetUp() override { dos::set_drive_c(temp_.path() / "c"); }
  void TearDown() override {
    dos::refuse_writes(false);
    if (geteuid() == 0) set_dac_override(true);
  }
  fs::path lock_file() const { return dos::drive_c() / dos::kLockFileName; }

  // A child process that takes the lock and waits to be killed; its id once
  // it holds the lock, -1 when it could not take it.
  static pid_t holder_process() {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      const dos::WriterLock lock = dos::WriterLock::try_now();
      const char held = lock.held() ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char held = 'n';
    const bool heard = read(ready[0], &held, 1) == 1;
    close(ready[0]);
    if (heard && held == 'y') return child;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }

  testsupport::TempDir temp_{"drive-lock-test"};
};

TEST_F(DriveLock, OneHolderAtATimeUntilItLetsGo) {
  dos::WriterLock first = dos::WriterLock::try_now();
  ASSERT_EQ(first.state(), State::kHeld);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock_file())));
  // Another open of the file is another holder, in this process too.
  EXPECT_EQ(dos::WriterLock::try_now().state(), State::kTaken);
  EXPECT_EQ(dos::WriterLock::wait(100ms).state(), State::kTaken);
  first.release();
  EXPECT_FALSE(first.held());
  EXPECT_EQ(dos::WriterLock::try_now().state(), State::kHeld);
  // The file stays: deleted, a holder's file and the next one's would differ.
  EXPECT_TRUE(fs::exists(lock_file()));
}

TEST_F(DriveLock, AMoveKeepsTheLockAndTheEndOfItsOwnerLetsGo) {
  std::optional<dos::WriterLock> moved;
  {
    dos::WriterLock lock = dos::WriterLock::try_now();
    moved.emplace(std::move(lock));
    EXPECT_FALSE(lock.held());
  }
  ASSERT_TRUE(moved->held());
  EXPECT_EQ(dos::WriterLock::try_now().state(), State::kTaken);
  moved.reset();
  EXPECT_TRUE(dos::WriterLock::try_now().held());
}

TEST_F(DriveLock, AWaitTakesTheLockWhenItsHolderLetsGo) {
  dos::WriterLock first = dos::WriterLock::try_now();
  ASSERT_TRUE(first.held());
  std::thread letting_go([&first] {
    std::this_thread::sleep_for(50ms);
    first.release();
  });
  const dos::WriterLock second = dos::WriterLock::wait(30s);
  letting_go.join();
  EXPECT_TRUE(second.held());
}

// The kernel's rule: the lock goes with the last descriptor of its open
// file, so a program killed lets go of it by itself.
TEST_F(DriveLock, AKilledHolderLetsGo) {
  const pid_t holder = holder_process();
  ASSERT_GT(holder, 0) << "the child could not take the lock";
  EXPECT_EQ(dos::WriterLock::try_now().state(), State::kTaken) << "held by another process";
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(dos::WriterLock::try_now().held());
}

// A program the holder starts (a dialog, a browser) does not keep the lock
// after the holder lets go: the file is closed on exec.
TEST_F(DriveLock, AChildProcessDoesNotInheritTheLock) {
  dos::WriterLock lock = dos::WriterLock::try_now();
  ASSERT_TRUE(lock.held());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    dup2(ready[1], STDOUT_FILENO);
    execlp("sh", "sh", "-c", "echo started; exec sleep 30", nullptr);
    _exit(127);
  }
  close(ready[1]);
  char line[8] = {};
  ASSERT_GT(read(ready[0], line, sizeof line), 0) << "the child did not start";
  close(ready[0]);
  lock.release();
  EXPECT_TRUE(dos::WriterLock::try_now().held()) << "the child still holds it";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Another teacher's lock file on a shared folder, which this user may only
// read, still takes a lock that meets the owner's.
TEST_F(DriveLock, ALockFileThisUserMayOnlyReadStillMeetsTheOthers) {
  dos::WriterLock::try_now().release();  // makes the file
  fs::permissions(lock_file(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (geteuid() == 0 && !set_dac_override(false)) GTEST_SKIP() << "cannot drop CAP_DAC_OVERRIDE";
  dos::WriterLock reader = dos::WriterLock::try_now();
  EXPECT_TRUE(reader.held());
  if (geteuid() == 0) set_dac_override(true);
  fs::permissions(lock_file(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(dos::WriterLock::try_now().state(), State::kTaken);
  reader.release();
  EXPECT_TRUE(dos::WriterLock::try_now().held());
}

// A link in the lock file's place is not followed: the file it names is
// never opened, made or locked.
TEST_F(DriveLock, ALinkInThePlaceOfTheLockFileIsNotFollowed) {
  const fs::path outside = temp_.path() / "outside";
  fs::create_symlink(outside, lock_file());
  const dos::WriterLock lock = dos::WriterLock::try_now();
  EXPECT_EQ(lock.state(), State::kUnlockable);
  EXPECT_EQ(lock.cause(), ELOOP);
  EXPECT_FALSE(fs::exists(outside));
}

TEST_F(DriveLock, AFolderThatCannotBeWrittenIsUnlockable) {
  fs::permissions(dos::drive_c(), fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() == 0 && !set_dac_override(false)) GTEST_SKIP() << "cannot drop CAP_DAC_OVERRIDE";
  const dos::WriterLock lock = dos::WriterLock::try_now();
  if (geteuid() == 0) set_dac_override(true);
  fs::permissions(dos::drive_c(), fs::perms::owner_all);
  EXPECT_EQ(lock.state(), State::kUnlockable);
  EXPECT_EQ(lock.cause(), EACCES);
}

// A program that only reads: every call that would change drive C fails
// as on a drive that cannot be written, and every read goes on.
TEST_F(DriveLock, RefusedWritesFailWithEROFSAndReadsGoOn) {
  ASSERT_EQ(dos::mkdir("c:\\zermin"), 0);
  {
    dos::Stream file = dos::fopen("c:\\zermin\\ali.dat", "a+");
    ASSERT_EQ(file.write("ALI", 3), 1u);
  }
  dos::refuse_writes(true);
  EXPECT_TRUE(dos::writes_refused());
  const std::function<bool()> changes[] = {
      [] { return dos::mkdir("c:\\yeni") == 0; },
      [] { return dos::fopen("c:\\zermin\\ali.dat", "r+").is_open(); },
      [] { return dos::fopen("c:\\zermin\\ali.dat", "a+").is_open(); },
      [] { return dos::fopen("c:\\zermin\\yeni.dat", "a+").is_open(); },
      [] { return dos::rename("c:\\zermin\\ali.dat", "c:\\zermin\\veli.dat") == 0; },
      [] { return dos::unlink("c:\\zermin\\ali.dat") == 0; },
      [] { return dos::unlink_every("c:\\zermin\\ali.dat") == 0; },
      [] { return dos::replace("c:\\zermin\\ali.dat", "c:\\zermin\\veli.dat") == 0; },
      [] {
        return dos::replace_both("c:\\zermin\\ali.dat", "c:\\zermin\\a.dat", "c:\\zermin\\ali.dat",
                                 "c:\\zermin\\b.dat") == 0;
      },
      [] { return dos::writable("c:\\zermin\\ali.dat") == 0; },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    errno = 0;
    EXPECT_FALSE(changes[i]());
    EXPECT_EQ(errno, EROFS);
  }
  dos::Stream file = dos::fopen("c:\\zermin\\ali.dat", "r");
  char bytes[3] = {};
  ASSERT_TRUE(file);
  EXPECT_EQ(file.read(bytes, 3), 1u);
  EXPECT_EQ(std::string(bytes, 3), "ALI");
  EXPECT_EQ(fs::file_size(dos::drive_c() / "zermin" / "ali.dat"), 3u);
  dos::refuse_writes(false);
  EXPECT_EQ(dos::writable("c:\\zermin\\ali.dat"), 0);
}

}  // namespace
