// A disk that is full past a size, without root: while a FullDisk lives, a
// write that would make a file larger than `bytes` fails with EFBIG, as a
// full disk fails it (RLIMIT_FSIZE with SIGXFSZ ignored). The limit is the
// whole process's, so nothing else should write meanwhile; it is lifted
// again when the object goes.
#pragma once

#include <sys/resource.h>

namespace testsupport {

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool set() const { return set_; }  // false when the limit could not be set

 private:
  rlimit saved_{};
  void (*old_handler_)(int);
  bool set_ = false;
};

}  // namespace testsupport
