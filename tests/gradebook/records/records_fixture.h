// Runs of the Student menu's screens on a class the test lays down itself,
// with the class file's bytes to compare and the ways a write can fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "gradebook/kit/flow.h"
#include "tests/gradebook/harness.h"
#include "tests/support/full_disk.h"

namespace gbtest {

using testsupport::FullDisk;

using Bytes = std::string;

// One 34-byte record as the program writes it (zeros after the texts).
Bytes record(const char* ad, const char* soyad, const char* ogrno, int n1, int n2, int n3);

// A record laid down as the old program left it: the text fields given as
// their 10, 10 and 8 bytes, stale bytes after the terminators included.
Bytes old_record(const Bytes& ad10, const Bytes& soyad10, const Bytes& ogrno8, int n1, int n2,
                 int n3);

// Two such records, stale bytes after each terminator: VELI KAYA no. 123
// (10, 26, 100) and ALI UZUN no. 9 (1, 2, 3).
Bytes old_veli();
Bytes old_ali();

class RecordsTest : public GradebookTest {
 protected:
  void SetUp() override;

  // The class file (in the data folder) with these bytes, made active.
  void lay_class(const Bytes& bytes, const char* file = "SINIF.dat");
  // The active class file's bytes; "<missing>" when there is none.
  Bytes class_bytes() const;
  std::filesystem::path class_path() const;

  // Runs the screen with the script built so far; true when control came
  // back to the main menu loop (which then ran out of keys) with the
  // Student entry current.
  void run(gb::Screen first);
  bool student_entry_current() const;

  // Makes the class file read-only while the screens run on, from the
  // first time the program waits for a key after `after_waits` waits
  // (root too: the file is then immutable). Undone by TearDown.
  void read_only_after(int after_waits);
  void make_read_only();  // at once
  void TearDown() override;

  // The box that tells that a record could not be written, and the one
  // that tells that the class file cannot be opened.
  static ::testing::AssertionResult write_failure_shown();
  static ::testing::AssertionResult open_failure_shown();

  std::string file_ = "SINIF.dat";
  int waits_ = 0;
  bool made_read_only_ = false;
};

}  // namespace gbtest
