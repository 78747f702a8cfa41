// The weighted mean that the CSV export and the printed report share: a
// student's in hundredths, the class's mean of them rounded, and the text
// with either decimal mark.
#include "gradebook/stats/means.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// One student's three exam grades in the 16-bit width the tests feed to the record, so a row can
// hold the type's extremes as well as 0 to 100.
struct Grades {
  std::int16_t v1, v2, v3;
};

// Sets the three grades alone; a mean that came to depend on a name or number in the record would
// find no chosen value here.
gb::ogr student(Grades g) {
  gb::ogr r;
  r.nnot1 = g.v1;
  r.nnot2 = g.v2;
  r.nnot3 = g.v3;
  return r;
}

gb::dyuz weights(std::int16_t w1, std::int16_t w2, std::int16_t w3) {
  gb::dyuz w;
  w.yuz1 = w1;
  w.yuz2 = w2;
  w.yuz3 = w3;
  return w;
}

TEST(WeightedMean, InHundredthsAndAsTextWithEitherMark) {
  struct Case {
    Grades grades;
    gb::dyuz w;
    const char* point;
    const char* comma;
  };
  // A grade times a percentage is already in hundredths, so nothing is divided: 70*30 + 64*30 +
  // 80*40 = 7220, shown as 72.20. The last row sums to 3221028867, more than a signed 32-bit
  // integer holds.
  const Case cases[] = {
      {{70, 64, 80}, weights(30, 30, 40), "72.20", "72,20"},
      {{68, 0, 100}, weights(30, 30, 40), "60.40", "60,40"},
      {{0, 0, 0}, weights(30, 30, 40), "0.00", "0,00"},
      {{100, 100, 100}, weights(30, 30, 40), "100.00", "100,00"},
      {{33, 33, 34}, weights(33, 33, 34), "33.34", "33,34"},
      // A damaged file's values still give an exact figure, not an overflow.
      {{-32768, 0, 0}, weights(100, 0, 0), "-32768.00", "-32768,00"},
      {{32767, 32767, 32767}, weights(32767, 32767, 32767), "32210288.67", "32210288,67"},
  };
  for (const Case& c : cases) {
    const std::int64_t mean = gb::weighted_mean(student(c.grades), c.w);
    EXPECT_EQ(gb::hundredths_text(mean, '.'), c.point);
    EXPECT_EQ(gb::hundredths_text(mean, ','), c.comma);
  }
  // Values given straight to the formatter. 5 needs a padding zero, and -5 has a whole part of 0,
  // so its sign cannot come from dividing by 100.
  const std::pair<std::int64_t, const char*> texts[] = {
      {7220, "72,20"}, {5, "0,05"}, {0, "0,00"}, {-75, "-0,75"}, {-5, "-0,05"}, {10000, "100,00"}};
  for (const auto& [value, text] : texts) EXPECT_EQ(gb::hundredths_text(value, ','), text);
}

TEST(WeightedMean, TheClassMeanIsRoundedHalvesAwayFromZero) {
  struct Case {
    std::vector<Grades> grades;
    std::optional<std::int64_t> mean;
  };
  // One point in the first exam is worth 30 hundredths and one in the third 40, which lets tiny
  // grades produce the exact halves and thirds below.
  const gb::dyuz w = weights(30, 30, 40);
  // An empty class has no mean, which is distinct from a mean of 0. The negative half catches
  // rounding by adding a half and flooring: -30 / 4 would give -7 that way, not -8.
  const Case cases[] = {
      {{}, std::nullopt},
      {{{100, 100, 100}}, 10000},
      {{{1, 0, 0}, {0, 0, 0}}, 15},             // 30 / 2
      {{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 10},  // 30 / 3 = 10.0
      {{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}, 13},  // 40 / 3 = 13.33
      {{{0, 0, 1}, {0, 0, 1}, {0, 0, 0}}, 27},  // 80 / 3 = 26.67
      {{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       5},                                                  // 40 / 8 = 5.0
      {{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 8},    // 30 / 4 = 7.5, up
      {{{-5, 0, 0}, {0, 0, 0}}, -75},                       // -150 / 2, from a damaged file
      {{{-1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, -8},  // -7.5, away from zero
  };
  for (const Case& c : cases) {
    std::vector<gb::ogr> students;
    for (const Grades& g : c.grades) students.push_back(student(g));
    EXPECT_EQ(gb::mean_of_means(students, w), c.mean) << c.grades.size() << " students";
  }
}

}  // namespace
