// The class report to print and the student sheets: the pages and their
// numbers, the school's heading on each, the list with the weighted means,
// names as people write them, each exam's figures against the figures the
// detailed report screen reads from the same file, the chart's bars against
// the counts the statistics screen draws, the signature lines, and a
// parent's sheet holding its student alone.
#include "gradebook/tasks/print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menus.h"
#include "gradebook/stats/entries.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "gradebook/tasks/chart.h"
#include "platform/files/dosfs.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

using gb::print::ClassReport;

// ---- Reading the report back ----------------------------------------------

std::vector<std::string> all(const std::string& text, const std::string& pattern, int group = 0) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.push_back((*it)[group].str());
  }
  return found;
}

// Every piece of text from `open` to the next `close`, both kept. (Found by
// hand: std::regex recurses once a character and overflows the stack on a
// page's length.)
std::vector<std::string> between(const std::string& text, const std::string& open,
                                 const std::string& close) {
  std::vector<std::string> found;
  for (auto at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const auto end = text.find(close, at);
    if (end == std::string::npos) break;
    found.push_back(text.substr(at, end + close.size() - at));
  }
  return found;
}

std::vector<std::string> pages(const std::string& html) {
  return between(html, "<section class=\"page ", "</section>");
}

// The cells of every row of the class list, in order.
std::vector<std::vector<std::string>> list_rows(const std::string& html) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& tr : between(html, "<tr><td class=\"n\">", "</tr>")) {
    rows.push_back(all(tr, R"(<td[^>]*>([^<]*)</td>)", 1));
  }
  return rows;
}

// An exam page's figures: highest, its count, lowest, its count, mean.
std::vector<std::string> figures_of(const std::string& page) {
  std::vector<std::string> values;
  for (const auto& cells : all(page, R"(<td>([^<]*)</td>)", 1)) values.push_back(cells);
  return values;  // 6 cells: the mean's row has an empty count
}

struct SvgBar {
  int grade, count;
  double height, y;
};
std::vector<SvgBar> bars_of(const std::string& page) {
  std::vector<SvgBar> bars;
  const std::regex re(
      R"re(<rect class="bar" data-grade="(\d+)" data-count="(\d+)" x="(\d+)" y="([-\d.]+)" width="5" height="([\d.]+)")re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), re); it != std::sregex_iterator();
       ++it) {
    const int g = std::stoi((*it)[1]);
    EXPECT_EQ(std::stoi((*it)[3]), 6 * g + 58) << "grade " << g << "'s bar starts at 6g + 58";
    bars.push_back({g, std::stoi((*it)[2]), std::stod((*it)[5]), std::stod((*it)[4])});
  }
  return bars;
}

// The exams' blocks of a report, in order.
std::vector<std::string> exams_of(const std::string& html) {
  return between(html, "<div class=\"exam\">", "</svg>");
}

gb::tasks::School kSchool = {"Atatürk Lisesi", "Tarih", "Ayşe Kaya", "2026-2027 Güz",
                             "Mehmet Demir"};

gb::ogr named(const char* ad, const char* soyad, const char* no, Grades g) {
  gb::ogr s;
  std::snprintf(s.ad, sizeof s.ad, "%s", ad);
  std::snprintf(s.soyad, sizeof s.soyad, "%s", soyad);
  std::snprintf(s.ogrno, sizeof s.ogrno, "%s", no);
  s.nnot1 = g.v1;
  s.nnot2 = g.v2;
  s.nnot3 = g.v3;
  return s;
}

ClassReport of(std::vector<gb::ogr> students, std::optional<gb::dyuz> w) {
  return {"TARIH", "31.12.2026", w, std::move(students)};
}

// ---- Pages ---------------------------------------------------------------

struct PagesCase {
  int students, list_pages, pages;
};

// Two exams to a page where they fit, the list's last page filled up with
// what follows it, the signatures after the last exam.
TEST(PrintPages, TheListContinuesWithItsHeaderRowAndEveryPageIsNumberedAndHeaded) {
  const PagesCase cases[] = {
      {0, 1, 1}, {1, 1, 2}, {10, 1, 2}, {28, 1, 3}, {29, 2, 3}, {60, 2, 4}, {61, 3, 4}, {100, 4, 5},
  };
  for (const PagesCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.students << " students");
    std::vector<gb::ogr> students;
    for (int i = 1; i <= c.students; ++i) students.push_back(student(i));
    ClassReport report = of(students, weights(30, 30, 40, "TARIH.dat"));
    report.school = kSchool;
    const std::string html = gb::print::html(report);
    EXPECT_EQ(gb::print::list_pages(std::size_t(c.students)), c.list_pages);
    EXPECT_EQ(gb::print::total_pages(std::size_t(c.students)), c.pages);
    const auto sheets = pages(html);
    ASSERT_EQ(static_cast<int>(sheets.size()), c.pages);
    std::size_t row = 0;
    for (int p = 0; p < c.pages; ++p) {
      const std::string& page = sheets[std::size_t(p)];
      EXPECT_NE(page.find("<footer>Sayfa " + std::to_string(p + 1) + " / " +
                          std::to_string(c.pages) + "</footer>"),
                std::string::npos)
          << "page " << p + 1;
      for (const char* field :
           {"<dt>Okul</dt><dd>Atatürk Lisesi</dd>", "<dt>Ders</dt><dd>Tarih</dd>",
            "<dt>Öğretmen</dt><dd>Ayşe Kaya</dd>", "<dt>Dönem</dt><dd>2026-2027 Güz</dd>",
            "<dt>Tarih</dt><dd>31.12.2026</dd>", "<dt>Sınıf</dt><dd>TARIH</dd>"}) {
        EXPECT_NE(page.find(field), std::string::npos) << field << " on page " << p + 1;
      }
      const bool list = p < c.list_pages;
      EXPECT_EQ(page.find("<th class=\"n\">Sıra</th>") != std::string::npos, list && c.students > 0)
          << "the header row on page " << p + 1;
      // The rows run on across the pages, the first page's fewer.
      const auto rows = list_rows(page);
      const std::size_t room = p == 0 ? gb::print::kFirstPageRows : gb::print::kPageRows;
      if (list) {
        EXPECT_EQ(rows.size(), std::min(room, std::size_t(c.students) - row));
      }
      for (const auto& cells : rows) EXPECT_EQ(cells.at(0), std::to_string(++row));
      // The signatures end the report.
      EXPECT_EQ(page.find("<div class=\"signatures\">") != std::string::npos, p == c.pages - 1);
    }
    EXPECT_EQ(row, std::size_t(c.students));
    EXPECT_EQ(exams_of(html).size(), c.students > 0 ? 3u : 0u);
  }
}

struct StartsCase {
  const char* name;
  std::vector<double> heights;
  std::vector<std::size_t> starts;
};

TEST(PrintPages, ABlockGoesOnThePageInHandWhileItFits) {
  const StartsCase cases[] = {
      {"nothing", {}, {}},
      {"one", {10}, {0}},
      {"exactly full", {50, 50, 100, 1}, {0, 2, 3}},
      {"one too many", {60, 41}, {0, 1}},
      {"too tall alone", {250, 10, 90}, {0, 1}},
      {"too tall after others", {10, 250, 10}, {0, 1, 2}},
  };
  for (const StartsCase& c : cases) {
    EXPECT_EQ(gb::print::page_starts(c.heights, 100), c.starts) << c.name;
  }
}

// ---- The list and its means ------------------------------------------------

TEST(PrintList, EveryStudentInFileOrderWithTheWeightedMeanAndTurkishCapitals) {
  const std::vector<gb::ogr> students = {
      named("\x9F"
            "ULE",
            "\x87"
            "A\xA7LAR",
            "1234567", {70, 64, 80}),
      named("ALI_VELI", "\x8D\x94\x81", "12", {68, 0, 100}),
      named("B", "C", "3", {0, 0, 1}),
  };
  const std::string html = gb::print::html(of(students, weights(30, 30, 40, "TARIH.dat")));
  const std::vector<std::vector<std::string>> expected = {
      {"1", "1234567", "ŞULE", "ÇAĞLAR", "70", "64", "80", "72,20"},
      {"2", "12", "ALI VELI", "IÖÜ", "68", "0", "100", "60,40"},
      {"3", "3", "B", "C", "0", "0", "1", "0,40"},
  };
  EXPECT_EQ(list_rows(html), expected);
  EXPECT_NE(html.find("%30 %30 %40"), std::string::npos);
  EXPECT_NE(html.find("<dt>Öğrenci sayısı</dt><dd>3</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>Tarih</dt><dd>31.12.2026</dd>"), std::string::npos);
  EXPECT_EQ(html.find("ALI_VELI"), std::string::npos);
  // (7220 + 6040 + 40) / 3 = 4433.33 hundredths.
  EXPECT_NE(html.find("Ağırlıklı ortalamaların ortalaması: 44,33<"), std::string::npos);
}

TEST(PrintList, WithoutWeightsOrtalamaIsEmptyAndTheReportSaysSo) {
  const std::string html = gb::print::html(of({student(1), student(2)}, std::nullopt));
  const auto rows = list_rows(html);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& cells : rows) EXPECT_EQ(cells.at(7), "");
  EXPECT_NE(html.find("ağırlık kaydı yok; Ortalama boş"), std::string::npos);
  EXPECT_EQ(html.find("ortalamaların ortalaması"), std::string::npos);
}

TEST(PrintList, AnEmptyClassIsOnePageThatSaysSo) {
  const std::string html = gb::print::html(of({}, weights(30, 30, 40, "TARIH.dat")));
  EXPECT_EQ(pages(html).size(), 1u);
  EXPECT_NE(html.find("Bu sınıfta kayıtlı öğrenci yok"), std::string::npos);
  EXPECT_EQ(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("Sayfa 1 / 1"), std::string::npos);
}

// One file that needs nothing else: no script, nothing to fetch, A4 portrait.
TEST(PrintList, SelfContained) {
  const std::string html = gb::print::html(of({student(1)}, weights(30, 30, 40, "TARIH.dat")));
  EXPECT_TRUE(
      html.starts_with("<!doctype html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">"));
  EXPECT_NE(html.find("@page { size: A4 portrait;"), std::string::npos);
  for (const char* outside : {"<script", "src=", "href=", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  // url() only for the charts' own patterns.
  EXPECT_EQ(all(html, R"(url\([^#])").size(), 0u);
  // The one address is the SVG namespace's name, which nothing fetches.
  EXPECT_EQ(all(html, "https?://[^\"]*"),
            std::vector<std::string>(3, "http://www.w3.org/2000/svg"));
}

// Old files and the settings may hold any bytes: they must not become
// markup, and a control byte is written as the messages write it.
TEST(PrintList, TextsAreEscaped) {
  ClassReport report{"A<B>", "1.1.2027", std::nullopt, {named("<b>", "&amp", "\"1\"", {1, 2, 3})}};
  report.school = {"<i>Lise</i>",
                   "a\x01"
                   "b",
                   "\x1b[31m", "x\ny", "\x7f"};
  for (const std::string& html : {gb::print::html(report), gb::print::student_sheets(report)}) {
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;"), std::string::npos);
    EXPECT_NE(html.find("&amp;amp"), std::string::npos);
    EXPECT_NE(html.find("&quot;1&quot;"), std::string::npos);
    EXPECT_NE(html.find("<title>A&lt;B&gt; "), std::string::npos);
    EXPECT_NE(html.find("<dd>&lt;i&gt;Lise&lt;/i&gt;</dd>"), std::string::npos);
    for (const char* shown : {"<dd>a\\x01b</dd>", "<dd>\\x1B[31m</dd>", "<dd>x\\ny</dd>"}) {
      EXPECT_NE(html.find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(std::count_if(html.begin(), html.end(),
                            [](char c) { return (c >= 0 && c < 0x20 && c != '\n') || c == 0x7f; }),
              0);
  }
  EXPECT_NE(gb::print::html(report).find("<td>&lt;b&gt;</td><td>&amp;amp</td>"), std::string::npos);
}

struct NameCase {
  const char* stored;
  const char* printed;
};

TEST(PrintList, NamesAsPeopleWriteThem) {
  const NameCase cases[] = {
      {"ALI_RIZA", "ALI RIZA"},
      {"_A__B_", " A  B "},
      {"\x9F"
       "ULE",
       "ŞULE"},
      {"\x8D\x94\x81\xA7\x87", "IÖÜĞÇ"},
      {"A\x01_B", "A\x01 B"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(gb::print::printed_name(c.stored), c.printed);
  const auto html = gb::print::html(of({named("A\x01_B", "X\x1F", "1\x02", {1, 2, 3})}, {}));
  EXPECT_NE(html.find("<td>1\\x02</td><td>A\\x01 B</td><td>X\\x1F</td>"), std::string::npos);
}

// Unset fields are blanks to fill in by hand; the head's line only when
// there is a head of department.
TEST(PrintList, TheHeadingAndTheSignatureLines) {
  ClassReport report = of({student(1)}, weights(30, 30, 40, "TARIH.dat"));
  std::string html = gb::print::html(report);
  for (const char* field : {"Okul", "Ders", "Öğretmen", "Dönem"}) {
    EXPECT_EQ(all(html, std::string("<dt>") + field + "</dt><dd class=\"blank\"></dd>").size(),
              std::size_t(gb::print::total_pages(1)))
        << field;
  }
  auto lines = between(html, "<div class=\"sign\">", "</div>");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Ders Öğretmeni</p><p class=\"who\"></p><p class=\"line\">İmza"),
            std::string::npos);

  report.school = kSchool;
  html = gb::print::html(report);
  lines = between(html, "<div class=\"sign\">", "</div>");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Ders Öğretmeni</p><p class=\"who\">Ayşe Kaya</p><p class=\"line\">İmza"),
            std::string::npos);
  EXPECT_NE(
      lines[1].find("Bölüm Başkanı</p><p class=\"who\">Mehmet Demir</p><p class=\"line\">İmza"),
      std::string::npos);
  EXPECT_EQ(html.find("class=\"blank\""), std::string::npos);

  // A field longer than the heading's 60 characters is cut there.
  report.school.school = std::string(59, 'x') + "yz";
  html = gb::print::html(report);
  EXPECT_NE(html.find("<dd>" + std::string(59, 'x') + "y...</dd>"), std::string::npos);
  EXPECT_EQ(html.find("yz"), std::string::npos);
}

// ---- Charts for paper ------------------------------------------------------------

TEST(PrintCharts, TheTallestCountIsTheFullHeightAndTheRestInProportion) {
  gb::GradeCounts counts{};
  counts[10] = 300;
  counts[90] = 61;
  auto h = gb::print::bar_heights(counts);
  EXPECT_DOUBLE_EQ(h[10], gb::print::kFullHeight);
  EXPECT_DOUBLE_EQ(h[90], double(gb::print::kFullHeight) * 61 / 300);
  EXPECT_DOUBLE_EQ(h[50], 0.0);
  counts = {};
  counts[73] = 1;  // a class of one: the one bar at the full height
  EXPECT_DOUBLE_EQ(gb::print::bar_heights(counts)[73], gb::print::kFullHeight);
  EXPECT_EQ(gb::print::bar_heights({}), (std::array<double, 101>{}));
}

struct AxisCase {
  int most;
  std::vector<int> counts;
};

TEST(PrintCharts, TheAxisIsInWholeCountsUpToTheTallest) {
  const AxisCase cases[] = {
      {0, {0}},
      {1, {0, 1}},
      {2, {0, 1, 2}},
      {5, {0, 1, 2, 3, 4, 5}},
      {6, {0, 2, 4, 6}},
      {7, {0, 2, 4, 6, 7}},
      {11, {0, 2, 4, 6, 8, 10, 11}},
      {21, {0, 5, 10, 15, 21}},  // 20 too near 21
      {12, {0, 5, 10, 12}},
      {30, {0, 10, 20, 30}},
      {361, {0, 100, 200, 300, 361}},
      {32767, {0, 10000, 20000, 30000, 32767}},
  };
  for (const AxisCase& c : cases) EXPECT_EQ(gb::print::axis_counts(c.most), c.counts) << c.most;
}

// The counts' labels, in classes that crowd them: each above its bar, none
// touching another or a bar, all inside the plot (clear of the axes' labels);
// the bars at their full height unless three-digit counts stand side by side.
struct CrowdCase {
  const char* name;
  std::function<std::int32_t(int)> count;  // of grade g
  bool full_height;
};

TEST(PrintCharts, CountsStandClearOfEachOtherAndOfTheBars) {
  const CrowdCase cases[] = {
      {"every grade, three digits", [](int g) { return 100 + g % 7; }, false},
      {"every grade, ten and nine", [](int g) { return g % 2 ? 9 : 10; }, true},
      {"a staircase of 5151", [](int g) { return 1 + g; }, false},
      {"a class of 64, every fifth grade", [](int g) { return g >= 30 && g % 5 == 0 ? g / 10 : 0; },
       true},
      {"neighbours of two digits", [](int g) { return g >= 40 && g < 60 ? 10 + g % 3 : 0; }, true},
      {"the two ends", [](int g) { return g == 0     ? 1
                                          : g == 100 ? 4321
                                                     : 0; }, true},
      {"one student", [](int g) { return g == 73 ? 1 : 0; }, true},
  };
  for (const CrowdCase& c : cases) {
    SCOPED_TRACE(c.name);
    gb::GradeCounts counts{};
    for (int g = 0; g <= 100; ++g) counts[std::size_t(g)] = c.count(g);
    const auto layout = gb::print::chart_layout(counts);
    EXPECT_EQ(layout.full == gb::print::kFullHeight, c.full_height) << layout.full;
    EXPECT_GE(layout.full, 60);
    const auto most = *std::max_element(counts.begin(), counts.end());
    const auto& labels = layout.labels;
    ASSERT_EQ(labels.size(), std::size_t(std::count_if(counts.begin(), counts.end(),
                                                       [](std::int32_t n) { return n > 0; })));
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const auto& l = labels[i];
      const double height = layout.heights[std::size_t(l.grade)];
      EXPECT_DOUBLE_EQ(height, layout.full * counts[std::size_t(l.grade)] / most);
      EXPECT_EQ(l.text, std::to_string(counts[std::size_t(l.grade)]));
      EXPECT_GT(l.box.left, gb::print::kAxisX) << l.grade;
      EXPECT_LT(l.box.right, gb::print::kWidth);
      EXPECT_GE(l.box.top, 0) << l.grade;
      EXPECT_LE(l.box.bottom, gb::print::kAxisY - height) << l.grade;
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(gb::print::overlap(l.box, labels[j].box))
            << l.grade << " and " << labels[j].grade;
      }
      for (int g = 0; g <= 100; ++g) {
        if (counts[std::size_t(g)] == 0) continue;
        const gb::print::Box bar{58.0 + 6 * g, gb::print::kAxisY - layout.heights[std::size_t(g)],
                                 63.0 + 6 * g, double(gb::print::kAxisY)};
        EXPECT_FALSE(gb::print::overlap(l.box, bar)) << l.grade << " over bar " << g;
      }
    }
  }
}

// ---- The student sheets ------------------------------------------------------

// A sheet a page: its student's grades and weighted mean, the class's mean
// and range for each exam, the teacher's line, and nothing of another
// student.
TEST(PrintSheets, EachSheetHoldsItsStudentAlone) {
  const std::vector<gb::ogr> students = {
      named("ALI_RIZA", "KAYA", "501", {70, 64, 80}),
      named("\x9F"
            "ULE",
            "DEM\x8DR", "502", {10, 95, 33}),
      named("VELI", "OZ", "503", {100, 0, 57}),
  };
  ClassReport report = of(students, weights(30, 30, 40, "TARIH.dat"));
  report.school = kSchool;
  const std::string html = gb::print::student_sheets(report);
  EXPECT_NE(html.find("@page { size: A5 portrait;"), std::string::npos);
  const auto sheets = between(html, "<section class=\"page sheet\">", "</section>");
  ASSERT_EQ(sheets.size(), students.size());
  const char* names[] = {"ALI RIZA KAYA", "ŞULE DEMIR", "VELI OZ"};
  const char* numbers[] = {"501", "502", "503"};
  const char* means[] = {"72,20", "44,70", "52,80"};
  const char* words[3][2] = {{"RIZA", "KAYA"}, {"ŞULE", "DEMIR"}, {"VELI", "OZ"}};
  // Per exam: the class's mean (fraction dropped) and lowest - highest.
  const char* rows[3][2] = {{"60", "10 – 100"}, {"53", "0 – 95"}, {"56", "33 – 80"}};
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const std::string& sheet = sheets[i];
    EXPECT_NE(sheet.find(std::string("<dd>") + names[i] + "</dd>"), std::string::npos);
    EXPECT_NE(sheet.find(std::string("<dd>") + numbers[i] + "</dd>"), std::string::npos);
    EXPECT_NE(sheet.find(std::string("Ağırlıklı ortalama: <b>") + means[i] + "</b>"),
              std::string::npos);
    EXPECT_NE(sheet.find("(sınıfın ağırlıklı ortalaması: 56,57)"), std::string::npos);
    const auto cells = all(sheet, R"(<tr><th>[^<]*</th>(<td[^>]*>[^<]*</td>){4}</tr>)");
    ASSERT_EQ(cells.size(), 3u);
    const std::int16_t grades[3] = {students[i].nnot1, students[i].nnot2, students[i].nnot3};
    const char* weight[3] = {"%30", "%30", "%40"};
    for (int e = 0; e < 3; ++e) {
      EXPECT_EQ(
          all(cells[std::size_t(e)], R"(<td class="n">([^<]*)</td>)", 1),
          (std::vector<std::string>{weight[e], std::to_string(grades[e]), rows[e][0], rows[e][1]}))
          << "exam " << e + 1;
    }
    EXPECT_NE(sheet.find("Ders Öğretmeni</p><p class=\"who\">Ayşe Kaya</p>"), std::string::npos);
    EXPECT_EQ(sheet.find("Bölüm Başkanı"), std::string::npos);
    for (std::size_t j = 0; j < sheets.size(); ++j) {
      if (j == i) continue;
      for (const char* other : {names[j], numbers[j], means[j], words[j][0], words[j][1]}) {
        EXPECT_EQ(sheet.find(other), std::string::npos) << other;
      }
    }
  }
}

TEST(PrintSheets, WithoutWeightsOrStudents) {
  std::string html = gb::print::student_sheets(of({student(1)}, std::nullopt));
  EXPECT_NE(html.find("Bu sınıfın ağırlık kaydı yok; ağırlıklı ortalama yok."), std::string::npos);
  EXPECT_EQ(all(html, "<section class=\"page sheet\">").size(), 1u);
  html = gb::print::student_sheets(of({}, weights(30, 30, 40, "TARIH.dat")));
  EXPECT_EQ(all(html, "<section class=\"page sheet\">").size(), 1u);
  EXPECT_NE(html.find("Bu sınıfta kayıtlı öğrenci yok."), std::string::npos);
}

// ---- Against the screens, from the same file ---------------------------------

class PrintScreensTest : public GradebookTest {
 protected:
  // The report of c:\zermin\sinif.dat as the command makes it.
  std::string report_of(const std::vector<Grades>& grades) {
    put_class(drive_, "sinif.dat", grades);
    const auto loaded = gb::print::load("SINIF.dat", "1.1.2027");
    EXPECT_TRUE(loaded.ok);
    return gb::print::html(loaded.report);
  }
  // The detailed report screen's figures, read as it reads them.
  std::array<gb::ExamSummary, 3> screen_figures() {
    gb::ls = dos::fopen("c:\\zermin\\sinif.dat", "r+");
    const std::int32_t n = gb::count(gb::ls, gb::kOgrSize);
    const auto s =
        gb::summarize_exams(gb::ls, n, {&gb::ogr::nnot1, &gb::ogr::nnot2, &gb::ogr::nnot3});
    gb::ls.close();
    return s;
  }
  // The chart screen of one exam, drawn from the active class; its bar of
  // grade g is read at column 6g + 15, clear of its neighbours' sides and of
  // the counts beside the axis for g >= 6. Nothing when it has no bar.
  void draw_chart(int exam) {
    make_active("sinif.dat");
    gb::menu.exam = static_cast<std::int16_t>(exam);
    run_screens_from(gb::cizist);  // runs out at the key after the bars
  }
  static std::optional<int> screen_bar(int g) {
    if (px(6 * g + 12, 420) != 14) return std::nullopt;
    for (int y = 40; y <= 420; ++y) {
      if (px(6 * g + 15, y) == 14) return 420 - (y + 3);  // below the top face
    }
    return std::nullopt;
  }
};

struct ScreensCase {
  const char* name;
  std::vector<Grades> grades;
};

void PrintTo(const ScreensCase& c, std::ostream* os) { *os << c.name; }

const ScreensCase kScreensCases[] = {
    {"OneStudent", {{73, 20, 100}}},
    {"SevenStudents", times(4, {88, 10, 6}) + times(3, {60, 10, 100})},
    {"Spread", {{6, 50, 99}, {50, 51, 99}, {51, 50, 98}, {99, 6, 7}, {100, 100, 100}}},
    {"OutsideTheScale", times(2, {101, 40, 40}) + times(3, {-1, 40, 41}) + times(1, {50, 40, 40})},
    {"ThreeHundredSixty", times(200, {30, 30, 30}) + times(160, {90, 40, 60})},
};

class PrintScreensCases : public PrintScreensTest,
                          public ::testing::WithParamInterface<ScreensCase> {};

TEST_P(PrintScreensCases, FiguresAndBarsAreTheScreens) {
  const ScreensCase& c = GetParam();
  const std::string html = report_of(c.grades);
  const auto figures = screen_figures();
  ASSERT_EQ(static_cast<int>(pages(html).size()), gb::print::total_pages(c.grades.size()));
  for (int exam = 1; exam <= 3; ++exam) {
    SCOPED_TRACE(::testing::Message() << "exam " << exam);
    const std::string page = exams_of(html).at(std::size_t(exam - 1));
    const gb::ExamSummary& f = figures[std::size_t(exam - 1)];
    const std::vector<std::string> expected = {
        std::to_string(f.highest), std::to_string(f.highest_count) + " Kişi",
        std::to_string(f.lowest),  std::to_string(f.lowest_count) + " Kişi",
        std::to_string(f.mean),    ""};
    EXPECT_EQ(figures_of(page), expected);

    restart();
    put_class(drive_, "sinif.dat", c.grades);
    draw_chart(exam);
    const auto bars = bars_of(page);
    int screen_bars = 0, most = 0;
    for (int g = 0; g <= 100; ++g) screen_bars += screen_bar(g).has_value();
    for (const SvgBar& b : bars) most = std::max(most, b.count);
    EXPECT_EQ(static_cast<int>(bars.size()), screen_bars) << "one bar per grade received";
    for (const SvgBar& b : bars) {
      const auto on_screen = screen_bar(b.grade);
      ASSERT_TRUE(on_screen) << "grade " << b.grade;
      EXPECT_TRUE(text_at(1, 418 - *on_screen, std::to_string(b.count), 4))
          << "the screen's count of grade " << b.grade;
      EXPECT_NEAR(b.height, double(gb::print::kFullHeight) * b.count / most, 0.005);
      EXPECT_NEAR(b.y, gb::print::kAxisY - b.height, 0.01);
    }
    // Grades outside 0-100 have no bar and are said in words.
    int outside = 0;
    for (const Grades& g : c.grades) {
      const int v = exam == 1 ? g.v1 : exam == 2 ? g.v2 : g.v3;
      outside += v < 0 || v > 100;
    }
    const std::string words = " öğrencinin notu 0 ile 100 arasında değil";
    EXPECT_EQ(page.find(std::to_string(outside) + words) != std::string::npos, outside > 0);
    if (outside == 0) {
      EXPECT_EQ(page.find(words), std::string::npos);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, PrintScreensCases, ::testing::ValuesIn(kScreensCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The weights record is found whatever the case of its name, the first one
// naming the class; without one the load says so.
TEST_F(PrintScreensTest, LoadFindsTheWeightsRecordAndTheClassWhateverTheCase) {
  put_class(drive_, "Sinif.DAT", {{1, 2, 3}});
  write_weights(drive_, {weights(50, 0, 50, "x.dat"), weights(20, 30, 50, "sinif.dat"),
                         weights(10, 10, 80, "SINIF.dat")});
  auto loaded = gb::print::load("SINIF.dat", "1.1.2027");
  ASSERT_TRUE(loaded.ok);
  EXPECT_TRUE(loaded.messages.empty());
  ASSERT_TRUE(loaded.report.weights);
  EXPECT_EQ(loaded.report.weights->yuz1, 20);
  EXPECT_EQ(loaded.report.name, "SINIF");
  EXPECT_EQ(loaded.report.students.size(), 1u);

  write_weights(drive_, {weights(50, 0, 50, "x.dat")});
  loaded = gb::print::load("SINIF.dat", "1.1.2027");
  ASSERT_TRUE(loaded.ok);
  EXPECT_FALSE(loaded.report.weights);
  ASSERT_EQ(loaded.messages.size(), 1u);
  EXPECT_NE(loaded.messages[0].find("SINIF has no weights record"), std::string::npos);

  loaded = gb::print::load("YOK.dat", "1.1.2027");
  EXPECT_FALSE(loaded.ok);
  ASSERT_EQ(loaded.messages.size(), 1u);
  EXPECT_NE(loaded.messages[0].find("no class YOK"), std::string::npos);
}

}  // namespace
}  // namespace gbtest
