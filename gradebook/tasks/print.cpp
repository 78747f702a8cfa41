/*
 * Turns a class file into printable HTML: a class report on A4 or one A5 sheet for each student.
 * load reads the students and weights into a ClassReport, which html and student_sheets then write
 * out. The report is made of blocks whose heights are known beforehand, and page_starts spreads
 * them over pages, so the page count is known before any page is written. total_pages gets the
 * same count from the heights alone, which is why the block list, the height list and the style
 * sheet must be changed together.
 */
#include "gradebook/tasks/print.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "gradebook/stats/means.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/chart.h"
#include "gradebook/tasks/classes.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"

namespace gb::print {
namespace {

// The three exams as the report names them, their grade fields and weights.
struct Exam {
  const char* title;
  GradeField grade;
  // A pointer to member, so one row-writing function serves the three exams: (*w).*weight reads
  // the exam's own weight.
  std::int16_t dyuz::*weight;
};
constexpr Exam kExams[3] = {
    {"1. Vize", &ogr::nnot1, &dyuz::yuz1},
    {"2. Vize", &ogr::nnot2, &dyuz::yuz2},
    {"Final", &ogr::nnot3, &dyuz::yuz3},
};
// Same order as kExams: the summaries made from this array are matched to the exams by index.
constexpr std::array<GradeField, 3> kGrades = {&ogr::nnot1, &ogr::nnot2, &ogr::nnot3};

// The heights of the report's blocks in millimetres, as the style below
// fixes them, and the room of a page between its heading and its foot.
constexpr double kRoomMm = 244, kTitleMm = 30, kHeaderRowMm = 7, kRowMm = 6.6, kContinuedMm = 7,
                 kMeanMm = 8, kEmptyMm = 12, kExamMm = 100, kSignaturesMm = 40;

// Longest heading field and name, in characters, that the page shows.
constexpr std::size_t kFieldLength = 60, kNameLength = 40;

// The fixed heights here repeat the millimetre constants above, such as .title 30mm, .exam 100mm,
// list rows 6.6mm and .signatures 40mm. Page breaks are worked out from the constants, so a height
// changed in one place only lets pages overflow, and overflow: hidden then cuts off what does not
// fit. The style element is left open for kA4 or kA5 to close.
constexpr char kStyle[] = R"(<style>
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0; color: #000; font: 9.5pt "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
.page { position: relative; overflow: hidden; break-after: page; }
.page:last-child { break-after: auto; }
header.school { height: 16mm; border-bottom: 0.4mm solid #000; margin: 0 0 2mm; font-size: 8.5pt; }
header.school dl { display: grid; grid-template-columns: minmax(0, 1fr) minmax(0, 1fr) 36mm;
                   gap: 0.3mm 4mm; margin: 0; }
header.school dl > div.wide { grid-column: span 2; }
header.school dl > div { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
header.school dt { display: inline; font-weight: bold; }
header.school dt::after { content: ":"; }
header.school dd { display: inline; margin: 0 0 0 1.5mm; }
header.school dd.blank { display: inline-block; width: 60%; border-bottom: 0.2mm dotted #000; }
.page > footer { position: absolute; bottom: 0; left: 0; right: 0; height: 6mm; text-align: right;
                 font-size: 8.5pt; border-top: 0.3mm solid #000; padding-top: 1mm; }
.title { height: 30mm; overflow: hidden; }
h1 { font-size: 15pt; margin: 0 0 2mm; }
h2 { font-size: 12pt; margin: 0; height: 7mm; }
dl.class { display: grid; grid-template-columns: max-content auto; gap: 0.5mm 4mm; margin: 0; }
dl.class dt { font-weight: bold; }
dl.class dd { margin: 0; }
p.continued { margin: 0; height: 7mm; font-weight: bold; }
p.mean { margin: 0; height: 8mm; padding-top: 2mm; }
p.empty { margin: 0; height: 12mm; padding-top: 2mm; }
table { border-collapse: collapse; }
table.list { width: 100%; table-layout: fixed; }
table.list th, table.list td { height: 6.6mm; padding: 0 1.5mm; border-bottom: 0.2mm solid #888;
                               white-space: nowrap; overflow: hidden; }
table.list thead th { height: 7mm; border-bottom: 0.5mm solid #000; text-align: left; }
table.list td.n, table.list th.n { text-align: right; }
table.list col.index { width: 10mm; } table.list col.number { width: 22mm; }
table.list col.grade { width: 17mm; } table.list col.mean { width: 20mm; }
.exam { height: 100mm; overflow: hidden; }
table.figures { height: 15mm; }
table.figures th { text-align: left; padding: 0 6mm 0 0; font-weight: normal; }
table.figures td { text-align: right; padding: 0 3mm; min-width: 18mm; }
p.outside { margin: 0; height: 5mm; font-size: 8.5pt; }
svg.chart { display: block; width: 176mm; height: 72.3mm; }
svg .axis { stroke: #000; stroke-width: 1.2; }
svg .grid { stroke: #999; stroke-width: 0.6; stroke-dasharray: 3 3; }
svg .bar { stroke: #000; stroke-width: 0.6; }
svg text { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 12px; fill: #000; }
.signatures { height: 40mm; display: flex; gap: 20mm; padding-top: 8mm; }
.sign { flex: 1; }
.sign p { margin: 0 0 1.5mm; }
.sign .who { font-weight: bold; }
.sign .line { margin-top: 12mm; border-top: 0.3mm solid #000; padding-top: 1mm; font-size: 8.5pt; }
@media screen {
  body { background: #888; }
  .page { margin: 6mm auto; background: #fff; box-shadow: 0 1mm 3mm #444; }
}
)";

// A4 less its margins leaves 297 - 24 = 273mm, and the page takes 272 so that it does not spill
// onto a second sheet. Of those, the heading uses 16 + 2 and the foot 6, which leaves 248 for
// blocks; kRoomMm, at 244, stays below that.
constexpr char kA4[] = R"(@page { size: A4 portrait; margin: 12mm 14mm; }
.page { height: 272mm; }
@media screen { .page { width: 210mm; height: 297mm; padding: 12mm 14mm; }
                .page > footer { bottom: 12mm; left: 14mm; right: 14mm; } }
</style>
)";

// Follows kStyle, so its rules win over the equal ones there. A student's sheet is not cut into
// blocks, so the mean and the signatures may take their natural height. The heading is taller than
// on A4 because two columns need four rows where three need three.
constexpr char kA5[] = R"(@page { size: A5 portrait; margin: 10mm 11mm; }
body { font-size: 9pt; }
.page { height: 189mm; }
header.school { height: 20mm; }
header.school dl { grid-template-columns: minmax(0, 1fr) 36mm; }
header.school dl > div.wide { grid-column: span 2; }
table.sheet { width: 100%; margin: 3mm 0; }
table.sheet th, table.sheet td { border: 0.2mm solid #000; padding: 1.2mm 1.5mm; }
table.sheet th { text-align: left; }
table.sheet tbody th { white-space: nowrap; }
table.sheet td.n { text-align: right; }
dl.class { margin: 0 0 2mm; }
p.mean { height: auto; }
.signatures { height: auto; padding-top: 6mm; }
@media screen { .page { width: 148mm; height: 210mm; padding: 10mm 11mm; } }
</style>
)";

// ---- Text ----------------------------------------------------------------

void escaped(std::string& out, std::string_view text) {
  // Working byte by byte is right for UTF-8: the bytes of a multi-byte character are all above 127
  // and never match these cases.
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

// A text from outside (a name, a setting) for the page: on one line, its
// control characters as the messages show them, cut at `most`, escaped.
std::string safe(std::string_view utf8, std::size_t most = kFieldLength) {
  std::string out;
  // Cut first, escaped after: the limit then counts the characters of the text itself, and no
  // entity such as &amp; is cut in half.
  escaped(out, tasks::shown(utf8, most));
  return out;
}

std::string number(long long value) { return std::to_string(value); }

// Takes finished HTML and escapes nothing, so names and numbers read from a file must pass through
// safe first.
void cell(std::string& out, std::string_view html_text, bool numeric) {
  out += numeric ? "<td class=\"n\">" : "<td>";
  out += html_text;
  out += "</td>";
}

// The percent sign stands before the number, as Turkish writes it: %30 %30 %40.
std::string weights_text(const dyuz& w) {
  return "%" + number(w.yuz1) + " %" + number(w.yuz2) + " %" + number(w.yuz3);
}

std::string mean_text(const ogr& s, const std::optional<dyuz>& w) {
  // Without a weights record the text is empty and the cell stays blank, rather than showing a
  // mean of 0.
  return w ? hundredths_text(weighted_mean(s, *w), ',') : "";
}

// ---- What every page shows -------------------------------------------------

void field(std::string& out, const char* caption, const std::string& value, bool wide = false) {
  out += wide ? "<div class=\"wide\"><dt>" : "<div><dt>";
  out += caption;
  // An empty value becomes a dotted line that can be filled in by hand.
  out += value.empty() ? "</dt><dd class=\"blank\">" : "</dt><dd>";
  out += safe(value);
  out += "</dd></div>";
}

// The school's heading, row by row: three columns on A4, two on A5, the
// school and the term across two of them.
std::string school_heading(const ClassReport& r, bool narrow) {
  const tasks::School& s = r.school;
  const std::pair<const char*, const std::string*> fields[6] = {
      {"Okul", &s.school},      {"Tarih", &r.date}, {"Ders", &s.lesson},
      {"Öğretmen", &s.teacher}, {"Sınıf", &r.name}, {"Dönem", &s.term},
  };
  // Indexes into fields. A4 gives the rows Okul and Tarih, then Ders, Öğretmen and Sınıf, then
  // Dönem; A5 gives Okul, then Ders and Tarih, then Öğretmen and Sınıf, then Dönem. Both keep the
  // date and the class in the narrow 36mm column.
  constexpr std::size_t kA4Order[6] = {0, 1, 2, 3, 4, 5}, kA5Order[6] = {0, 2, 1, 3, 4, 5};
  std::string out = "<header class=\"school\"><dl>";
  for (const std::size_t i : narrow ? kA5Order : kA4Order) {
    // The wide fields are picked by their place in fields, not by their turn in the order, so both
    // layouts widen the school and the term.
    field(out, fields[i].first, *fields[i].second, i == 0 || i == 5);
  }
  out += "</dl></header>\n";
  return out;
}

void signature(std::string& out, const char* role, const std::string& name) {
  out += "<div class=\"sign\"><p>";
  out += role;
  // An empty name leaves its paragraph empty, and the line to sign on is still drawn.
  out += "</p><p class=\"who\">" + safe(name) + "</p><p class=\"line\">İmza</p></div>";
}

// The teacher's, and the head of department's when there is one.
std::string signatures(const std::string& teacher, const std::string& head) {
  std::string out = "<div class=\"signatures\">";
  signature(out, "Ders Öğretmeni", teacher);
  if (!head.empty()) signature(out, "Bölüm Başkanı", head);
  out += "</div>\n";
  return out;
}

// ---- The class report's blocks -----------------------------------------------

struct Block {
  // The height the page layout counts with. Nothing measures the html, so the style must hold it
  // to this height.
  double mm;
  std::string html;
};

// The heading block of the first page. The weights are given both by exam and in the short percent
// form; a class without a record gets a sentence that explains the empty mean column.
std::string title(const ClassReport& r) {
  std::string out = "<div class=\"title\"><h1>Sınıf Raporu: " + safe(r.name) +
                    "</h1>\n<dl class=\"class\">\n<dt>Ağırlıklar</dt><dd>";
  out += r.weights
             ? "1. Vize " + number(r.weights->yuz1) + ", 2. Vize " + number(r.weights->yuz2) +
                   ", Final " + number(r.weights->yuz3) + " (" + weights_text(*r.weights) + ")"
             : std::string("Bu sınıfın ağırlık kaydı yok; Ortalama boş bırakıldı.");
  out += "</dd>\n<dt>Öğrenci sayısı</dt><dd>" + number(static_cast<long long>(r.students.size())) +
         "</dd>\n</dl></div>\n";
  return out;
}

// Eight columns, to match the eight cells that row writes. On A4 the line is 210 - 28 = 182mm
// wide; the columns with a set width take 10 + 22 + 3 * 17 + 20 = 103, and the two name columns
// share the other 79. The table and its body are left open for list_blocks to close.
constexpr char kListHeader[] =
    "<table class=\"list\"><colgroup><col class=\"index\"><col class=\"number\"><col><col>"
    "<col class=\"grade\"><col class=\"grade\"><col class=\"grade\"><col class=\"mean\">"
    "</colgroup><thead><tr><th class=\"n\">Sıra</th><th>Öğr No</th><th>Ad</th>"
    "<th>Soyad</th><th class=\"n\">1. Vize</th><th class=\"n\">2. Vize</th>"
    "<th class=\"n\">Final</th><th class=\"n\">Ortalama</th></tr></thead>\n<tbody>\n";

void row(std::string& out, std::size_t index, const ogr& s, const std::optional<dyuz>& w) {
  out += "<tr>";
  // The index counts from 0 over the whole class, so the printed number runs on across pages.
  cell(out, number(static_cast<long long>(index + 1)), true);
  // The number is stored in code page 857 and the page is UTF-8.
  cell(out, safe(cp857::to_utf8(s.ogrno)), false);
  cell(out, safe(printed_name(s.ad), kNameLength), false);
  cell(out, safe(printed_name(s.soyad), kNameLength), false);
  for (const GradeField g : kGrades) cell(out, number(s.*g), true);
  cell(out, mean_text(s, w), true);
  out += "</tr>\n";
}

std::size_t rows_on(int list_page) {
  return static_cast<std::size_t>(list_page == 0 ? kFirstPageRows : kPageRows);
}

// A page's piece of the list; one the list goes on from fills its page.
double list_mm(int page, std::size_t rows, bool more) {
  // A piece with more to follow claims all the room left, 244 - 30 = 214 on the first page and 244
  // on later ones, so the next piece has to start a new page.
  if (more) return kRoomMm - (page == 0 ? kTitleMm : 0);
  // The last piece takes its true height, which lets the mean and the exams follow on the same
  // page: 10 rows on a continued page need 7 + 66 + 7 = 80mm.
  return kHeaderRowMm + kRowMm * double(rows) + (page > 0 ? kContinuedMm : 0);
}

// The list in pieces of a page each; the first under the title.
void list_blocks(std::vector<Block>& blocks, const ClassReport& r) {
  const std::size_t n = r.students.size();
  std::size_t next = 0;
  // Each turn takes at least one student, and with none no block is made; report_blocks handles
  // the empty class itself.
  for (int page = 0; next < n; ++page) {
    const std::size_t end = std::min(n, next + rows_on(page));
    Block b{list_mm(page, end - next, end < n), ""};
    if (page > 0) {
      b.html = "<p class=\"continued\">" + safe(r.name) + " sınıf listesi (devam)</p>\n";
    }
    b.html += kListHeader;
    for (; next < end; ++next) row(b.html, next, r.students[next], r.weights);
    b.html += "</tbody></table>\n";
    blocks.push_back(std::move(b));
  }
}

std::string mean_line(const ClassReport& r) {
  const auto m = r.weights ? mean_of_means(r.students, *r.weights) : std::nullopt;
  // The empty paragraph keeps the block's 8mm, so the page count does not depend on whether there
  // is a mean. report_heights, which knows just the number of students, relies on that.
  if (!m) return "<p class=\"mean\"></p>\n";
  return "<p class=\"mean\">Ağırlıklı ortalamaların ortalaması: " + hundredths_text(*m, ',') +
         "</p>\n";
}

void figures(std::string& out, const ExamSummary& s) {
  auto line = [&](const char* caption, long long value, const std::string& count) {
    out += "<tr><th>";
    out += caption;
    out += "</th><td>" + number(value) + "</td><td>" + count + "</td></tr>\n";
  };
  out += "<table class=\"figures\">\n";
  line("En Yüksek Not", s.highest, number(s.highest_count) + " Kişi");
  line("En Düşük Not", s.lowest, number(s.lowest_count) + " Kişi");
  // The mean has no count of students beside it, so its last cell is empty.
  line("Aritmetik Ortalama", s.mean, "");
  out += "</table>\n";
}

// Grades outside 0-100 have no bar; they are counted here instead.
std::string outside_note(std::span<const ogr> students, GradeField grade) {
  // Both ends of the range have a bar: 0 and 100 are not counted here, -1 and 101 are.
  const auto outside = std::count_if(students.begin(), students.end(), [grade](const ogr& s) {
    return s.*grade < 0 || s.*grade > kTopGrade;
  });
  // An empty paragraph holds the place, so the chart sits at the same height with or without the
  // note.
  if (outside == 0) return "<p class=\"outside\"></p>\n";
  return "<p class=\"outside\">" + number(outside) +
         " öğrencinin notu 0 ile 100 arasında değil; bu notlar grafikte yok.</p>\n";
}

Block exam_block(const ClassReport& r, int e, const ExamSummary& summary) {
  const Exam& exam = kExams[e];
  // The parts fill the block almost to the edge: heading 7, figures 15, note 5 and chart 72.3 make
  // 99.3 of the 100mm. Anything added here needs a larger kExamMm and .exam height, or the chart's
  // lower edge is cut off.
  Block b{kExamMm, "<div class=\"exam\"><h2>" + safe(r.name) + ": " + exam.title + "</h2>\n"};
  figures(b.html, summary);
  b.html += outside_note(r.students, exam.grade);
  b.html += chart_svg(count_grades(r.students, exam.grade), e, exam.title);
  b.html += "</div>\n";
  return b;
}

// The blocks in printing order. report_heights must give the same heights in the same order.
std::vector<Block> report_blocks(const ClassReport& r) {
  std::vector<Block> blocks;
  blocks.push_back({kTitleMm, title(r)});
  if (r.students.empty()) {
    blocks.push_back({kEmptyMm,
                      "<p class=\"empty\">Bu sınıfta kayıtlı öğrenci yok; sınav sonuçları ve "
                      "grafikler bu yüzden yok.</p>\n"});
  } else {
    list_blocks(blocks, r);
    blocks.push_back({kMeanMm, mean_line(r)});
    // Reached with at least one student, so highest and lowest have grades to come from.
    const auto summaries = summarize_exams(r.students, kGrades);
    for (int e = 0; e < 3; ++e) blocks.push_back(exam_block(r, e, summaries[std::size_t(e)]));
  }
  blocks.push_back({kSignaturesMm, signatures(r.school.teacher, r.school.head)});
  return blocks;
}

// The heights alone, for counting pages.
std::vector<double> report_heights(std::size_t students) {
  // Follows report_blocks step by step without writing any HTML. If the two differ, total_pages no
  // longer agrees with the number in the footers.
  std::vector<double> heights = {kTitleMm};
  if (students == 0) {
    heights.push_back(kEmptyMm);
  } else {
    for (int page = 0; page < list_pages(students); ++page) {
      // Students on the pages before this one: none for page 0, kFirstPageRows for page 1,
      // kFirstPageRows + kPageRows for page 2.
      const std::size_t before = page == 0 ? 0 : kFirstPageRows + std::size_t(page - 1) * kPageRows;
      const std::size_t rows = std::min(students - before, rows_on(page));
      heights.push_back(list_mm(page, rows, before + rows < students));
    }
    heights.push_back(kMeanMm);
    heights.insert(heights.end(), 3, kExamMm);
  }
  heights.push_back(kSignaturesMm);
  return heights;
}

std::string document(const ClassReport& r, const char* kind, const char* size) {
  std::string out =
      "<!doctype html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  out += safe(r.name) + " " + kind + ", " + r.date + "</title>\n";
  out += kStyle;
  // The page size goes after the common style, both to override it and because it carries the
  // closing style tag.
  out += size;
  out += "</head>\n<body>\n";
  return out;
}

// ---- A student's sheet ---------------------------------------------------------

void sheet_row(std::string& out, const Exam& exam, const ogr& s, const std::optional<dyuz>& w,
               const ExamSummary& summary) {
  out += "<tr><th>";
  out += exam.title;
  out += "</th>";
  // The weight cell is blank when the class has no weights record; the other columns do not depend
  // on it.
  cell(out, w ? "%" + number((*w).*exam.weight) : "", true);
  cell(out, number(s.*exam.grade), true);
  cell(out, number(summary.mean), true);
  cell(out, number(summary.lowest) + " – " + number(summary.highest), true);
  out += "</tr>\n";
}

// The student's weighted mean, and the class's beside it.
std::string sheet_mean(const ClassReport& r, const ogr& s,
                       const std::optional<std::int64_t>& mean) {
  // Two different gaps: without weights a sentence says why there is no mean, while a class mean
  // that cannot be had just leaves out the part in brackets.
  if (!r.weights)
    return "<p class=\"mean\">Bu sınıfın ağırlık kaydı yok; ağırlıklı ortalama yok.</p>\n";
  std::string out = "<p class=\"mean\">Ağırlıklı ortalama: <b>" + mean_text(s, r.weights) + "</b>";
  if (mean) out += " (sınıfın ağırlıklı ortalaması: " + hundredths_text(*mean, ',') + ")";
  return out + "</p>\n";
}

void sheet(std::string& out, const ClassReport& r, const ogr& s,
           const std::array<ExamSummary, 3>& summaries, const std::optional<std::int64_t>& mean) {
  // The section is a page of its own; the style breaks after each .page except the last.
  out += "<section class=\"page sheet\">\n" + school_heading(r, true);
  out += "<h1>Öğrenci Sonuç Belgesi</h1>\n<dl class=\"class\">\n<dt>Öğrenci</dt><dd>" +
         safe(printed_name(s.ad), kNameLength) + " " + safe(printed_name(s.soyad), kNameLength) +
         "</dd>\n<dt>Öğr No</dt><dd>" + safe(cp857::to_utf8(s.ogrno)) + "</dd>\n</dl>\n";
  out +=
      "<table class=\"sheet\"><thead><tr><th>Sınav</th><th>Ağırlık</th><th>Notu</th>"
      "<th>Sınıf ortalaması</th><th>Sınıfta en düşük – en yüksek</th></tr></thead>\n<tbody>\n";
  for (std::size_t e = 0; e < 3; ++e) sheet_row(out, kExams[e], s, r.weights, summaries[e]);
  out += "</tbody></table>\n" + sheet_mean(r, s, mean);
  // The empty head of department leaves the teacher's signature alone on a student's sheet.
  out += signatures(r.school.teacher, "");
  out += "</section>\n";
}

}  // namespace

int list_pages(std::size_t students) {
  const std::size_t first = kFirstPageRows, later = kPageRows;
  // An empty class counts as one page here, although it has no list; report_heights tests for no
  // students before it asks.
  if (students <= first) return 1;
  // Rounds up: one student more than the first page holds makes 2 pages, and first + later + 1
  // students make 3.
  return 1 + static_cast<int>((students - first + later - 1) / later);
}

int total_pages(std::size_t students) {
  const auto heights = report_heights(students);
  return static_cast<int>(page_starts(heights, kRoomMm).size());
}

// Gives the index of the block each page begins with, filling pages in order. With room 244,
// heights 30, 214, 80, 8, 100, 100, 100, 40 give 0, 2, 5: 30 + 214 just fits, 80 + 8 + 100 leaves
// no room for another 100, and 100 + 100 + 40 ends the third page.
std::vector<std::size_t> page_starts(std::span<const double> heights, double room) {
  std::vector<std::size_t> starts;
  double used = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // The test of used lets a block taller than the room have a page to itself without an empty
    // page before it. The small allowance is for sums of doubles such as 6.6 times a row count,
    // which may come out a hair above the room they exactly fill.
    if (starts.empty() || (used > 0 && used + heights[i] > room + 1e-9)) {
      starts.push_back(i);
      used = 0;
    }
    used += heights[i];
  }
  return starts;
}

std::string printed_name(std::string_view stored) {
  std::string name = tasks::name_in_capitals(stored);
  // Stored names have underscores where the page shows spaces. The underscore is ASCII, so
  // replacing it cannot damage a UTF-8 character.
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

std::string html(const ClassReport& report) {
  // All blocks are made before the first page is written, because each footer names the total
  // number of pages.
  const std::vector<Block> blocks = report_blocks(report);
  std::vector<double> heights;
  for (const Block& b : blocks) heights.push_back(b.mm);
  const auto starts = page_starts(heights, kRoomMm);
  const std::string heading = school_heading(report, false);
  std::string out = document(report, "sınıf raporu", kA4);
  // A rough guess at the final size that saves reallocations; a wrong one does no harm to the
  // result.
  out.reserve(8192 + report.students.size() * 260);
  for (std::size_t p = 0; p < starts.size(); ++p) {
    out += "<section class=\"page report\">\n" + heading;
    // A page runs up to the block the next page starts with, and the last page to the end of the
    // blocks.
    const std::size_t end = p + 1 < starts.size() ? starts[p + 1] : blocks.size();
    for (std::size_t i = starts[p]; i < end; ++i) out += blocks[i].html;
    out += "<footer>Sayfa " + number(static_cast<long long>(p + 1)) + " / " +
           number(static_cast<long long>(starts.size())) + "</footer>\n</section>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

std::string student_sheets(const ClassReport& report) {
  std::string out = document(report, "öğrenci belgeleri", kA5);
  if (report.students.empty()) {
    // A class without students still gives one page that says so, not an empty document.
    out += "<section class=\"page sheet\">\n" + school_heading(report, true) +
           "<p class=\"empty\">Bu sınıfta kayıtlı öğrenci yok.</p>\n</section>\n";
  } else {
    // The class figures are worked out once and shared by all the sheets, not once for each
    // student.
    const auto summaries = summarize_exams(report.students, kGrades);
    const auto mean =
        report.weights ? mean_of_means(report.students, *report.weights) : std::nullopt;
    for (const ogr& s : report.students) sheet(out, report, s, summaries, mean);
  }
  out += "</body>\n</html>\n";
  return out;
}

std::string date_of(std::time_t when) {
  std::tm local{};
  // localtime_r fills our own struct, where localtime would share one static result among threads.
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

// ok is set once the class file and the weights have both been read; before that, a failure
// returns with its message and no students.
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
  // Cuts a four-character extension, so file must be a full class file name such as TARIH.dat.
  loaded.report.name = tasks::name_in_capitals(file.substr(0, file.size() - 4).c_str());
  loaded.report.date = date;
  // A class without a weights record still loads: the note goes with the result, and the pages
  // leave the weighted means out.
  if (!loaded.report.weights) {
    loaded.messages.push_back(tasks::no_weights_note(loaded.report.name));
  }
  loaded.report.students = students_of(*bytes);
  return loaded;
}

}  // namespace gb::print
