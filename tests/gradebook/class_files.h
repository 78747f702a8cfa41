// Class files and weights files laid down byte for byte in the test's drive C,
// and the active class set to one of them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gradebook/store/records.h"
#include "gradebook/store/state.h"

namespace gbtest {

// Student i (from 1): "Ad<i>", "Soyad<i>", grades i, 100 - i, 2i mod 101, number 1000000 + i.
inline gb::ogr student(int i) {
  gb::ogr s;
  std::snprintf(s.ad, sizeof s.ad, "Ad%d", i % 10000);
  std::snprintf(s.soyad, sizeof s.soyad, "Soyad%d", i % 1000);
  s.nnot1 = static_cast<std::int16_t>(i % 101);
  s.nnot2 = static_cast<std::int16_t>(100 - i % 101);
  s.nnot3 = static_cast<std::int16_t>(2 * i % 101);
  std::snprintf(s.ogrno, sizeof s.ogrno, "%d", 1000000 + i % 1000000);
  return s;
}

inline std::filesystem::path data_dir(const std::filesystem::path& drive) {
  std::filesystem::create_directories(drive / "zermin");
  return drive / "zermin";
}

// Students 1 to n of `records` (student(i) when empty), then `extra` stray bytes.
inline void write_class(const std::filesystem::path& drive, const std::string& name, int n,
                        int extra = 0, std::vector<gb::ogr> records = {}) {
  std::ofstream out(data_dir(drive) / name, std::ios::binary | std::ios::trunc);
  for (int i = 1; i <= n; ++i) {
    const auto r = gb::encode(records.empty() ? student(i) : records[i - 1]);
    out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  }
  for (int i = 0; i < extra; ++i) out.put('x');
}

inline gb::dyuz weights(std::int16_t a, std::int16_t b, std::int16_t c, const char* name) {
  gb::dyuz w;
  w.yuz1 = a;
  w.yuz2 = b;
  w.yuz3 = c;
  std::snprintf(w.dosis, sizeof w.dosis, "%s", name);
  return w;
}

inline void write_weights(const std::filesystem::path& drive, const std::vector<gb::dyuz>& all) {
  std::ofstream out(data_dir(drive) / "yuzde1.dat", std::ios::binary | std::ios::trunc);
  for (const gb::dyuz& w : all) {
    const auto r = gb::encode(w);
    out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  }
}

// The class "c:\zermin\<name>" active, as the active file screen leaves it.
inline void make_active(const char* name) {
  std::snprintf(gb::dnr, sizeof gb::dnr, "c:\\zermin\\%s", name);
  std::snprintf(gb::dfr, sizeof gb::dfr, "%s", name);
  std::snprintf(gb::dft, sizeof gb::dft, "%s", name);
}

}  // namespace gbtest
