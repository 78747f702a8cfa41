#include "platform/files/drive_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/files/dosfs.h"

namespace dos {
namespace {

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
LockFile open_lock_file() {
  const std::string path = (drive_c() / kLockFileName).string();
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
  fd_ = -1;
  state_ = State::kUnlockable;
  cause_ = 0;
}

}  // namespace dos
