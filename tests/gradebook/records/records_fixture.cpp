/*
 * Lays down class files byte by byte, runs screens on them and reads back what is left, so that
 * tests can compare whole files. lay_class comes before run: it notes the name in file_, from
 * which class_path finds the file, and writes the same name into the program's own buffers. A test
 * can also turn the file read-only, at once or from a chosen wait on; made_read_only_ remembers
 * this so that TearDown can undo it.
 */
#include "tests/gradebook/records/records_fixture.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "gradebook/kit/menu_state.h"
#include "gradebook/records/search.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "platform/frame/runtime.h"

namespace gbtest {
namespace {

namespace fs = std::filesystem;

// Low byte first: 26 becomes 1A 00 and 300 becomes 2C 01.
Bytes grade(int n) { return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)}; }

// Root writes a file whatever its mode; without the capability that lets
// it, the mode holds for root too. Only the effective set changes, so the
// capability comes back.
void dac_override(bool on) {
  if (geteuid() != 0) return;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the call fills two structs of 32 bits each, so the array must hold two;
  // CAP_DAC_OVERRIDE lies in the first.
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return;
  const auto bit = 1u << CAP_DAC_OVERRIDE;
  data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
  syscall(SYS_capset, &header, data);
}

}  // namespace

Bytes record(const char* ad, const char* soyad, const char* ogrno, int n1, int n2, int n3) {
  gb::ogr r;
  std::strncpy(r.ad, ad, sizeof r.ad - 1);
  std::strncpy(r.soyad, soyad, sizeof r.soyad - 1);
  std::strncpy(r.ogrno, ogrno, sizeof r.ogrno - 1);
  r.nnot1 = static_cast<std::int16_t>(n1);
  r.nnot2 = static_cast<std::int16_t>(n2);
  r.nnot3 = static_cast<std::int16_t>(n3);
  const auto bytes = gb::encode(r);
  return {bytes.begin(), bytes.end()};
}

Bytes old_record(const Bytes& ad10, const Bytes& soyad10, const Bytes& ogrno8, int n1, int n2,
                 int n3) {
  // The sizes matter because a short piece would shift everything behind it: 10 + 10 + 6 + 8 gives
  // the 34 bytes, with the number after the grades.
  EXPECT_EQ(ad10.size(), 10u);
  EXPECT_EQ(soyad10.size(), 10u);
  EXPECT_EQ(ogrno8.size(), 8u);
  return ad10 + soyad10 + grade(n1) + grade(n2) + grade(n3) + ogrno8;
}

Bytes old_veli() {
  return old_record(Bytes("VELI\0CAN\0\0", 10), Bytes("KAYA\0MAZ\0\0", 10),
                    Bytes("123\0"
                          "567",
                          8),
                    10, 26, 100);
}

Bytes old_ali() {
  return old_record(Bytes("ALI\0ET\0\0\0\0", 10), Bytes("UZUN\0\0\0\0\0\0", 10),
                    Bytes("9\0\0\0"
                          "444",
                          8),
                    1, 2, 3);
}

void RecordsTest::SetUp() {
  GradebookTest::SetUp();
  backend_.on_pump = [this] { ++waits_; };
}

void RecordsTest::TearDown() {
  if (made_read_only_) {
    dac_override(true);
    // With an error code passed, a class file that is gone does not throw out of TearDown.
    std::error_code ignored;
    fs::permissions(class_path(), fs::perms::owner_all, ignored);
    made_read_only_ = false;
  }
  waits_ = 0;
  GradebookTest::TearDown();
}

fs::path RecordsTest::class_path() const { return drive_ / "zermin" / file_; }

void RecordsTest::lay_class(const Bytes& bytes, const char* file) {
  file_ = file;
  fs::create_directories(drive_ / "zermin");
  std::ofstream(class_path(), std::ios::binary) << bytes;
  std::snprintf(gb::dnr, sizeof gb::dnr, "c:\\zermin\\%s", file);
  std::snprintf(gb::dfr, sizeof gb::dfr, "%s", file);
  std::snprintf(gb::dft, sizeof gb::dft, "%s", file);
}

Bytes RecordsTest::class_bytes() const {
  std::ifstream in(class_path(), std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RecordsTest::run(gb::Screen first) {
  // The limits start away from 120 and 210, so student_entry_current() turns true only if the
  // screens set them.
  gb::menu.bar_left = 20;
  gb::menu.bar_right = 115;
  run_screens_from(first);
}

bool RecordsTest::student_entry_current() const {
  return gb::menu.bar_left == 120 && gb::menu.bar_right == 210;
}

void RecordsTest::make_read_only() {
  if (made_read_only_) return;
  // Set before the mode changes, so that TearDown puts things back even if permissions() throws.
  made_read_only_ = true;
  fs::permissions(class_path(), fs::perms::owner_read | fs::perms::group_read);
  dac_override(false);
}

void RecordsTest::read_only_after(int after_waits) {
  backend_.on_pump = [this, after_waits] {
    // With after_waits 2 the third wait makes the file read-only; later waits call again and
    // return at once.
    if (++waits_ > after_waits) make_read_only();
  };
}

::testing::AssertionResult RecordsTest::write_failure_shown() {
  auto shown = text_at(100, 100, "Kayit Dosyaya Yazilamadi", 4);
  if (shown) shown = text_at(100, 140, "Disk Dolu Veya Dosya Yazmaya Kapali", 4);
  return shown;
}

::testing::AssertionResult RecordsTest::open_failure_shown() {
  return text_at(100, 100, "Yazdiginiz Dosya Acilamiyor.", 4);
}

}  // namespace gbtest
