/*
 * Gives each store test its own data directory on a mapped drive C and builds the records that go
 * into it. The store keeps its state in globals that outlive a test, so set-up clears them and
 * both ends close its files. Bytes pass through the host path, so tests compare files without the
 * store's own reading.
 */
#include "tests/gradebook/store/store_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gradebook/store/state.h"
#include "platform/files/dosfs.h"

namespace store_test {

namespace fs = std::filesystem;

void StoreTest::SetUp() {
  dos::set_drive_c(outside_ / "c");
  ASSERT_EQ(dos::mkdir("c:\\zermin"), 0);
  ASSERT_EQ(dos::chdir("c:\\zermin"), 0);
  data_ = outside_ / "c" / "zermin";
  gb::close_all_files();
  gb::dnr[0] = gb::dfr[0] = gb::dft[0] = '\0';
  gb::ogrenci = {};
  gb::onem = {};
}

// Runs before temp_ is destroyed, so no store file is still open when its directory goes.
void StoreTest::TearDown() { gb::close_all_files(); }

void StoreTest::put(const std::string& name, const Bytes& bytes) const {
  std::ofstream(host(name), std::ios::binary) << bytes;
}

// A missing file reads as empty.
Bytes StoreTest::get(const std::string& name) const {
  std::ifstream in(host(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void StoreTest::activate(const std::string& name) const {
  std::snprintf(gb::dnr, sizeof gb::dnr, "c:\\zermin\\%s", name.c_str());
  std::snprintf(gb::dfr, sizeof gb::dfr, "%s", name.c_str());
  std::snprintf(gb::dft, sizeof gb::dft, "%s", name.c_str());
}

gb::ogr student(int i) {
  gb::ogr r;
  std::snprintf(r.ad, sizeof r.ad, "AD%d", i);
  std::snprintf(r.soyad, sizeof r.soyad, "SOYAD%d", i % 1000);
  r.nnot1 = static_cast<std::int16_t>(i % 101);
  r.nnot2 = static_cast<std::int16_t>((i * 7) % 101);
  r.nnot3 = static_cast<std::int16_t>((i * 13) % 101);
  // Always seven digits for i from 0, leaving the eighth byte of ogrno for the terminator.
  const std::string number = std::to_string(1000000 + i % 9000000);
  std::memcpy(r.ogrno, number.data(), number.size());
  return r;
}

gb::dyuz weights(const char* dosis, int first) {
  gb::dyuz r;
  r.yuz1 = static_cast<std::int16_t>(first);
  r.yuz2 = 20;
  // The three weights total 100: first 30 gives 30, 20, 50.
  r.yuz3 = static_cast<std::int16_t>(80 - first);
  std::memcpy(r.dosis, dosis, strnlen(dosis, sizeof r.dosis));
  return r;
}

Bytes bytes_of(const gb::ogr& r) {
  const auto b = gb::encode(r);
  return Bytes(b.begin(), b.end());
}

Bytes bytes_of(const gb::dyuz& r) {
  const auto b = gb::encode(r);
  return Bytes(b.begin(), b.end());
}

Bytes class_file(int n, int skip) {
  Bytes out;
  for (int i = 0; i < n; ++i) {
    // class_file(3, 1) holds students 0 and 2; -1 skips none.
    if (i != skip) out += bytes_of(student(i));
  }
  return out;
}

}  // namespace store_test
