#include "gradebook/stats/chart.h"

#include <string>

#include "gradebook/kit/draw.h"
#include "gradebook/kit/panel.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/shell/menus.h"
#include "gradebook/shell/operations.h"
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

// The main menu loop with "Genel Bilgi" current, so that Enter reopens it.
Next to_main_menu() {
  r = 335;
  p = 465;
  return {kontrol};
}

// No class, a class file that cannot be opened or an empty class.
Next no_data() {
  sil();
  buton(100, 100, 600, 150, 4, "", 1);
  write(120, 125, 14, "Herhangi Bir Aktif Dosya Yok Yada Dosyada Kayit Yok");
  dos::getch();
  ls.close();
  sil();
  return to_main_menu();
}

// Black over the work area and both strips; the last panel reaches past the
// right edge and is clipped there.
void background() {
  buton(0, 42, 15, 453, 0, "", 0);
  buton(624, 42, 639, 453, 0, "", 0);
  buton(0, 45, 650, 450, 0, "", 0);
}

void axes() {
  line(1, kOriginX, 50, kOriginX, 439);
  line(1, 0, kAxisY, 628, kAxisY);
  write(8, 50, 14, "\x1E");
  write(630, 420, 14, "\x10");
  for (int k = 0; k < 10; ++k) {
    number(14, 70 + 60 * k, 430, 10 * k + 10);
    number(15, 40 + 60 * k, 435, 10 * k + 5);
  }
}

// The bar of grade g for n students, and n beside the vertical axis at its
// top. n is at most ks, so the bar is at most 360 pixels high.
void bar(int g, int n, int miktar) {
  const int x = kOriginX + kPixelsPerGrade * g;
  const int top = kAxisY - miktar * n;
  bgi::setfillstyle(bgi::SOLID_FILL, 14);
  bgi::setcolor(14);
  bgi::bar3d(x, top, x + kPixelsPerGrade, kAxisY, 3, 1);
  number(4, 1, top - 2, n);
}

// What the bars show, for a listener: each grade that has students and
// their count, in grade order ("73: 12 öğrenci").
void describe(const GradeCounts& counts) {
  if (!speech::enabled()) return;
  std::string words;
  for (int g = 0; g <= kTopGrade; ++g) {
    const std::int32_t n = counts[static_cast<std::size_t>(g)];
    if (n == 0) continue;
    if (!words.empty()) words += ", ";
    words += std::to_string(g) + ": " + std::to_string(n) + " öğrenci";
  }
  speech::describe(words);
}

// The menu sets tut to 1-3; anything else shows the first midterm.
const ChartExam& exam_for(std::int16_t t) {
  for (const ChartExam& e : kChartExams)
    if (e.tut == t) return e;
  return kChartExams[0];
}

Next question() {
  buton(100, 100, 550, 200, 8, "", 0);
  write(120, 150, 14, "Ayrintili Bir Rapor Istiyor musunuz ?[e/h]");
  for (;;) {
    const int tus = dos::toupper(dos::getch());
    if (tus == 'E') {
      ls.close();
      return {ayrinti1};
    }
    if (tus == 'H' || tus == dos::kEsc) {
      ls.close();
      restore_frame();
      return to_main_menu();
    }
  }
}

}  // namespace

void acikla() {
  sil();
  line(1, 100, 100, 100, 300);
  line(1, 80, 280, 280, 280);
  line(2, 100, 200, 270, 200);
  line(14, 180, 280, 180, 200);
  bgi::setcolor(0);
  bgi::circle(85, 205, 10);
  bgi::circle(180, 295, 10);
  line(0, 92, 200, 250, 160);
  line(0, 187, 290, 250, 320);
  write(96, 99, 1, "\x1E");
  write(277, 277, 1, "\x10");
  write(255, 160, 14, "Belirtilen Notu Alan Ogrenci Sayisi");
  write(255, 320, 14, "Alinan Not");
  write(120, 100, 14, "Ogrenci Sayisi");
  write(80, 200, 14, "i");
  write(175, 290, 14, "j");
  write(290, 280, 14, "Not");
  dos::getch();
}

Next cizist() {
  ls = dos::fopen(dnr, "r+");
  ks = count16(ls, kOgrSize);
  if (!ls || ks == 0) return no_data();
  background();
  axes();
  return vizist(exam_for(tut));
}

Next vizist(const ChartExam& exam) {
  const int miktar = kTallest / ks;
  const GradeCounts counts = count_grades(ls, ks, exam.grade);
  for (int kl = 0; kl <= kTopGrade; ++kl) {
    const std::int32_t sr = counts[static_cast<std::size_t>(kl)];
    if (sr != 0) bar(kl, static_cast<int>(sr), miktar);
  }
  describe(counts);
  dos::getch();
  return question();
}

}  // namespace gb
