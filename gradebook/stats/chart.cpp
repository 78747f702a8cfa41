#include "gradebook/stats/chart.h"

#include <algorithm>
#include <array>
#include <string>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/contrast.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/stats/report.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {

const ChartExam kChartExams[3] = {
    {1, &ogr::nnot1},  // viz1ist
    {2, &ogr::nnot2},  // viz2ist
    {3, &ogr::nnot3},  // viz3ist
};

namespace {

// Black over the work area and both strips; the last panel reaches past the
// right edge and is clipped there.
constexpr std::array<Panel, 3> kBackground = {{
    {kLeftStrip, kBlack, 0},
    {kRightStrip, kBlack, 0},
    {{0, 45, 650, 450}, kBlack, 0},
}};
constexpr Panel kNoData = {{100, 100, 600, 150}, kRed, 1};
constexpr Panel kQuestion = {{100, 100, 550, 200}, kDarkGrey, 0};

// The chart's origin: grade 0 on the horizontal axis.
constexpr int kOriginX = 10, kAxisY = 420;
constexpr int kPixelsPerGrade = 6;
constexpr int kTallest = 360;  // a bar for the whole class

void number(int colour, int x, int y, int value) {
  bgi::setcolor(colour);
  write_number(x, y, value);
}

void line(int colour, int x1, int y1, int x2, int y2) {
  bgi::setcolor(colour);
  bgi::line(x1, y1, x2, y2);
}

// No class, a class file that cannot be opened or an empty class.
Next no_data() {
  sil();
  panel(kNoData);
  write(120, 125, kYellow, "Herhangi Bir Aktif Dosya Yok Yada Dosyada Kayit Yok");
  any_key();
  ls.close();
  sil();
  return back_to_menu(BarEntry::kGeneral);
}

void axes() {
  // Blue on black is 1.6:1; high contrast draws the axes white.
  const int axis = stand_out(kBlue, kBlack);
  line(axis, kOriginX, 50, kOriginX, 439);
  line(axis, 0, kAxisY, 628, kAxisY);
  write(8, 50, kYellow, "\x1E");
  write(630, 420, kYellow, "\x10");
  for (int k = 0; k < 10; ++k) {
    number(kYellow, 70 + 60 * k, 430, 10 * k + 10);
    number(kWhite, 40 + 60 * k, 435, 10 * k + 5);
  }
}

// The bar of grade g for n students, and n beside the vertical axis at its
// top. n is at most ks, so the bar is at most 360 pixels high.
void bar(int g, int n, int miktar) {
  const int x = kOriginX + kPixelsPerGrade * g;
  const int top = kAxisY - miktar * n;
  bgi::setfillstyle(bgi::SOLID_FILL, kYellow);
  bgi::setcolor(kYellow);
  bgi::bar3d(x, top, x + kPixelsPerGrade, kAxisY, 3, 1);
  number(kRed, 1, top - 2, n);
}

// The exams as a listener hears them named.
constexpr std::array<const char*, 3> kExamNames = {"1. Vize", "2. Vize", "Final"};

// The band of ten grades with the most students ("70–79"; 100 with the
// nineties) and its count; the lowest band of them on a tie.
std::string busiest_band(const GradeCounts& counts) {
  std::array<std::int32_t, 10> bands{};
  for (int g = 0; g <= kTopGrade; ++g)
    bands[static_cast<std::size_t>(std::min(g / 10, 9))] += counts[static_cast<std::size_t>(g)];
  const auto most = std::max_element(bands.begin(), bands.end());
  const int low = 10 * int(most - bands.begin());
  return std::to_string(low) + "–" + std::to_string(low == 90 ? 100 : low + 9) + " arası, " +
         std::to_string(*most) + " öğrenci";
}

// What the chart shows, for a listener: its exam, each grade that has
// students and their count in grade order ("73: 12 öğrenci"), then one
// line of summary. The axis numbers are read only on request.
void describe(const ChartExam& exam, const GradeCounts& counts) {
  if (!speech::enabled()) return;
  std::string words, lowest, highest;
  for (int g = 0; g <= kTopGrade; ++g) {
    const std::int32_t n = counts[static_cast<std::size_t>(g)];
    if (n == 0) continue;
    if (!words.empty()) words += ", ";
    words += std::to_string(g) + ": " + std::to_string(n) + " öğrenci";
    if (lowest.empty()) lowest = std::to_string(g);
    highest = std::to_string(g);
  }
  const std::string name = kExamNames[static_cast<std::size_t>(exam.exam - 1)];
  speech::mute({0, 45, 639, 450});
  speech::describe(name + " grafiği: " + words + ". En çok " + busiest_band(counts) +
                   "; en düşük not " + lowest + ", en yüksek " + highest);
}

// The menu sets the exam (tut) to 1-3; anything else shows the first midterm.
const ChartExam& exam_for(std::int16_t t) {
  for (const ChartExam& e : kChartExams)
    if (e.exam == t) return e;
  return kChartExams[0];
}

Next question() {
  speech::table_end();  // the chart's numbers are news again
  panel(kQuestion);
  write(120, 150, kYellow, "Ayrintili Bir Rapor Istiyor musunuz ?[e/h]");
  for (;;) {
    const int tus = dos::toupper(dos::getch());
    if (tus == 'E') {
      ls.close();
      return {ayrinti1};
    }
    if (tus == 'H' || tus == dos::kEsc) {
      ls.close();
      restore_frame();
      return back_to_menu(BarEntry::kGeneral);
    }
  }
}

}  // namespace

void acikla() {
  sil();
  // Drawn on the work area's dark grey; in high contrast the blue axes and
  // the black circles and pointers are white, the green line light green.
  const auto on_face = [](int colour) { return stand_out(colour, kDarkGrey); };
  line(on_face(kBlue), 100, 100, 100, 300);
  line(on_face(kBlue), 80, 280, 280, 280);
  line(on_face(2), 100, 200, 270, 200);
  line(kYellow, 180, 280, 180, 200);
  bgi::setcolor(on_face(kBlack));
  bgi::circle(85, 205, 10);
  bgi::circle(180, 295, 10);
  line(on_face(kBlack), 92, 200, 250, 160);
  line(on_face(kBlack), 187, 290, 250, 320);
  write(96, 99, kBlue, "\x1E");
  write(277, 277, kBlue, "\x10");
  write(255, 160, kYellow, "Belirtilen Notu Alan Ogrenci Sayisi");
  write(255, 320, kYellow, "Alinan Not");
  write(120, 100, kYellow, "Ogrenci Sayisi");
  write(80, 200, kYellow, "i");
  write(175, 290, kYellow, "j");
  write(290, 280, kYellow, "Not");
  any_key();
}

Next cizist() {
  ls = dos::fopen(dnr, "r");
  ks = count16(ls, kOgrSize);
  if (!ls || ks <= 0) return no_data();  // ks < 0: its length cannot be read
  panels(kBackground);
  axes();
  return chart_of(exam_for(menu.exam));
}

Next chart_of(const ChartExam& exam) {
  const int miktar = kTallest / ks;
  const GradeCounts counts = count_grades(ls, ks, exam.grade);
  for (int kl = 0; kl <= kTopGrade; ++kl) {
    const std::int32_t sr = counts[static_cast<std::size_t>(kl)];
    if (sr != 0) bar(kl, static_cast<int>(sr), miktar);
  }
  describe(exam, counts);
  any_key();
  return question();
}

}  // namespace gb
