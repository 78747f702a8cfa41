#include "platform/files/cp857.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Pair {
  std::uint8_t byte;
  char32_t unicode;
};

// The letters the programs' texts use, and a few from each region of the page.
constexpr Pair kKnown[] = {
    {0x80, U'Ç'}, {0x81, U'ü'}, {0x87, U'ç'}, {0x8D, U'ı'}, {0x94, U'ö'}, {0x98, U'İ'},
    {0x99, U'Ö'}, {0x9A, U'Ü'}, {0x9E, U'Ş'}, {0x9F, U'ş'}, {0xA6, U'Ğ'}, {0xA7, U'ğ'},
    {0xB0, U'░'}, {0xC4, U'─'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, 0xA0},
    {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},
};

TEST(Cp857, KnownCharactersBothWays) {
  for (const Pair& p : kKnown) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{p.byte});
    EXPECT_EQ(cp857::to_unicode(p.byte), p.unicode);
    EXPECT_EQ(cp857::from_unicode(p.unicode), p.byte);
  }
}

TEST(Cp857, EveryDefinedByteRoundTripsToADistinctCharacter) {
  std::set<char32_t> seen;
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b == 0x7F) continue;
    const auto byte = static_cast<std::uint8_t>(b);
    const char32_t c = cp857::to_unicode(byte);
    if (b == 0xD5 || b == 0xE7 || b == 0xF2) {
      EXPECT_EQ(c, 0u) << "undefined byte " << b;
      continue;
    }
    EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " shares its character";
    EXPECT_EQ(cp857::from_unicode(c), byte) << "byte " << b;
  }
  EXPECT_EQ(seen.size(), 95u + 125u);
}

TEST(Cp857, CharactersOutsideThePageAreDropped) {
  EXPECT_EQ(cp857::from_unicode(U'€'), std::nullopt);
  EXPECT_EQ(cp857::from_unicode(U'ŝ'), std::nullopt);
  EXPECT_EQ(cp857::from_unicode(0x1F600), std::nullopt);
  EXPECT_EQ(cp857::from_utf8("a\u20ACb\u4E2Dc\U0001F600d"), "abcd");
}

TEST(Cp857, MalformedUtf8IsDroppedWithoutEatingTheNextCharacter) {
  struct Case {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"\xC3", ""},  // a lead byte at the end
      {"\xE2\x82"
       "a",
       "a"},  // a truncated sequence
      {"\xC0\xAF"
       "b",
       "b"},  // an overlong '/'
      {"\xED\xA0\x80"
       "c",
       "c"},  // a surrogate
      {"\x9F"
       "d",
       "d"},                             // a lone continuation byte
      {"\xC5\x9F\xC4\xB1", "\x9F\x8D"},  // ş ı, well formed
  };
  for (const Case& c : cases) EXPECT_EQ(cp857::from_utf8(c.utf8), c.bytes) << c.utf8;
}

// One character at a time: how much of the text a sequence takes, and what
// it stands for. A byte that can never begin a sequence takes only itself.
TEST(Cp857, NextUtf8TakesOneWholeCharacterOrOneByte) {
  struct Case {
    std::string_view utf8;
    char32_t ch;
    std::size_t taken;
  } cases[] = {
      {"A", U'A', 1},
      {"\xC5\x9F", U'\u015F', 2},
      {"\xE2\x96\x91", U'\u2591', 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x90\x80\x80", 0xFFFD, 1},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0xFFFD, 1},
      {"\xF8\x88\x80\x80", 0xFFFD, 1},
      {"\xFF\x80\x80", 0xFFFD, 1},
      {"\xC1\xBF", 0xFFFD, 1},  // overlong
      {"\x80", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    std::string_view text = c.utf8;
    EXPECT_EQ(cp857::next_utf8(text), c.ch) << testing::PrintToString(std::string(c.utf8));
    EXPECT_EQ(c.utf8.size() - text.size(), c.taken) << testing::PrintToString(std::string(c.utf8));
  }
}

TEST(Cp857, TextsConvertBothWays) {
  const std::string turkish =
      "\x9F"
      "ark\x8D"
      " \x98"
      "zmir \x81"
      "\xA7"
      "\x87"
      "\x94";
  EXPECT_EQ(cp857::to_utf8(turkish), "şarkı İzmir üğçö");
  EXPECT_EQ(cp857::from_utf8("şarkı İzmir üğçö"), turkish);
  EXPECT_EQ(cp857::to_utf8("a\xD5"
                           "b"),
            "ab");  // an undefined byte has no character
}

}  // namespace
