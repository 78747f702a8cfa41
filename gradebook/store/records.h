// The two record types of the data files. On disk they are little-endian
// and byte-exact (34 and 18 bytes, no padding); they are encoded and decoded
// field by field, never by copying the struct.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gb {

// One student.
struct ogr {
  char ad[10] = {};        // first name, up to 9 characters, zero-terminated
  char soyad[10] = {};     // surname
  std::int16_t nnot1 = 0;  // first midterm, 0..100
  std::int16_t nnot2 = 0;  // second midterm
  std::int16_t nnot3 = 0;  // final
  char ogrno[8] = {};      // student number, up to 7 digits
};

// The weights of one class's three exams, in percent.
struct dyuz {
  std::int16_t yuz1 = 0, yuz2 = 0, yuz3 = 0;
  char dosis[12] = {};  // class file name; 12 characters leave no terminator
};

constexpr std::size_t kOgrSize = 34;
constexpr std::size_t kDyuzSize = 18;

std::array<std::uint8_t, kOgrSize> encode(const ogr& r);
// The same bytes written at `out` (kOgrSize of them): a whole class encoded
// straight into its file's bytes.
void encode(const ogr& r, std::uint8_t* out);

// Where each field of a student lies in its kOgrSize bytes, for a writer
// that puts a record's fields straight into zeroed bytes as it reads them
// (an import): the texts as their bytes (zeros after them), the grades by
// put_int16.
namespace ogr_at {
inline constexpr std::size_t kAd = 0, kSoyad = 10, kNnot1 = 20, kNnot2 = 22, kNnot3 = 24,
                             kOgrno = 26;
}

// A 16-bit field, little-endian, written byte by byte so that the host's
// byte order never matters.
inline void put_int16(std::uint8_t* out, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out[0] = static_cast<std::uint8_t>(bits & 0xFF);
  out[1] = static_cast<std::uint8_t>(bits >> 8);
}
inline std::int16_t get_int16(const std::uint8_t* in) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}
std::array<std::uint8_t, kDyuzSize> encode(const dyuz& r);
// r laid over a record's bytes as they were read: a text that reads as it
// did keeps its bytes, whatever lay after its terminator; the grades and
// every changed text are written as encode writes them.
std::array<std::uint8_t, kOgrSize> encode_over(const ogr& r,
                                               const std::array<std::uint8_t, kOgrSize>& stored);
ogr decode_ogr(const std::uint8_t* bytes);
dyuz decode_dyuz(const std::uint8_t* bytes);

}  // namespace gb
