// What the tests of the File menu's screens share: the data directory's
// files byte for byte, records built by hand, key scripts and the text
// cells of the entry fields.
#pragma once

#include <cstdint>
#include <string>

#include "gradebook/shell/menubar.h"
#include "tests/gradebook/harness.h"

namespace gbtest {

using Bytes = std::string;

// An 18-byte weights record as the file holds it: three little-endian
// weights and the 12 bytes of the class file name, zero-filled.
Bytes weights_bytes(int yuz1, int yuz2, int yuz3, const std::string& dosis);
// A 34-byte student record: the texts zero-filled after their terminators.
Bytes student_bytes(const std::string& ad, const std::string& soyad, int not1, int not2, int not3,
                    const std::string& ogrno);

class ClassesTest : public GradebookTest {
 protected:
  // The host file behind "c:\zermin\" + name (as spelled on the host).
  std::filesystem::path host(const std::string& name) const { return drive_ / "zermin" / name; }
  void put(const std::string& name, const Bytes& bytes) const;
  Bytes get(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Keys typed as they are (no extended keys).
  void type(const std::string& keys) { backend_.keys(keys); }
  // F1 and the File menu's entry 0 ("Yeni Kayit") or 1 ("Aktif Dosya").
  void open_file_entry(int entry);
  // The whole chain from the menu bar on, until the script runs out.
  void run() { run_screens_from(gb::menuciz); }

  // Every pixel of the 8x16 text cells from (column, row) on shows text in
  // colour on black.
  static ::testing::AssertionResult cells(int column, int row, const std::string& text, int colour);
  // A panel's face colour and bevel kind.
  static ::testing::AssertionResult panel_is(const Box& b, int face, int tip);
};

// Makes a file unwritable for the life of the guard: immutable when the
// file system allows it (root ignores permission bits), else read-only.
class Unwritable {
 public:
  explicit Unwritable(const std::filesystem::path& file);
  ~Unwritable();
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  bool ok() const { return ok_; }

 private:
  std::filesystem::path file_;
  bool immutable_ = false;
  bool ok_ = false;
};

}  // namespace gbtest
