#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gradebook/store/records.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

template <std::size_t N>
Bytes as_vector(const std::array<std::uint8_t, N>& a) {
  return Bytes(a.begin(), a.end());
}

// Every byte of every field, the bytes after terminators included.
void expect_same(const gb::ogr& a, const gb::ogr& b) {
  EXPECT_EQ(std::memcmp(a.ad, b.ad, sizeof a.ad), 0);
  EXPECT_EQ(std::memcmp(a.soyad, b.soyad, sizeof a.soyad), 0);
  EXPECT_EQ(std::memcmp(a.ogrno, b.ogrno, sizeof a.ogrno), 0);
  EXPECT_EQ(a.nnot1, b.nnot1);
  EXPECT_EQ(a.nnot2, b.nnot2);
  EXPECT_EQ(a.nnot3, b.nnot3);
}

gb::ogr ali() {
  gb::ogr r;
  std::strcpy(r.ad, "AL\x8D");  // ALI with a dotless i
  std::strcpy(r.soyad, "YILMAZ");
  r.nnot1 = 10;
  r.nnot2 = 26;
  r.nnot3 = 100;
  std::strcpy(r.ogrno, "1234567");
  return r;
}

TEST(RecordCoding, StudentIsEncodedFieldByFieldLittleEndian) {
  const Bytes expected = {
      'A', 'L', 0x8D, 0,   0,   0,   0,   0, 0, 0,  // ad
      'Y', 'I', 'L',  'M', 'A', 'Z', 0,   0, 0, 0,  // soyad
      10,  0,   26,   0,   100, 0,                  // the three grades
      '1', '2', '3',  '4', '5', '6', '7', 0,        // ogrno
  };
  EXPECT_EQ(as_vector(gb::encode(ali())), expected);
  EXPECT_EQ(gb::encode(gb::ogr{}).size(), 34u);

  gb::ogr odd = ali();
  odd.nnot1 = -2;
  odd.nnot3 = 0x1234;
  const Bytes b = as_vector(gb::encode(odd));
  EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 26), (Bytes{0xFE, 0xFF, 26, 0, 0x34, 0x12}));
}

TEST(RecordCoding, WeightsAreEncodedWithAFullTwelveByteName) {
  gb::dyuz r;
  r.yuz1 = 30;
  r.yuz2 = 30;
  r.yuz3 = 40;
  std::memcpy(r.dosis, "ABCDEFGH.dat", 12);  // no room for a terminator
  const Bytes expected = {30,  0,   30,  0,   40,  0,   'A', 'B', 'C',
                          'D', 'E', 'F', 'G', 'H', '.', 'd', 'a', 't'};
  EXPECT_EQ(as_vector(gb::encode(r)), expected);
  const gb::dyuz back = gb::decode_dyuz(expected.data());
  EXPECT_EQ(std::memcmp(back.dosis, "ABCDEFGH.dat", 12), 0);
  EXPECT_EQ(back.yuz3, 40);
}

TEST(RecordCoding, DecodingGivesBackWhatWasEncoded) {
  const auto bytes = gb::encode(ali());
  const gb::ogr back = gb::decode_ogr(bytes.data());
  expect_same(back, ali());
  EXPECT_EQ(gb::encode(back), bytes);

  gb::dyuz w;
  w.yuz1 = -1;
  std::strcpy(w.dosis, "X.dat");
  const auto wb = gb::encode(w);
  EXPECT_EQ(gb::encode(gb::decode_dyuz(wb.data())), wb);
}

// What follows a terminator is left over from an earlier record: readers
// see none of it, and it is not written back.
TEST(RecordCoding, BytesAfterTerminatorsAreIgnored) {
  auto clean = gb::encode(ali());
  auto dirty = clean;
  for (std::size_t i : {4u, 9u, 17u, 19u, 33u}) dirty[i] = 0xEE;  // after each terminator
  const gb::ogr read = gb::decode_ogr(dirty.data());
  expect_same(read, ali());
  EXPECT_EQ(gb::encode(read), clean);

  gb::ogr stale = ali();
  std::memset(stale.ad, 'Z', sizeof stale.ad);  // an earlier, longer name
  std::strcpy(stale.ad, "AL\x8D");
  EXPECT_EQ(gb::encode(stale), clean);

  std::array<std::uint8_t, gb::kDyuzSize> w{};
  std::memcpy(w.data() + 6, "A.dat\0GARBAG", 12);
  const gb::dyuz weights = gb::decode_dyuz(w.data());
  EXPECT_STREQ(weights.dosis, "A.dat");
  EXPECT_EQ(weights.dosis[6], 0);
}

// A text that fills its whole field (a damaged file) still ends within it,
// so no reader runs into the next field.
TEST(RecordCoding, AFullTextFieldIsCutToKeepItsTerminator) {
  std::array<std::uint8_t, gb::kOgrSize> b{};
  std::memset(b.data(), 'X', 20);
  std::memset(b.data() + 26, '9', 8);
  const gb::ogr r = gb::decode_ogr(b.data());
  EXPECT_STREQ(r.ad, "XXXXXXXXX");
  EXPECT_STREQ(r.soyad, "XXXXXXXXX");
  EXPECT_STREQ(r.ogrno, "9999999");
}

// A record edited in place: a text that reads as before keeps its bytes
// (stale ones after the terminator, or a field with no terminator at all),
// a changed one is written clean, the grades always anew.
TEST(RecordCoding, EncodingOverStoredBytesChangesOnlyWhatDiffers) {
  auto stored = gb::encode(ali());
  stored[5] = 0xEE;                          // after "ALI"'s terminator
  std::memset(stored.data() + 10, 'Y', 10);  // a surname with no terminator
  std::memcpy(stored.data() + 26,
              "12\0"
              "99999",
              8);  // a number, stale digits after it
  gb::ogr edited = gb::decode_ogr(stored.data());
  std::strcpy(edited.ogrno, "7");
  edited.nnot2 = 50;

  auto expected = stored;
  expected[22] = 50;
  expected[23] = 0;
  std::memcpy(expected.data() + 26, "7\0\0\0\0\0\0\0", 8);
  EXPECT_EQ(gb::encode_over(edited, stored), expected);
  EXPECT_EQ(gb::encode_over(gb::decode_ogr(stored.data()), stored), stored);
}

}  // namespace
