/*
 * Turns one exam's counts of each grade into the text of an SVG drawing. chart_svg first asks
 * chart_layout for the bar heights and label places, then writes the pattern, the axes, the bars
 * and the labels, with the axis scaled by the same full height as the bars. chart_layout goes
 * round bar_heights and placed_labels, lowering the bars while a label stands too high. Nothing is
 * kept between calls. Since y grows downwards, moving up means subtracting.
 */
#include "gradebook/tasks/chart.h"

#include <algorithm>
#include <cstdio>

namespace gb::print {
namespace {

// Digits of DejaVu Sans (the report's face) are 0.64 em wide; its line
// reaches 0.93 em above the baseline and 0.24 em below. A label keeps kGap
// from what it would touch.
constexpr double kDigitWidth = 0.64 * kTextSize, kAscent = 0.93 * kTextSize,
                 kDescent = 0.24 * kTextSize, kGap = 1.5;
constexpr int kRightEnd = kWidth - 4;  // the horizontal axis's end
constexpr double kTopLimit = 2;        // no label above this
// chart_layout lowers the bars no further than this, even if a label then still stands above
// kTopLimit.
constexpr double kLeastFullHeight = 60;

// One pattern for each exam: a grey ground (dark enough to stand at 5:1
// against the paper on its own) with black lines or dots, so that the two
// charts of a page differ in black and white too.
constexpr const char* kPatterns[3] = {
    R"(<path d="M-1 1 L1 -1 M0 4 L4 0 M3 5 L5 3" stroke="#000" stroke-width="0.9"/>)",
    R"(<path d="M0 0 L4 4 M0 4 L4 0" stroke="#000" stroke-width="0.7"/>)",
    R"(<circle cx="2" cy="2" r="0.9" fill="#000"/>)",
};

std::string number(long long value) { return std::to_string(value); }

// Trailing zeros go, then a point left bare: 37.50 becomes "37.5" and 150.00 becomes "150". The
// point ends the loop, so the zeros of the whole part stay.
std::string length(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

double bar_left(int grade) { return kFirstBarX + 6.0 * grade; }

Box bar_box(int grade, double height) {
  return {bar_left(grade), kAxisY - height, bar_left(grade) + kBarWidth, double(kAxisY)};
}

// The label's box with its foot at `baseline`, its middle at `x`.
Box label_box(double x, double baseline, double width) {
  return {x - width / 2, baseline - kAscent, x + width / 2, baseline + kDescent};
}

// The first box of `boxes` that `box` (grown by kGap) touches.
const Box* touched(const Box& box, const std::vector<Box>& boxes) {
  const Box grown{box.left - kGap, box.top - kGap, box.right + kGap, box.bottom + kGap};
  for (const Box& other : boxes) {
    if (overlap(grown, other)) return &other;
  }
  return nullptr;
}

std::vector<CountLabel> placed_labels(const GradeCounts& counts,
                                      const std::array<double, kTopGrade + 1>& heights) {
  // All the bars go in before the first label, so that a label also keeps clear of the bars to its
  // right, which are not reached yet.
  std::vector<Box> taken;
  for (int g = 0; g <= kTopGrade; ++g) {
    if (counts[std::size_t(g)] > 0) taken.push_back(bar_box(g, heights[std::size_t(g)]));
  }
  std::vector<CountLabel> labels;
  for (int g = 0; g <= kTopGrade; ++g) {
    const std::int32_t n = counts[std::size_t(g)];
    if (n <= 0) continue;
    const std::string text = number(n);
    const double width = kDigitWidth * double(text.size());
    // Centred on the bar, but kept between the vertical axis and the right end. A one-digit label
    // is 7.68 wide, so at grade 0 its middle moves from 60.5 to 61.34.
    const double x =
        std::clamp(bar_left(g) + kBarWidth / 2.0, kAxisX + kGap + width / 2, kRightEnd - width / 2);
    // Puts the label's foot kGap above the bar. The extra 0.01 keeps rounding from making the two
    // touch again, which would stall the loop below. For the tallest bar, 150 high with its top at
    // 72, the baseline is 67.61.
    double baseline = kAxisY - heights[std::size_t(g)] - kGap - kDescent - 0.01;
    // Each round lifts the label just above the box it touched. It only ever rises, so a box once
    // cleared is not met again and the loop ends.
    while (const Box* in_the_way = touched(label_box(x, baseline, width), taken)) {
      baseline = in_the_way->top - kGap - kDescent - 0.01;
    }
    labels.push_back({g, text, x, baseline, label_box(x, baseline, width)});
    // From here on the label is an obstacle too, so the result depends on going from left to
    // right.
    taken.push_back(labels.back().box);
  }
  return labels;
}

// The id carries the exam's number because charts on one page share their ids; the bars in
// chart_svg refer to it by the same name. `exam` indexes kPatterns, so it must be 0 to 2.
void defs(std::string& out, int exam) {
  out += "<defs><pattern id=\"bars-" + number(exam) +
         "\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"4\" height=\"4\" fill=\"#6b6b6b\"/>";
  out += kPatterns[exam];
  out += "</pattern></defs>\n";
}

void vertical_axis(std::string& out, int most, double full) {
  for (const int count : axis_counts(most, full)) {
    // With nobody counted, axis_counts gives just 0, and the 1 here avoids dividing by zero.
    const std::string y = length(kAxisY - full * count / std::max(most, 1));
    if (count > 0) {
      out += "<line class=\"grid\" x1=\"" + number(kAxisX) + "\" y1=\"" + y + "\" x2=\"" +
             number(kRightEnd) + "\" y2=\"" + y + "\"/>";
    }
    out += "<text class=\"axis-count\" x=\"" + number(kAxisX - 6) + "\" y=\"" + y +
           "\" dy=\"4\" text-anchor=\"end\">" + number(count) + "</text>\n";
  }
}

void frame(std::string& out, double full) {
  const std::string axis_x = number(kAxisX), axis_y = number(kAxisY);
  out += "<line class=\"axis\" x1=\"" + axis_x + "\" y1=\"" + length(kAxisY - full - 12) +
         "\" x2=\"" + axis_x + "\" y2=\"" + axis_y + "\"/>";
  out += "<line class=\"axis\" x1=\"" + axis_x + "\" y1=\"" + axis_y + "\" x2=\"" +
         number(kRightEnd) + "\" y2=\"" + axis_y + "\"/>\n";
  for (int grade = 0; grade <= kTopGrade; grade += 10) {
    const std::string x = length(bar_left(grade) + kBarWidth / 2.0);
    out += "<line class=\"axis\" x1=\"" + x + "\" y1=\"" + axis_y + "\" x2=\"" + x + "\" y2=\"" +
           number(kAxisY + 4) + "\"/><text class=\"grade\" x=\"" + x + "\" y=\"" +
           number(kAxisY + 16) + "\" text-anchor=\"middle\">" + number(grade) + "</text>";
  }
  // Placed by kFullHeight and not by `full`, so the caption stays where it is when the bars are
  // lowered.
  out += "\n<text class=\"caption\" transform=\"translate(16 " + number(kAxisY - kFullHeight / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">Öğrenci Sayısı</text>"
         "<text class=\"caption\" x=\"" +
         number((kAxisX + kRightEnd) / 2) + "\" y=\"" + number(kAxisY + 38) +
         "\" text-anchor=\"middle\">Not</text>\n";
}

}  // namespace

// Strict comparisons: boxes that merely share an edge do not overlap.
bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::array<double, kTopGrade + 1> bar_heights(const GradeCounts& counts, double full) {
  std::array<double, kTopGrade + 1> heights{};
  const std::int32_t most = *std::max_element(counts.begin(), counts.end());
  // Leaves the heights at 0 and keeps the division below from dividing by zero.
  if (most <= 0) return heights;
  for (std::size_t g = 0; g < heights.size(); ++g) heights[g] = full * counts[g] / most;
  return heights;
}

std::vector<int> axis_counts(int most, double full) {
  std::vector<int> counts = {0};
  if (most <= 0) return counts;
  int step = 1;
  // Tries 1, 2, 5, 10, 20... until at most five whole steps fit. For 23 the quotients are 23, 11
  // and 4, so the step is 5.
  for (int scale = 1; most / step > 5; scale *= 10) {
    for (const int factor : {1, 2, 5}) {
      step = factor * scale;
      if (most / step <= 5) break;
    }
  }
  // A label needs its height and a little more between it and the tallest.
  const double least_apart = (0.75 * kTextSize + 3) * most / full;
  // Stops short of `most`, which is added once at the end. With 21 at height 150 the labels must
  // be 1.68 apart, so 20 is dropped and the axis reads 0, 5, 10, 15, 21.
  for (int count = step; count < most; count += step) {
    if (most - count >= least_apart) counts.push_back(count);
  }
  counts.push_back(most);
  return counts;
}

Layout chart_layout(const GradeCounts& counts) {
  Layout layout{kFullHeight, bar_heights(counts), {}};
  for (;;) {
    layout.labels = placed_labels(counts, layout.heights);
    // Starting at the limit, `top` ends below it just when some label stands too high.
    double top = kTopLimit;
    for (const CountLabel& label : layout.labels) top = std::min(top, label.box.top);
    if (top >= kTopLimit || layout.full <= kLeastFullHeight) return layout;
    // Lowers by the overshoot, but by at least 2 units, so that the loop reaches an end: a label
    // box with its top at -5 takes 150 down to 143. The labels are then placed afresh, as other
    // heights bring other collisions.
    layout.full = std::max(kLeastFullHeight, layout.full - std::max(kTopLimit - top, 2.0));
    layout.heights = bar_heights(counts, layout.full);
  }
}

std::string chart_svg(const GradeCounts& counts, int exam, const std::string& title) {
  const Layout layout = chart_layout(counts);
  const std::int32_t most = *std::max_element(counts.begin(), counts.end());
  std::string out = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    number(kWidth) + " " + number(kHeight) + "\" data-most=\"" + number(most) +
                    "\" data-full=\"" + length(layout.full) + "\" role=\"img\" aria-label=\"" +
                    title + " not dağılımı\">\n";
  defs(out, exam);
  vertical_axis(out, most, layout.full);
  frame(out, layout.full);
  for (int g = 0; g <= kTopGrade; ++g) {
    const std::int32_t n = counts[std::size_t(g)];
    // The same test as in placed_labels, so each bar drawn has its label.
    if (n <= 0) continue;
    const Box b = bar_box(g, layout.heights[std::size_t(g)]);
    out += "<rect class=\"bar\" data-grade=\"" + number(g) + "\" data-count=\"" + number(n) +
           "\" x=\"" + length(b.left) + "\" y=\"" + length(b.top) + "\" width=\"" +
           number(kBarWidth) + "\" height=\"" + length(b.bottom - b.top) + "\" fill=\"url(#bars-" +
           number(exam) + ")\"/>\n";
  }
  for (const CountLabel& label : layout.labels) {
    out += "<text class=\"count\" data-grade=\"" + number(label.grade) + "\" x=\"" +
           length(label.x) + "\" y=\"" + length(label.baseline) + "\" text-anchor=\"middle\">" +
           label.text + "</text>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace gb::print
