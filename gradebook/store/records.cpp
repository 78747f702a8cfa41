#include "gradebook/store/records.h"

#include <algorithm>
#include <cstring>

namespace gb {
namespace {

using Bytes = std::uint8_t*;

std::int16_t get16(const std::uint8_t* in) { return get_int16(in); }

// A text field is written up to its terminator and zero after it: the bytes
// after the terminator mean nothing, so they never carry stale data.
// (Loops of the field's fixed length, which the compiler unrolls: a whole
// class is written record by record.)
template <std::size_t N>
void put_text(Bytes out, const char (&text)[N]) {
  std::memcpy(out, text, N);
  std::size_t end = 0;
  while (end < N && text[end] != 0) ++end;
  for (std::size_t i = end; i < N; ++i) out[i] = 0;
}

// A text written only where it differs from what was read.
template <std::size_t N>
void put_changed_text(Bytes out, const char (&now)[N], const char (&before)[N]) {
  if (std::strncmp(before, now, N) != 0) put_text(out, now);
}

// Readers ignore what follows the terminator. A text that fills the whole
// field keeps its last byte as the terminator unless the field may be full
// (dosis), so every other field is always a C string.
template <std::size_t N>
void get_text(char (&text)[N], const std::uint8_t* in, bool may_be_full) {
  const std::size_t limit = may_be_full ? N : N - 1;
  const auto* end = std::find(in, in + limit, std::uint8_t{0});
  const auto used = static_cast<std::size_t>(end - in);
  std::memcpy(text, in, used);
  std::memset(text + used, 0, N - used);
}

// Offsets of the fields in the two records.
constexpr std::size_t kAd = ogr_at::kAd, kSoyad = ogr_at::kSoyad, kNot1 = ogr_at::kNnot1,
                      kNot2 = ogr_at::kNnot2, kNot3 = ogr_at::kNnot3, kOgrno = ogr_at::kOgrno;
constexpr std::size_t kYuz1 = 0, kYuz2 = 2, kYuz3 = 4, kDosis = 6;

}  // namespace

void encode(const ogr& r, std::uint8_t* out) {
  put_text(out + kAd, r.ad);
  put_text(out + kSoyad, r.soyad);
  put_int16(out + kNot1, r.nnot1);
  put_int16(out + kNot2, r.nnot2);
  put_int16(out + kNot3, r.nnot3);
  put_text(out + kOgrno, r.ogrno);
}

std::array<std::uint8_t, kOgrSize> encode(const ogr& r) {
  std::array<std::uint8_t, kOgrSize> out;
  encode(r, out.data());
  return out;
}

std::array<std::uint8_t, kOgrSize> encode_over(const ogr& r,
                                               const std::array<std::uint8_t, kOgrSize>& stored) {
  std::array<std::uint8_t, kOgrSize> out = stored;
  const ogr before = decode_ogr(stored.data());
  put_changed_text(out.data() + kAd, r.ad, before.ad);
  put_changed_text(out.data() + kSoyad, r.soyad, before.soyad);
  put_int16(out.data() + kNot1, r.nnot1);
  put_int16(out.data() + kNot2, r.nnot2);
  put_int16(out.data() + kNot3, r.nnot3);
  put_changed_text(out.data() + kOgrno, r.ogrno, before.ogrno);
  return out;
}

std::array<std::uint8_t, kDyuzSize> encode(const dyuz& r) {
  std::array<std::uint8_t, kDyuzSize> out{};
  put_int16(out.data() + kYuz1, r.yuz1);
  put_int16(out.data() + kYuz2, r.yuz2);
  put_int16(out.data() + kYuz3, r.yuz3);
  put_text(out.data() + kDosis, r.dosis);
  return out;
}

ogr decode_ogr(const std::uint8_t* bytes) {
  ogr r;
  get_text(r.ad, bytes + kAd, false);
  get_text(r.soyad, bytes + kSoyad, false);
  r.nnot1 = get16(bytes + kNot1);
  r.nnot2 = get16(bytes + kNot2);
  r.nnot3 = get16(bytes + kNot3);
  get_text(r.ogrno, bytes + kOgrno, false);
  return r;
}

dyuz decode_dyuz(const std::uint8_t* bytes) {
  dyuz r;
  r.yuz1 = get16(bytes + kYuz1);
  r.yuz2 = get16(bytes + kYuz2);
  r.yuz3 = get16(bytes + kYuz3);
  get_text(r.dosis, bytes + kDosis, true);
  return r;
}

}  // namespace gb
