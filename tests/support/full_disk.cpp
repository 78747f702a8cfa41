/*
 * Lowers the process's file-size limit on construction, then restores the limit and the SIGXFSZ
 * handler on destruction.
 */
#include "tests/support/full_disk.h"

#include <csignal>

namespace testsupport {

FullDisk::FullDisk(rlim_t bytes) : old_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
  if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
  rlimit small = saved_;
  // Only the soft limit drops, so no privilege is needed to raise it again.
  small.rlim_cur = bytes;
  set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FullDisk::~FullDisk() {
  if (set_) setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, old_handler_);
}

}  // namespace testsupport
