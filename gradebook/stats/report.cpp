#include "gradebook/stats/report.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {

const ReportColumn kReportColumns[3] = {
    {&ogr::nnot1, 140, 215, 30, 150},   // ayrinti1, "1.Vize"
    {&ogr::nnot2, 345, 420, 235, 355},  // ayrinti2, "2.Vize"
    {&ogr::nnot3, 550, 615, 440, 555},  // ayrinti3, "Final"
};

namespace {

struct Heading {
  std::int16_t x1, x2, text_x;
  const char* text;
};
constexpr Heading kHeadings[3] = {
    {20, 220, 50, "1.Vize"},
    {225, 425, 255, "2.Vize"},
    {430, 620, 460, "Final"},
};

// The value panels' y, top to bottom: highest, its count, lowest, its
// count, mean.
struct Row {
  std::int16_t y1, y2;
};
constexpr Row kRows[5] = {{135, 165}, {165, 195}, {210, 240}, {240, 270}, {290, 320}};

struct Caption {
  std::int16_t y;
  const char* text;
};
constexpr Caption kCaptions[3] = {
    {150, "En Yuksek Not"},
    {225, "En Dusuk  Not"},
    {305, "Art. Ort"},
};

void value(const ReportColumn& column, int y, const char* format, int n) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, format, n);
  bgi::outtextxy(column.value_x, y, buffer);
}

// The figures of the three exams in one pass, or nothing when the class
// file cannot be opened or holds no record (a class removed or emptied since
// the chart): the columns then show their panels without values.
bool figures(std::array<ExamSummary, 3>& out) {
  ls = dos::fopen(dnr, "r");
  ks = count16(ls, kOgrSize);
  const bool any = ls && ks > 0;
  if (any) {
    std::array<GradeField, 3> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = kReportColumns[i].grade;
    out = summarize_exams(ls, ks, fields);
  }
  ls.close();
  return any;
}

constexpr Panel kPrompt = {{200, 405, 450, 435}, kBlue, 0};

// The chart's black screen undone: the work area grey again (its panel
// reaching past the right edge), the strips red.
constexpr std::array<Panel, 3> kFrame = {{
    {{0, 45, 650, 450}, kDarkGrey, 0},
    {kLeftStrip, kRed, 0},
    {kRightStrip, kRed, 0},
}};

// The report for a listener: a table of its five rows, the three exams as
// columns.
void speak_as_table(const std::array<ExamSummary, 3>& s) {
  speech::table_begin("Ayrıntılı Rapor", {"", "1.Vize", "2.Vize", "Final"}, 5, {20, 60, 620, 400});
  auto row = [&](int index, const char* name, auto value) {
    std::vector<std::string> cells{name};
    for (const ExamSummary& e : s) cells.push_back(value(e));
    speech::table_row(index, cells);
  };
  auto people = [](int n) { return number_text(n) + " Kisi"; };
  row(0, "En Yuksek Not", [](const ExamSummary& e) { return number_text(e.highest); });
  row(1, "", [&](const ExamSummary& e) { return people(e.highest_count); });
  row(2, "En Dusuk Not", [](const ExamSummary& e) { return number_text(e.lowest); });
  row(3, "", [&](const ExamSummary& e) { return people(e.lowest_count); });
  row(4, "Art. Ort", [](const ExamSummary& e) { return number_text(e.mean); });
}

void closing_prompt() {
  panel(kPrompt);
  bgi::setcolor(kYellow);
  bgi::outtextxy(210, 420, "Devam Icin Bir Tusa Basiniz");
}

}  // namespace

int sunudayaz() {
  for (const Heading& h : kHeadings) buton(h.x1, 100, h.x2, 400, kDarkGrey, "", 0);
  for (const Heading& h : kHeadings) buton(h.x1, 60, h.x2, 90, kRed, "", 0);
  bgi::setcolor(kWhite);
  for (const Heading& h : kHeadings) bgi::outtextxy(h.text_x, 75, h.text);
  return 0;
}

int report_column(const ReportColumn& column, const ExamSummary* f) {
  for (const Row& row : kRows)
    buton(column.panel_x1, row.y1, column.panel_x2, row.y2, kBlack, "", 0);
  bgi::setcolor(kWhite);
  for (const Caption& c : kCaptions) bgi::outtextxy(column.caption_x, c.y, c.text);
  if (f == nullptr) return 0;
  bgi::setcolor(kYellow);
  value(column, 150, "%d", f->highest);
  value(column, 180, "%d Kisi", f->highest_count);
  value(column, 225, "%d", f->lowest);
  value(column, 255, "%d Kisi", f->lowest_count);
  value(column, 305, "%d", f->mean);
  return 0;
}

void restore_frame() {
  panels(kFrame);
  sil();
}

Next ayrinti1() {
  restore_frame();
  sunudayaz();
  std::array<ExamSummary, 3> summaries;
  const bool any = figures(summaries);
  for (std::size_t i = 0; i < 3; ++i)
    report_column(kReportColumns[i], any ? &summaries[i] : nullptr);
  if (any) speak_as_table(summaries);
  closing_prompt();
  any_key();
  sil();
  return back_to_menu(BarEntry::kGeneral);
}

}  // namespace gb
