// The class report to print: its pages and their numbers, the list with the
// weighted means, each exam's figures against the figures the detailed
// report screen reads from the same file, and the chart's bars against the
// bars the statistics screen draws for it.
#include "gradebook/tasks/print.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/shell/menus.h"
#include "gradebook/stats/entries.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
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
      R"re(<rect class="bar" data-grade="(\d+)" data-count="(\d+)" x="(\d+)" y="([-\d.]+)" width="6" height="([\d.]+)"/>)re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), re); it != std::sregex_iterator();
       ++it) {
    const int g = std::stoi((*it)[1]);
    EXPECT_EQ(std::stoi((*it)[3]), 6 * g + 10) << "grade " << g << "'s bar starts at 6g + 10";
    bars.push_back({g, std::stoi((*it)[2]), std::stod((*it)[5]), std::stod((*it)[4])});
  }
  return bars;
}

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
  int students, list_pages;
};

TEST(PrintPages, TheListContinuesWithItsHeaderRowAndEveryPageIsNumbered) {
  const PagesCase cases[] = {
      {0, 1}, {1, 1}, {28, 1}, {29, 2}, {62, 2}, {63, 3}, {100, 4},
  };
  for (const PagesCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.students << " students");
    std::vector<gb::ogr> students;
    for (int i = 1; i <= c.students; ++i) students.push_back(student(i));
    const std::string html = gb::print::html(of(students, weights(30, 30, 40, "TARIH.dat")));
    const int exam_pages = c.students > 0 ? 3 : 0;
    const int total = c.list_pages + exam_pages;
    EXPECT_EQ(gb::print::list_pages(std::size_t(c.students)), c.list_pages);
    EXPECT_EQ(gb::print::total_pages(std::size_t(c.students)), total);
    const auto sheets = pages(html);
    ASSERT_EQ(static_cast<int>(sheets.size()), total);
    std::size_t row = 0;
    for (int p = 0; p < total; ++p) {
      const std::string& page = sheets[std::size_t(p)];
      EXPECT_NE(page.find("<footer>Sayfa " + std::to_string(p + 1) + " / " + std::to_string(total) +
                          "</footer>"),
                std::string::npos)
          << "page " << p + 1;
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
    }
    EXPECT_EQ(row, std::size_t(c.students));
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
      {"2", "12", "ALI_VELI", "IÖÜ", "68", "0", "100", "60,40"},
      {"3", "3", "B", "C", "0", "0", "1", "0,40"},
  };
  EXPECT_EQ(list_rows(html), expected);
  EXPECT_NE(html.find("%30 %30 %40"), std::string::npos);
  EXPECT_NE(html.find("<dt>Öğrenci sayısı</dt><dd>3</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dt>Tarih</dt><dd>31.12.2026</dd>"), std::string::npos);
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
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  // The one address is the SVG namespace's name, which nothing fetches.
  EXPECT_EQ(all(html, "https?://[^\"]*"),
            std::vector<std::string>(3, "http://www.w3.org/2000/svg"));
}

// Old files may hold any bytes in a name: they must not become markup.
TEST(PrintList, TextsAreEscaped) {
  const auto html = gb::print::html(
      {"A<B>", "1.1.2027", std::nullopt, {named("<b>", "&amp", "\"1\"", {1, 2, 3})}});
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("<td>&lt;b&gt;</td><td>&amp;amp</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>&quot;1&quot;</td>"), std::string::npos);
  EXPECT_NE(html.find("<title>A&lt;B&gt; "), std::string::npos);
}

TEST(PrintCharts, PastTheScreensHeightTheTallestBarIs360) {
  gb::GradeCounts counts{};
  counts[10] = 300;
  counts[90] = 61;
  auto h = gb::print::bar_heights(counts, 361);
  EXPECT_DOUBLE_EQ(h[10], 360.0);
  EXPECT_DOUBLE_EQ(h[90], 360.0 * 61 / 300);
  EXPECT_DOUBLE_EQ(h[50], 0.0);
  counts = {};
  counts[73] = 7;
  h = gb::print::bar_heights(counts, 7);
  EXPECT_DOUBLE_EQ(h[73], 357.0) << "51 pixels a student, as the screen";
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
  const auto sheets = pages(html);
  ASSERT_EQ(static_cast<int>(sheets.size()), gb::print::total_pages(c.grades.size()));
  for (int exam = 1; exam <= 3; ++exam) {
    SCOPED_TRACE(::testing::Message() << "exam " << exam);
    const std::string& page = sheets[sheets.size() - 4 + std::size_t(exam)];  // the last three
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
    int screen_bars = 0;
    for (int g = 0; g <= 100; ++g) screen_bars += screen_bar(g).has_value();
    EXPECT_EQ(static_cast<int>(bars.size()), screen_bars) << "one bar per grade received";
    for (const SvgBar& b : bars) {
      EXPECT_EQ(screen_bar(b.grade), static_cast<int>(b.height)) << "grade " << b.grade;
      EXPECT_DOUBLE_EQ(b.y, 420 - b.height);
      EXPECT_TRUE(text_at(1, 418 - static_cast<int>(b.height), std::to_string(b.count), 4))
          << "the screen's count of grade " << b.grade;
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
