#include "gradebook/tasks/print.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "gradebook/stats/means.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/classes.h"
#include "platform/files/cp857.h"

namespace gb::print {
namespace {

// The three exams as the report names them, and their grade fields.
struct Exam {
  const char* title;
  GradeField grade;
};
constexpr Exam kExams[3] = {
    {"1. Vize", &ogr::nnot1},
    {"2. Vize", &ogr::nnot2},
    {"Final", &ogr::nnot3},
};
constexpr std::array<GradeField, 3> kGrades = {&ogr::nnot1, &ogr::nnot2, &ogr::nnot3};

// The statistics screen's geometry, which the chart keeps: grade g's bar
// from x 6g + 10, the horizontal axis at y 420, 360 pixels for the class.
constexpr int kOriginX = 10, kAxisY = 420, kPixelsPerGrade = 6, kTallest = 360;

constexpr char kStyle[] = R"(<style>
@page { size: A4 portrait; margin: 12mm 14mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0; color: #000; font: 9.5pt "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
.page { position: relative; height: 272mm; overflow: hidden; break-after: page; }
.page:last-child { break-after: auto; }
.page > footer { position: absolute; bottom: 0; left: 0; right: 0; text-align: right;
                 font-size: 8.5pt; color: #333; border-top: 0.3mm solid #999; padding-top: 1mm; }
h1 { font-size: 16pt; margin: 0 0 3mm; }
h2 { font-size: 13pt; margin: 0 0 3mm; }
dl.heading { display: grid; grid-template-columns: max-content auto; gap: 1mm 4mm; margin: 0 0 5mm; }
dl.heading dt { font-weight: bold; }
dl.heading dd { margin: 0; }
p.continued { margin: 0 0 2mm; font-weight: bold; }
p.note { margin: 2mm 0; }
table { border-collapse: collapse; }
table.list { width: 100%; }
table.list th, table.list td { height: 6.6mm; padding: 0 1.5mm; border-bottom: 0.2mm solid #bbb;
                               white-space: nowrap; overflow: hidden; }
table.list thead th { background: #dde; border-bottom: 0.4mm solid #000; text-align: left; }
table.list td.n, table.list th.n { text-align: right; }
table.figures { margin: 0 0 4mm; }
table.figures th { text-align: left; padding: 1mm 6mm 1mm 0; }
table.figures td { text-align: right; padding: 1mm 3mm; min-width: 18mm; }
svg.chart { display: block; width: 182mm; height: auto; }
svg .axis { stroke: #00a; stroke-width: 1.2; }
svg .bar { fill: #ff5; stroke: #550; stroke-width: 0.5; }
svg .depth { fill: #aa0; stroke: #550; stroke-width: 0.3; }
svg text { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
svg .tens { font-size: 10px; }
svg .fives { font-size: 8px; fill: #555; }
svg .count { font-size: 7px; fill: #a00; }
svg .caption { font-size: 9px; }
@media screen {
  body { background: #888; }
  .page { width: 210mm; height: 297mm; margin: 6mm auto; padding: 12mm 14mm; background: #fff;
          box-shadow: 0 1mm 3mm #444; }
  .page > footer { bottom: 12mm; left: 14mm; right: 14mm; }
}
</style>
)";

// ---- Text ----------------------------------------------------------------

void escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

std::string number(long long value) { return std::to_string(value); }

// One decimal at most: "12", "0.5".
std::string length(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string s = text;
  if (s.ends_with(".0")) s.resize(s.size() - 2);
  return s;
}

void cell(std::string& out, std::string_view text, bool numeric) {
  out += numeric ? "<td class=\"n\">" : "<td>";
  escaped(out, text);
  out += "</td>";
}

std::string weights_text(const dyuz& w) {
  return "%" + number(w.yuz1) + " %" + number(w.yuz2) + " %" + number(w.yuz3);
}

// ---- The pages -------------------------------------------------------------

struct Pages {
  int total;
  int current = 0;
};

void open_page(std::string& out, Pages& pages, const char* kind) {
  ++pages.current;
  out += "<section class=\"page ";
  out += kind;
  out += "\">\n";
}

void close_page(std::string& out, const Pages& pages) {
  out += "<footer>Sayfa " + number(pages.current) + " / " + number(pages.total) +
         "</footer>\n</section>\n";
}

void heading(std::string& out, const ClassReport& r) {
  out += "<h1>Sınıf Raporu: ";
  escaped(out, r.name);
  out += "</h1>\n<dl class=\"heading\">\n<dt>Sınıf</dt><dd>";
  escaped(out, r.name);
  out += "</dd>\n<dt>Tarih</dt><dd>" + r.date + "</dd>\n<dt>Ağırlıklar</dt><dd>";
  out += r.weights
             ? "1. Vize " + number(r.weights->yuz1) + ", 2. Vize " + number(r.weights->yuz2) +
                   ", Final " + number(r.weights->yuz3) + " (" + weights_text(*r.weights) + ")"
             : std::string("Bu sınıfın ağırlık kaydı yok; Ortalama boş bırakıldı.");
  out += "</dd>\n<dt>Öğrenci sayısı</dt><dd>" + number(static_cast<long long>(r.students.size())) +
         "</dd>\n</dl>\n";
}

constexpr char kListHeader[] =
    "<table class=\"list\"><thead><tr><th class=\"n\">Sıra</th><th>Öğr No</th><th>Ad</th>"
    "<th>Soyad</th><th class=\"n\">1. Vize</th><th class=\"n\">2. Vize</th>"
    "<th class=\"n\">Final</th><th class=\"n\">Ortalama</th></tr></thead>\n<tbody>\n";

void row(std::string& out, std::size_t index, const ogr& s, const std::optional<dyuz>& w) {
  out += "<tr>";
  cell(out, number(static_cast<long long>(index + 1)), true);
  cell(out, cp857::to_utf8(s.ogrno), false);
  cell(out, tasks::name_in_capitals(s.ad), false);
  cell(out, tasks::name_in_capitals(s.soyad), false);
  for (const GradeField g : kGrades) cell(out, number(s.*g), true);
  cell(out, w ? hundredths_text(weighted_mean(s, *w), ',') : "", true);
  out += "</tr>\n";
}

void mean_line(std::string& out, const ClassReport& r) {
  if (!r.weights) return;
  const auto m = mean_of_means(r.students, *r.weights);
  if (!m) return;
  out += "<p class=\"note mean\">Ağırlıklı ortalamaların ortalaması: " + hundredths_text(*m, ',') +
         "</p>\n";
}

void list_pages_of(std::string& out, Pages& pages, const ClassReport& r) {
  const std::size_t n = r.students.size();
  std::size_t next = 0;
  for (int page = 0; page < list_pages(n); ++page) {
    open_page(out, pages, "list");
    if (page == 0) {
      heading(out, r);
    } else {
      out += "<p class=\"continued\">";
      escaped(out, r.name);
      out += " sınıf listesi (devam)</p>\n";
    }
    if (n == 0) {
      out +=
          "<p class=\"note empty\">Bu sınıfta kayıtlı öğrenci yok; sınav sonuçları ve "
          "grafikler bu yüzden yok.</p>\n";
    } else {
      const std::size_t rows = static_cast<std::size_t>(page == 0 ? kFirstPageRows : kPageRows);
      const std::size_t end = std::min(n, next + rows);
      out += kListHeader;
      for (; next < end; ++next) row(out, next, r.students[next], r.weights);
      out += "</tbody></table>\n";
      if (next == n) mean_line(out, r);
    }
    close_page(out, pages);
  }
}

// ---- One exam ------------------------------------------------------------

void figures(std::string& out, const ExamSummary& s) {
  auto line = [&](const char* caption, long long value, const std::string& count) {
    out += "<tr><th>";
    out += caption;
    out += "</th><td>" + number(value) + "</td><td>" + count + "</td></tr>\n";
  };
  out += "<table class=\"figures\">\n";
  line("En Yüksek Not", s.highest, number(s.highest_count) + " Kişi");
  line("En Düşük Not", s.lowest, number(s.lowest_count) + " Kişi");
  line("Aritmetik Ortalama", s.mean, "");
  out += "</table>\n";
}

// Grades outside 0-100 have no bar; they are counted here instead.
void outside_note(std::string& out, std::span<const ogr> students, GradeField grade) {
  const auto outside = std::count_if(students.begin(), students.end(), [grade](const ogr& s) {
    return s.*grade < 0 || s.*grade > kTopGrade;
  });
  if (outside == 0) return;
  out += "<p class=\"note outside\">" + number(outside) +
         " öğrencinin notu 0 ile 100 arasında değil; bu notlar grafikte yok.</p>\n";
}

void chart_frame(std::string& out) {
  out +=
      "<line class=\"axis\" x1=\"10\" y1=\"50\" x2=\"10\" y2=\"439\"/>"
      "<line class=\"axis\" x1=\"0\" y1=\"420\" x2=\"628\" y2=\"420\"/>"
      "<path class=\"axis\" d=\"M6 54 L10 46 L14 54 M624 416 L632 420 L624 424\" fill=\"none\"/>"
      "<text class=\"caption\" x=\"16\" y=\"44\">Öğrenci Sayısı</text>"
      "<text class=\"caption\" x=\"600\" y=\"412\">Not</text>\n";
  for (int k = 0; k < 10; ++k) {
    out += "<text class=\"tens\" x=\"" + number(70 + 60 * k) + "\" y=\"436\">" +
           number(10 * k + 10) + "</text>";
    out += "<text class=\"fives\" x=\"" + number(40 + 60 * k) + "\" y=\"446\">" +
           number(10 * k + 5) + "</text>";
  }
  out += "\n";
}

// A bar as the screen's bar3d draws it: the front face, then the top and the
// side at a depth of 3; its count above it, upright.
void bar(std::string& out, int g, std::int32_t n, double height) {
  const int x = kOriginX + kPixelsPerGrade * g;
  const std::string top = length(kAxisY - height), top3 = length(kAxisY - height - 3);
  const std::string xs = number(x), x6 = number(x + 6), x9 = number(x + 9), x3 = number(x + 3);
  out += "<rect class=\"bar\" data-grade=\"" + number(g) + "\" data-count=\"" + number(n) +
         "\" x=\"" + xs + "\" y=\"" + top + "\" width=\"6\" height=\"" + length(height) + "\"/>";
  out += "<path class=\"depth\" d=\"M" + xs + " " + top + " L" + x3 + " " + top3 + " L" + x9 + " " +
         top3 + " L" + x9 + " 417 L" + x6 + " 420 L" + x6 + " " + top + " Z\"/>";
  out += "<text class=\"count\" transform=\"translate(" + number(x + 5) + " " +
         length(kAxisY - height - 5) + ") rotate(-90)\">" + number(n) + "</text>\n";
}

void chart(std::string& out, const Exam& exam, std::span<const ogr> students) {
  const GradeCounts counts = count_grades(students, exam.grade);
  const auto heights = bar_heights(counts, students.size());
  out +=
      "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 452\" "
      "role=\"img\" aria-label=\"";
  out += exam.title;
  out += " not dağılımı\">\n";
  chart_frame(out);
  for (int g = 0; g <= kTopGrade; ++g) {
    const std::int32_t n = counts[static_cast<std::size_t>(g)];
    if (n != 0) bar(out, g, n, heights[static_cast<std::size_t>(g)]);
  }
  out += "</svg>\n";
}

void exam_pages(std::string& out, Pages& pages, const ClassReport& r) {
  if (r.students.empty()) return;
  const auto summaries = summarize_exams(r.students, kGrades);
  for (std::size_t e = 0; e < 3; ++e) {
    open_page(out, pages, "exam");
    out += "<h2>";
    escaped(out, r.name);
    out += std::string(": ") + kExams[e].title + "</h2>\n";
    figures(out, summaries[e]);
    outside_note(out, r.students, kExams[e].grade);
    out += "<p class=\"note\">Her not için, o notu alan öğrenci sayısı:</p>\n";
    chart(out, kExams[e], r.students);
    close_page(out, pages);
  }
}

}  // namespace

int list_pages(std::size_t students) {
  const std::size_t first = kFirstPageRows, later = kPageRows;
  if (students <= first) return 1;
  return 1 + static_cast<int>((students - first + later - 1) / later);
}

int total_pages(std::size_t students) { return list_pages(students) + (students > 0 ? 3 : 0); }

std::array<double, kTopGrade + 1> bar_heights(const GradeCounts& counts, std::size_t students) {
  std::array<double, kTopGrade + 1> heights{};
  const std::size_t miktar = students == 0 ? 0 : kTallest / students;
  const std::int32_t most = *std::max_element(counts.begin(), counts.end());
  for (std::size_t g = 0; g < heights.size(); ++g) {
    heights[g] = miktar > 0 ? static_cast<double>(miktar) * counts[g]
                 : most > 0 ? static_cast<double>(kTallest) * counts[g] / most
                            : 0.0;
  }
  return heights;
}

std::string html(const ClassReport& report) {
  std::string out;
  out.reserve(4096 + report.students.size() * 220);
  out += "<!doctype html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  escaped(out, report.name);
  out += " sınıf raporu, " + report.date + "</title>\n";
  out += kStyle;
  out += "</head>\n<body>\n";
  Pages pages{total_pages(report.students.size())};
  list_pages_of(out, pages, report);
  exam_pages(out, pages, report);
  out += "</body>\n</html>\n";
  return out;
}

std::string date_of(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

Loaded load(const std::string& file, const std::string& date) {
  Loaded loaded;
  std::string error;
  const auto bytes = tasks::read_class_file(file, error);
  if (!bytes) {
    loaded.messages.push_back(error);
    return loaded;
  }
  if (!tasks::read_weights_of(file, loaded.report.weights, error)) {
    loaded.messages.push_back(error);
    return loaded;
  }
  loaded.ok = true;
  loaded.report.name = tasks::name_in_capitals(file.substr(0, file.size() - 4).c_str());
  loaded.report.date = date;
  if (!loaded.report.weights) {
    loaded.messages.push_back("class " + loaded.report.name +
                              " has no weights record; Ortalama is left empty");
  }
  loaded.report.students = students_of(*bytes);
  return loaded;
}

}  // namespace gb::print
