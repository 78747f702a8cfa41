#include "gradebook/classes/weights.h"

#include <array>
#include <cstring>

#include "gradebook/classes/first_records.h"
#include "gradebook/classes/new_class.h"
#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/field.h"
#include "gradebook/kit/panel.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/files/dosfs.h"
#include "platform/frame/speech.h"

namespace gb {

namespace {

std::int16_t v1 = 0, v2 = 0, v3 = 0;         // the weights as entered, in percent
char sv1[4] = "", sv2[4] = "", sv3[4] = "";  // what was typed for them

constexpr std::int16_t kRow = 18;

// The three weights are read alike; they differ in place and box.
struct Weight {
  std::int16_t column, last;  // the field's columns on row 18
  Rect box;                   // cleared when the value is refused
  char* text;
  std::int16_t* value;
  bool required;     // an empty entry is read again
  const char* name;  // the prompt over the field
};

const std::array<Weight, 3> kWeights = {{
    {21, 23, {150, 250, 200, 290}, sv1, &v1, true, "1.Vize"},   // vy1: first midterm
    {33, 35, {250, 250, 300, 290}, sv2, &v2, false, "2.Vize"},  // vy2: second midterm
    {46, 48, {350, 250, 400, 290}, sv3, &v3, false, "Final"},   // vy3: final
}};

// The red box with its grey strip.
constexpr std::array<Panel, 2> kFrame = {{
    {{100, 150, 450, 300}, kRed, 1},
    {{100, 150, 120, 300}, kDarkGrey, 1},
}};

void screen() {
  panels(kFrame);
  for (const Weight& w : kWeights) panel(w.box, kBlack, 0);
  write(130, 170, kWhite, "S\x8Dnav Yuzdeliklerini Giriniz");
  write(150, 230, kWhite, "1.Vize");
  write(250, 230, kWhite, "2.Vize");
  write(355, 230, kWhite, "Final");
}

// vy1, vy2, vy3: one weight, read until it is 0 to 100 (and, for the
// first, not empty).
void read_weight(const Weight& w) {
  for (;;) {
    mark(w.column, kRow);
    speech::label_next_field(w.name, "0–100", int(&w - kWeights.data()) + 1, int(kWeights.size()));
    saykont(w.text, w.column, kRow, w.column, w.last);
    if (w.required && w.text[0] == '\0') continue;
    *w.value = dos::atoi(w.text);
    if (*w.value <= 100) return;
    write(150, 400, kYellow, "100 den Buyuk Sayi Girilemez");
    panel(w.box, kBlack, 0);
  }
}

// onem from the weights and the class file name yed + ".dat"; dosis holds
// 12 bytes and no terminator when the name fills it.
void fill_onem() {
  onem.yuz1 = v1;
  onem.yuz2 = v2;
  onem.yuz3 = v3;
  std::strcat(yed, ".dat");
  std::memset(onem.dosis, 0, sizeof onem.dosis);
  std::memcpy(onem.dosis, yed, strnlen(yed, sizeof onem.dosis));
}

}  // namespace

Next devam() {
  screen();
  for (;;) {
    for (const Weight& w : kWeights) read_weight(w);
    if (v1 + v2 + v3 == 100) break;
    write(100, 420, kYellow, "3 Notun Y\x81zdelik Dilimleri Toplami 100 Olmali");
    for (const Weight& w : kWeights) panel(w.box, kBlack, 0);
  }
  dos::chdir(kDataDir);
  fill_onem();
  // A record that cannot be written is reported, not lost without a word;
  // the weights file then holds what it held before, the old class's record
  // too. One that replaces the old class's record replaces it in the same
  // write.
  if (!(varsasil() ? replace_weights(yed) : append_weights())) show_write_failure();
  speech::result("kaydedildi");
  sil();
  return {ilkkay};
}

}  // namespace gb
