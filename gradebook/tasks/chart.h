// One exam's chart on paper, as inline SVG: a bar for every grade 0-100
// that someone received, the tallest count of the class at the full height,
// the vertical axis in whole counts, each count upright above its bar and
// pushed up clear of every other count and bar, in black and greys with a
// pattern for each exam, so that a black-and-white printer keeps it.
//
// The drawing's units: the chart is kWidth x kHeight of them, printed
// kPrintedWidthMm wide; text is kTextSize units (9 pt on paper).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gradebook/stats/figures.h"

namespace gb::print {

inline constexpr int kWidth = 672, kHeight = 276;
inline constexpr double kPrintedWidthMm = 176;
inline constexpr double kTextSize = 12;
// The vertical axis at x kAxisX, the horizontal one at y kAxisY; grade g's
// bar starts at x kFirstBarX + 6g and is 5 wide; the tallest is kFullHeight.
inline constexpr int kAxisX = 56, kAxisY = 222, kFirstBarX = 58, kBarWidth = 5, kFullHeight = 150;

// Each grade's bar height: `full` for the tallest count, the others in
// proportion; all 0 when no grade is counted.
std::array<double, kTopGrade + 1> bar_heights(const GradeCounts& counts, double full = kFullHeight);

// The counts the vertical axis is labelled with: 0, whole steps of 1, 2, 5,
// 10, 20, 50... (at most five of them), and the tallest count itself; a step
// too near the tallest to be read beside it is left out.
std::vector<int> axis_counts(int most, double full = kFullHeight);

// A box in the chart's units, y growing downwards.
struct Box {
  double left, top, right, bottom;
};
bool overlap(const Box& a, const Box& b);

struct CountLabel {
  int grade;
  std::string text;
  double x;         // the middle of the text
  double baseline;  // the text's foot
  Box box;          // what its line covers
};

// The bars and their labels: each label above its bar, and higher where it
// would touch a label already placed or another bar, left to right, within
// the plot. The tallest bar is kFullHeight, unless the labels of a crowded
// class (three-digit counts side by side) need more room above the bars:
// then all of them are lower, the tallest still at the top of the axis.
struct Layout {
  double full;
  std::array<double, kTopGrade + 1> heights;
  std::vector<CountLabel> labels;
};
Layout chart_layout(const GradeCounts& counts);

// The whole chart; `exam` (0-2) picks its pattern and names it.
std::string chart_svg(const GradeCounts& counts, int exam, const std::string& title);

}  // namespace gb::print
