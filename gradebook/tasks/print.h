// The class report to print and the student sheets for the parents: each
// one self-contained UTF-8 HTML file (inline CSS for the screen and for
// paper, the charts as inline SVG, no script, no network).
//
// The report (A4): the school's heading on every page, the class list with
// the weighted means, each exam's figures as the detailed report screen
// shows them with its chart (two to a page where they fit), and the
// signature lines at the end. The sheets (A5): one page a student, with
// nothing of any other student on it.
//
// Chromium's print gives no total for CSS page counters, so the pages are
// laid out here: every block of a page has a fixed height, and a block goes
// on the page in hand while it fits there.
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
#include "gradebook/tasks/school.h"

namespace gb::print {

// List rows on the first page (under the title) and on every later one.
inline constexpr int kFirstPageRows = 28;
inline constexpr int kPageRows = 32;

struct ClassReport {
  std::string name;  // the class name for people, UTF-8 ("TARİH" as "TARIH")
  std::string date;  // "31.12.2026"
  std::optional<dyuz> weights;
  std::vector<ogr> students;  // in file order
  tasks::School school = {};
};

// Pages of the class list, and of the whole report.
int list_pages(std::size_t students);
int total_pages(std::size_t students);

// Where each page starts: the index of its first block, for blocks of these
// heights on pages that hold `room` (a block taller than a page has one to
// itself).
std::vector<std::size_t> page_starts(std::span<const double> heights, double room);

// A stored name as the report prints it: Turkish capitals, the field's "_"
// as a space, a control byte as the messages show it ("\x01"); UTF-8, not
// yet escaped for HTML.
std::string printed_name(std::string_view stored);

std::string html(const ClassReport& report);

// One A5 page for each student.
std::string student_sheets(const ClassReport& report);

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
