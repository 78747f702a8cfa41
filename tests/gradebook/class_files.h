// Class files and weights files laid down byte for byte in the test's drive C,
// the active class set as the active file screen sets it, and a check for
// numbers on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gradebook/store/records.h"
#include "gradebook/store/state.h"
#include "platform/frame/runtime.h"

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

// The three grades of one student.
struct Grades {
  std::int16_t v1, v2, v3;
};

inline std::vector<Grades> times(int n, Grades g) { return std::vector<Grades>(std::size_t(n), g); }

inline std::vector<Grades> operator+(std::vector<Grades> a, const std::vector<Grades>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// "c:\zermin\<name>" on the drive at `drive`, one student per entry.
inline void put_class(const std::filesystem::path& drive, const std::string& name,
                      const std::vector<Grades>& grades) {
  std::vector<gb::ogr> records;
  unsigned i = 0;
  for (const Grades& g : grades) {
    gb::ogr r;
    std::snprintf(r.ad, sizeof r.ad, "AD%u", i % 10000);
    std::snprintf(r.soyad, sizeof r.soyad, "SOYAD%u", i % 1000);
    std::snprintf(r.ogrno, sizeof r.ogrno, "%u", 1000000 + i % 1000000);
    r.nnot1 = g.v1;
    r.nnot2 = g.v2;
    r.nnot3 = g.v3;
    records.push_back(r);
    ++i;
  }
  write_class(drive, name, static_cast<int>(records.size()), 0, records);
}

// dnr, dfr and dft for the class file name.
inline void make_active(const std::string& name) {
  std::snprintf(gb::dnr, sizeof gb::dnr, "c:\\zermin\\%s", name.c_str());
  std::snprintf(gb::dfr, sizeof gb::dfr, "%s", name.c_str());
  std::snprintf(gb::dft, sizeof gb::dft, "%s", name.c_str());
}

// The text at (x, y) in colour and nothing else of that colour in its cells
// and the cell after them: "5" is not "50".
inline ::testing::AssertionResult only_text(int x, int y, const std::string& text, int colour) {
  const auto& font = platform::fonts().font8x8;
  const auto& screen = platform::screen();
  const int cells = static_cast<int>(text.size()) + 1;
  for (int cy = 0; cy < 8; ++cy) {
    for (int cx = 0; cx < 8 * cells; ++cx) {
      const std::size_t i = std::size_t(cx / 8);
      const bool ink =
          i < text.size() && (font.row(static_cast<std::uint8_t>(text[i]), cy) & (0x80u >> cx % 8));
      const bool is = screen.get(x + cx, y + cy) == colour;
      if (ink != is)
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << x + cx << ","
               << y + cy << ") is " << screen.get(x + cx, y + cy) << (ink ? ", not " : ", also ")
               << colour;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace gbtest
