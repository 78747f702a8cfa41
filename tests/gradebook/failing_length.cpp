/*
 * Replaces fstat for the whole test program and compares the /proc/self/fd link of each descriptor
 * with one global path. A FailingLength sets that path and clears it at its end, so a second one
 * alive at the same time would overwrite the first.
 */
#include "tests/gradebook/failing_length.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace gbtest {
namespace {

std::string g_failing;  // the host file whose length cannot be read
int g_failures = 0;

bool names_failing(int fd) {
  if (g_failing.empty()) return false;
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target);
  return n > 0 && std::string(target, static_cast<std::size_t>(n)) == g_failing;
}

}  // namespace

FailingLength::FailingLength(const std::filesystem::path& file) : failures_at_start_(g_failures) {
  // The links in /proc hold absolute, resolved paths, so the stored path must be canonical too,
  // and the file must already exist.
  g_failing = std::filesystem::canonical(file).string();
}

FailingLength::~FailingLength() { g_failing.clear(); }

int FailingLength::failures() const { return g_failures - failures_at_start_; }

}  // namespace gbtest

extern "C" int fstat(int fd, struct stat* info) {
  using Fstat = int (*)(int, struct stat*);
  // RTLD_NEXT finds the fstat behind this one; a plain call would recurse.
  static const auto real = reinterpret_cast<Fstat>(::dlsym(RTLD_NEXT, "fstat"));
  if (gbtest::names_failing(fd)) {
    ++gbtest::g_failures;
    errno = EIO;
    return -1;
  }
  return real(fd, info);
}
