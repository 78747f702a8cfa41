#include "platform/files/drive_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/files/dosfs.h"

namespace dos {
namespace {

int g_held_fd = -1;  // held_lock_descriptor

#if defined(F_OFD_SETLK) && !defined(__EMSCRIPTEN__)

// The lock of the whole file: for writing, or for reading through a file
// this user may only read.
bool lock_whole(int fd, short type) {
  struct flock whole = {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  int result;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &whole);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

int open_no_link(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

struct LockFile {
  int fd;
  short type;  // the lock it can take
};

// The lock file opened for writing (made when missing). Another user's lock
// file, which this user may only read, takes a lock for reading: that one
// still meets every writer's lock, so a teacher on a shared folder sees a
// colleague's window. -1 with errno (of the open for writing) when neither.
// The descriptor a parent handed over (kHandedLockVariable), when it is one
// of this drive C's lock file; taken once, close-on-exec from then on, so
// that no program this one starts keeps the lock alive. -1 when none.
int handed_lock(const std::string& path) {
  const char* named = std::getenv(kHandedLockVariable);
  if (!named) return -1;
  char* end = nullptr;
  const long fd = std::strtol(named, &end, 10);
  ::unsetenv(kHandedLockVariable);
  if (*end != '\0' || fd < 0 || fd > 1 << 20) return -1;
  struct stat given = {}, file = {};
  const int handed = static_cast<int>(fd);
  if (::fstat(handed, &given) != 0) return -1;
  ::fcntl(handed, F_SETFD, FD_CLOEXEC);
  if (::lstat(path.c_str(), &file) != 0 || given.st_dev != file.st_dev ||
      given.st_ino != file.st_ino) {
    ::close(handed);
    return -1;
  }
  return handed;
}

LockFile open_lock_file() {
  const std::string path = (drive_c() / kLockFileName).string();
  // The same open file as the parent's: locking it again is holding the
  // parent's lock, and fails as the parent's would when another holds it.
  if (const int handed = handed_lock(path); handed >= 0) return {handed, F_WRLCK};
  const int fd = open_no_link(path, O_RDWR | O_CREAT);
  if (fd >= 0 || (errno != EACCES && errno != EROFS)) return {fd, F_WRLCK};
  const int cause = errno;
  const int read_only = open_no_link(path, O_RDONLY);
  errno = cause;
  return {read_only, F_RDLCK};
}

#endif

// How long a waiting program sleeps between two tries. A blocking
// F_OFD_SETLKW could only be cut short by a signal, which would also
// interrupt every other call of the program; a few tries a second cost
// nothing beside a wait of seconds.
constexpr std::chrono::milliseconds kTryEvery{25};

}  // namespace

WriterLock WriterLock::try_now() {
  WriterLock lock;
#if defined(F_OFD_SETLK) && !defined(__EMSCRIPTEN__)
  const LockFile file = open_lock_file();
  lock.fd_ = file.fd;
  if (lock.fd_ < 0) {
    lock.cause_ = errno;
    return lock;
  }
  if (lock_whole(lock.fd_, file.type)) {
    lock.state_ = State::kHeld;
    g_held_fd = lock.fd_;
    return lock;
  }
  const int cause = errno;
  ::close(lock.fd_);
  lock.fd_ = -1;
  if (cause == EAGAIN || cause == EACCES) {
    lock.state_ = State::kTaken;
  } else {
    lock.cause_ = cause;  // ENOLCK: a file server without locks
  }
#else
  lock.state_ = State::kHeld;
#endif
  return lock;
}

int held_lock_descriptor() { return g_held_fd; }

WriterLock WriterLock::wait(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  WriterLock lock = try_now();
  while (lock.state_ == State::kTaken && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kTryEvery);
    lock = try_now();
  }
  return lock;
}

WriterLock::WriterLock(WriterLock&& other) noexcept
    : fd_(other.fd_), state_(other.state_), cause_(other.cause_) {
  other.fd_ = -1;
  other.state_ = State::kUnlockable;
}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    state_ = other.state_;
    cause_ = other.cause_;
    other.fd_ = -1;
    other.state_ = State::kUnlockable;
  }
  return *this;
}

WriterLock::~WriterLock() { release(); }

void WriterLock::release() {
  // Closing the only descriptor of the open file lets go of its lock.
  if (fd_ >= 0) ::close(fd_);
  if (fd_ == g_held_fd) g_held_fd = -1;
  fd_ = -1;
  state_ = State::kUnlockable;
  cause_ = 0;
}

}  // namespace dos
