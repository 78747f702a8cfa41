// One writer per drive C: the lock a program takes before it changes drive C.
// A program that did not get it and goes on reading turns on dosfs's
// refuse_writes.
//
// The lock is an open-file-description lock (fcntl F_OFD_SETLK) on the whole
// of a file of drive C's root that the program keeps for itself,
// ".gradebook.lock". The kernel holds it across processes and the file
// servers (NFS, SMB) across machines; it goes with the last descriptor of
// the open file, so a program that ends, or is killed, lets go of it by
// itself, and a child process never inherits it (the file is opened
// close-on-exec). The file is made on first use and never deleted: a file
// deleted while held would let the next program lock a new one beside it.
//
// Why a file of its own: DOS could never make its name (it begins with a
// dot), so no DOS program and no lookup of a class can take it for a class;
// it is not a ".DAT" file, so nothing lists it; and it is never replaced,
// as the weights file is by every rewrite (a lock on the weights file would
// stay on the old file while the next program locked the new one).
//
// In the web build the page keeps its own rule (a Web Lock per drive C), so
// the lock here is always held.
#pragma once

#include <chrono>

namespace dos {

// The name of the lock file in drive C's root (host spelling).
inline constexpr char kLockFileName[] = ".gradebook.lock";

// The descriptor of the lock this program holds now, -1 when none. A child
// given it (a task the window runs) holds the same lock: the lock belongs
// to the open file, which the descriptor shares.
int held_lock_descriptor();
// The environment variable that names, in a child, the descriptor it was
// given: the child's first try takes the lock through it.
inline constexpr char kHandedLockVariable[] = "VELKORA_LOCK_FD";

class WriterLock {
 public:
  enum class State {
    kHeld,        // this program writes drive C
    kTaken,       // another program holds the lock
    kUnlockable,  // no lock can be taken here (cause(): EROFS, ENOLCK, ...)
  };

  // Takes the lock of drive C as it is bound now, or fails at once.
  static WriterLock try_now();
  // The same, trying again until `patience` has passed.
  static WriterLock wait(std::chrono::milliseconds patience);

  WriterLock() = default;  // holds nothing (kUnlockable, cause 0)
  WriterLock(WriterLock&& other) noexcept;
  WriterLock& operator=(WriterLock&& other) noexcept;
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;
  ~WriterLock();  // releases it

  State state() const { return state_; }
  bool held() const { return state_ == State::kHeld; }
  int cause() const { return cause_; }  // the errno of kUnlockable
  void release();

 private:
  int fd_ = -1;
  State state_ = State::kUnlockable;
  int cause_ = 0;
};

}  // namespace dos
