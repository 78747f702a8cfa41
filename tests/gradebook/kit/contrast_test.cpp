// The colours high contrast draws with.
#include "gradebook/kit/contrast.h"

#include <gtest/gtest.h>

#include "gradebook/kit/settings.h"

namespace gbtest {
namespace {

struct Swap {
  int colour, face, drawn;
  const char* why;
};

const Swap kSwaps[] = {
    {0, 4, 15, "black on red (2.7:1): its twin dark grey is 1.0:1, so white"},
    {4, 0, 12, "red on black (2.7:1): light red, 6.7:1"},
    {1, 0, 15, "blue on black (1.6:1): light blue is 4.1:1, so white"},
    {2, 8, 10, "green on dark grey: light green, 6.0:1"},
    {14, 15, 6, "yellow on white: brown, 5.2:1"},
    {15, 14, 0, "white on yellow: its twin light grey is 2.2:1, so black"},
    {15, 4, 15, "white on red stands out already"},
    {14, 6, 14, "yellow on brown: 4.9:1 already"},
    {8, 8, 8, "a text in its face's colour wipes one out, and stays so"},
};

TEST(Contrast, EachColourThatDoesNotStandOutTakesTheFirstStandInThatDoes) {
  gb::high_contrast = "1";
  for (const Swap& s : kSwaps) {
    EXPECT_EQ(gb::stand_out(s.colour, s.face), s.drawn) << s.why;
    // A colour on itself has a ratio of 1.0 and is left alone, so the 4.5:1 rule cannot hold for
    // it.
    if (s.colour != s.face) {
      EXPECT_GE(gb::contrast_ratio(s.drawn, s.face), 4.5) << s.why;
    }
  }
  // The setting is global, so it is cleared for the tests that follow; with it off each colour
  // comes back unchanged.
  gb::high_contrast.clear();
  for (const Swap& s : kSwaps) EXPECT_EQ(gb::stand_out(s.colour, s.face), s.colour) << "off";
}

// The WCAG figures of the palette's pairs the screens use.
TEST(Contrast, RatiosOfThePalette) {
  EXPECT_DOUBLE_EQ(gb::contrast_ratio(0, 15), 21.0);
  EXPECT_DOUBLE_EQ(gb::contrast_ratio(7, 7), 1.0);
  EXPECT_NEAR(gb::contrast_ratio(0, 4), 2.71, 0.01);
  EXPECT_NEAR(gb::contrast_ratio(1, 0), 1.58, 0.01);
  // The ratio does not depend on which colour is the face.
  EXPECT_NEAR(gb::contrast_ratio(4, 15), gb::contrast_ratio(15, 4), 1e-12);
}

}  // namespace
}  // namespace gbtest
