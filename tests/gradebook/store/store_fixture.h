// A fresh drive C with an empty data directory for each store test, and
// helpers to lay class and weights files on it byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gradebook/store/records.h"
#include "tests/support/temp_dir.h"

namespace store_test {

using Bytes = std::string;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host file behind "c:\zermin\" + name.
  std::filesystem::path host(const std::string& name) const { return data_ / name; }
  void put(const std::string& name, const Bytes& bytes) const;
  Bytes get(const std::string& name) const;

  // Makes the class file the active class (dnr, dfr, dft).
  void activate(const std::string& name) const;

  testsupport::TempDir temp_{"store"};
  std::filesystem::path outside_ = temp_.path(), data_;
};

// A distinct, recognisable student and weights record for each number.
gb::ogr student(int i);
gb::dyuz weights(const char* dosis, int first);
Bytes bytes_of(const gb::ogr& r);
Bytes bytes_of(const gb::dyuz& r);
// The class file of students first .. first + n - 1, with `skip` left out.
Bytes class_file(int n, int skip = -1);

}  // namespace store_test
