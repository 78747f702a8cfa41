// The class report to print: one self-contained UTF-8 HTML file (inline CSS
// for the screen and for A4 paper, the charts as inline SVG, no script, no
// network) with the class list and its weighted means, each exam's figures
// as the detailed report screen shows them, and each exam's distribution
// as the statistics screen draws it.
//
// Chromium's print gives no total for CSS page counters, so the pages are
// laid out here: a fixed number of list rows on each page, every page a
// block of its own with "Sayfa N / M" at its foot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gradebook/stats/figures.h"
#include "gradebook/store/records.h"

namespace gb::print {

// List rows on the first page (under the heading) and on every later one.
inline constexpr int kFirstPageRows = 28;
inline constexpr int kPageRows = 34;

struct ClassReport {
  std::string name;  // the class name for people, UTF-8 ("TARİH" as "TARIH")
  std::string date;  // "31.12.2026"
  std::optional<dyuz> weights;
  std::vector<ogr> students;  // in file order
};

// Pages of the class list, and of the whole report (the list, then one page
// per exam when the class has students).
int list_pages(std::size_t students);
int total_pages(std::size_t students);

// The height of each bar of one exam's chart, in the screen's pixels: what
// the statistics screen draws (360 / class size per student) while that is
// at least one pixel; past 360 students, where the screen's bars are all
// flat, the tallest bar is 360 and the others in proportion.
std::array<double, kTopGrade + 1> bar_heights(const GradeCounts& counts, std::size_t students);

std::string html(const ClassReport& report);

// "31.12.2026" for a moment in local time.
std::string date_of(std::time_t when);

struct Loaded {
  bool ok = false;
  ClassReport report;
  std::vector<std::string> messages;  // the error, or notes when ok
};

// The class file "c:\zermin\" + file and its weights record, read without
// writing anything (a read-only drive works), dated `date`.
Loaded load(const std::string& file, const std::string& date);

}  // namespace gb::print
