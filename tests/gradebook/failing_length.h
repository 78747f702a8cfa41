// A file whose length cannot be read: while a FailingLength lives, fstat of
// a descriptor open on that host file fails with EIO, as on a disk that
// cannot be read; every other fstat goes through. The test program defines
// fstat itself, so the program's own calls reach it.
#pragma once

#include <filesystem>

namespace gbtest {

class FailingLength {
 public:
  explicit FailingLength(const std::filesystem::path& file);
  ~FailingLength();
  FailingLength(const FailingLength&) = delete;
  FailingLength& operator=(const FailingLength&) = delete;

  int failures() const;  // the calls failed since it began

 private:
  int failures_at_start_;
};

}  // namespace gbtest
