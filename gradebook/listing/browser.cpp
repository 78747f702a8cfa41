#include "gradebook/listing/browser.h"

#include <array>
#include <cstdio>
#include <optional>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/panel.h"
#include "gradebook/kit/student_form.h"
#include "gradebook/listing/listing.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {

std::int16_t kays = 0;
std::int16_t kayyer = 0;
std::int16_t he = 120, ge = 190;

namespace {

// The button bar: every button 70 wide from y 415 to 445, labels at y 430.
constexpr std::int16_t kButtonWidth = 70;
constexpr std::int16_t kButtonTop = 415, kButtonBottom = 445, kLabelY = 430;
constexpr Panel kBarFrame = {{100, 410, 530, 450}, kRed, 0};

struct Button {
  std::int16_t he;
  std::int16_t label_x;
  const char* label;
};

constexpr int kButtons = 5;
constexpr int kCikis = 4;
constexpr std::array<Button, kButtons> kBar = {{
    {120, 125, "\x11\x11 ILK"},
    {200, 205, "\x11 GERI"},
    {280, 285, "ILERI \x10"},
    {360, 370, "SON \x10\x10"},
    {440, 450, "CIKIS"},
}};

// Where each button takes the record on show: a jump to an end or a step,
// towards the first record or towards the last. Reaching that end, or
// trying to pass it, shows the end's warning.
struct Move {
  bool forward;
  bool jump;
};
constexpr std::array<Move, kCikis> kMoves = {{
    {false, true},   // ILK
    {false, false},  // GERI
    {true, false},   // ILERI
    {true, true},    // SON
}};

constexpr std::array<Text, 4> kCaptions = {{
    {455, 135, "Kayit Adedi"},
    {465, 195, "Kayit No"},
    {475, 255, "Uyari"},
    {475, 320, "No"},
}};

int index_of(std::int16_t left) {
  for (int i = 0; i < kButtons; ++i)
    if (kBar[i].he == left) return i;
  return 0;
}

void button(int i, bool lit) {
  const std::int16_t left = kBar[i].he;
  buton(left, kButtonTop, static_cast<std::int16_t>(left + kButtonWidth), kButtonBottom,
        lit ? kBlue : kRed, "", lit ? 0 : 1);
}

void captions() {
  bgi::setcolor(kYellow);
  for (const Text& l : kCaptions) write(l);
}

// The warning (when there is one), the record number and the count, in colour 14.
void position(const char* warning) {
  bgi::setcolor(kYellow);
  if (warning != nullptr) bgi::outtextxy(490, 285, warning);
  write_number(475, 225, kayyer + 1);
  write_number(475, 165, kays);
}

// The new highlight, then the old one plain, then the labels.
void highlight(int from, int to) {
  he = kBar[to].he;
  ge = static_cast<std::int16_t>(he + kButtonWidth);
  button(to, true);
  button(from, false);
  yazhar();
  speech::choice(kBar[to].label, to + 1, kButtons);
}

// Buttons 1 to 4: the new record on a blank form.
void go(const Move& move) {
  const int last = kays - 1;
  int to = move.jump ? (move.forward ? last : 0) : kayyer + (move.forward ? 1 : -1);
  const char* warning = nullptr;
  if (!move.forward && to <= 0) {
    to = 0;
    warning = "ILK";
  } else if (move.forward && to >= last) {
    to = last;
    warning = "SON";
  }
  kayyer = static_cast<std::int16_t>(to);
  if (warning != nullptr) speech::result(move.forward ? "son kayıt" : "ilk kayıt");
  sil3();
  position(warning);
  ekr();
}

// The bar's keys: Right and Left move the highlight, wrapping; Enter
// presses the highlighted button; Esc leaves as "CIKIS" does.
std::optional<Next> step_by(int by) {
  const int i = index_of(he);
  highlight(i, (i + by + kButtons) % kButtons);
  return std::nullopt;
}

std::optional<Next> press(int) {
  const int i = index_of(he);
  if (i == kCikis) return listing::leave();
  go(kMoves[i]);
  return std::nullopt;
}

std::optional<Next> leave(int) { return listing::leave(); }

constexpr std::array<KeyAction, 4> kBarKeys = {{
    {dos::kEsc, leave},
    {dos::kEnter, press},
    {dos::kRight, step_by, 1},
    {dos::kLeft, step_by, -1},
}};

}  // namespace

Next goster() {
  sil();
  kays = records_in_class();
  if (kays == 0) return listing::no_records(true);
  cizkont();
  panel(kBarFrame);
  for (int i = 0; i < kButtons; ++i) button(i, i == 0);
  yazhar();
  speech::choice(kBar[0].label, 1, kButtons);
  // The record on show is a row of the class: its fields by their names.
  speech::table_begin("Tek Tek Listeleme", {"Ad", "Soyad", "1. Vize", "2. Vize", "Final", "No"},
                      kays, {50, 70, 450, 400});
  speech::mute({450, 70, 550, 400});  // the count and the number: the row's place says them
  kayyer = 0;
  ekr();
  position("ILK");
  captions();
  he = kBar[0].he;
  ge = static_cast<std::int16_t>(he + kButtonWidth);
  return {kontnav};
}

Next kontnav() { return key_loop(kBarKeys); }

int ekr() {
  read_record(ls, kayyer);
  bgi::setcolor(kYellow);
  bgi::outtextxy(150, 120, ogrenci.ad);
  bgi::outtextxy(150, 180, ogrenci.soyad);
  write_number(150, 240, ogrenci.nnot1);
  write_number(150, 300, ogrenci.nnot2);
  write_number(150, 360, ogrenci.nnot3);
  bgi::outtextxy(470, 360, ogrenci.ogrno);
  speech::table_row(
      kayyer, {ogrenci.ad, ogrenci.soyad, number_text(ogrenci.nnot1), number_text(ogrenci.nnot2),
               number_text(ogrenci.nnot3), ogrenci.ogrno});
  return 0;
}

int yazhar() {
  bgi::setcolor(kYellow);
  for (const Button& b : kBar) bgi::outtextxy(b.label_x, kLabelY, b.label);
  return 0;
}

int sil3() {
  for (const Rect& r : kValueBoxes) panel(r, kBlack, 0);
  for (const Rect& r : kChoiceButtons) panel(r, kRed, 1);
  panel(kNumberBox, kBlack, 0);
  captions();
  return 0;
}

}  // namespace gb
