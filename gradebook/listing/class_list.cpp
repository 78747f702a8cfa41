#include "gradebook/listing/class_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/panel.h"
#include "gradebook/listing/listing.h"
#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {

std::int16_t up = 1;
std::int16_t uy = 0;

namespace {

constexpr int kRows = 11;

constexpr Panel kHeadingRow = {{16, 45, 623, 75}, kDarkGrey, 1};
constexpr Panel kFooter = {{16, 405, 623, 450}, 6, 0};  // brown, under the rows
constexpr Rect kDownButton = {50, 410, 100, 440};
constexpr Rect kUpButton = {120, 410, 170, 440};

constexpr std::array<Rect, 6> kSeparators = {{
    {405, 45, 410, 450},
    {475, 45, 480, 450},
    {535, 45, 540, 450},
    {140, 45, 145, 405},
    {255, 45, 260, 405},
    {70, 45, 75, 405},
}};

constexpr std::array<Text, 7> kHeadings = {{
    {20, 60, "Sira"},
    {85, 60, "Ogr No"},
    {160, 60, "Ad"},
    {270, 60, "Soyad"},
    {420, 60, "1.Vize"},
    {490, 60, "2.Vize"},
    {550, 60, "Final"},
}};

// The weights stand as "%" and the number under each grade column, at y 430.
constexpr std::array<std::int16_t, 3> kWeightX = {430, 500, 560};

// A text with its shadow: colour 0 five pixels right and down, then colour 14.
void shadowed(int x, int y, const char* text) {
  gb::shadowed({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text}, kYellow, 5, 5);
}

void shadowed_number(int x, int y, int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  shadowed(x, y, text);
}

void rows() {
  for (int i = 1; i <= kRows; ++i) {
    const auto top = static_cast<std::int16_t>(45 + 30 * i);
    panel({16, top, 623, static_cast<std::int16_t>(top + 30)}, i % 2 == 1 ? kBlack : kRed, 0);
  }
}

void separators() {
  for (const Rect& r : kSeparators) panel(r, kDarkGrey, 1);
}

void triangles(int colour) {
  bgi::setcolor(colour);
  bgi::outtextxy(70, 425, "\x1F");
  bgi::outtextxy(140, 425, "\x1E");
}

void weights() {
  const std::array<std::int16_t, 3> yuz = {onem.yuz1, onem.yuz2, onem.yuz3};
  for (std::size_t i = 0; i < yuz.size(); ++i) {
    shadowed(kWeightX[i], 430, "%");
    shadowed_number(kWeightX[i] + 10, 430, yuz[i]);
  }
}

void present() {
  shadowed(340, 415, "Mevcut");
  shadowed_number(350, 435, ks);
}

// A row's cells as the list shows them.
std::vector<std::string> cells_of(int index, const ogr& o) {
  return {
      number_text(index + 1), o.ogrno, o.ad, o.soyad, number_text(o.nnot1), number_text(o.nnot2),
      number_text(o.nnot3)};
}

// Any row of the class for the listener's review, read without touching
// the record the screen works with; none when it cannot be read.
std::vector<std::string> any_row(int index) {
  std::array<std::uint8_t, kOgrSize> bytes;
  if (!read_record_bytes(ls, index, bytes)) return {};
  return cells_of(index, decode_ogr(bytes.data()));
}

// Record lo into ogrenci and onto row slot uy.
void row() {
  read_record(ls, lo);
  speech::table_row(lo, cells_of(lo, ogrenci));
  const int y = 90 + 30 * uy;
  bgi::setcolor(kYellow);
  write_number(30, y, lo + 1);
  bgi::outtextxy(80, y, ogrenci.ogrno);
  bgi::outtextxy(150, y, ogrenci.ad);
  bgi::outtextxy(270, y, ogrenci.soyad);
  write_number(420, y, ogrenci.nnot1);
  write_number(490, y, ogrenci.nnot2);
  write_number(550, y, ogrenci.nnot3);
}

// For a listener the rows are a table: said one at a time with the
// headings, walked by the review keys.
void speak_as_table() {
  std::vector<std::string> columns;
  for (const Text& h : kHeadings) columns.emplace_back(h.text);
  speech::table_begin("Tüm Liste", std::move(columns), ks, {16, 45, 623, 404}, any_row);
}

// An arrow key: its button highlighted and the other plain, yellow
// triangles, then the window moved by `by` within its bounds and redrawn.
void scroll(int by) {
  panel(kDownButton, by > 0 ? kBlue : kDarkGrey, 1);
  panel(kUpButton, by < 0 ? kBlue : kDarkGrey, 1);
  triangles(kYellow);
  taksil();
  const std::int16_t before = up;
  up = static_cast<std::int16_t>(std::clamp(up + by, 1, std::max(ks - 10, 1)));
  if (up == before) speech::result(by > 0 ? "listenin sonu" : "listenin başı");
  sayfala();
}

// The long list's keys: Down and Up move the window, Esc ends the list.
std::optional<Next> scroll_by(int by) {
  scroll(by);
  return std::nullopt;
}

std::optional<Next> leave(int) { return listing::leave(); }

constexpr std::array<KeyAction, 3> kScrollKeys = {{
    {dos::kDown, scroll_by, 1},
    {dos::kUp, scroll_by, -1},
    {dos::kEsc, leave},
}};

}  // namespace

ListEnd cizbas() {
  yeniden();
  return dosyayuz();
}

int yeniden() {
  panel(kHeadingRow);
  rows();
  panel(kFooter);
  panel(kDownButton, kDarkGrey, 1);
  panel(kUpButton, kDarkGrey, 1);
  separators();
  triangles(kWhite);
  bgi::setcolor(kWhite);
  for (const Text& l : kHeadings) write(l);
  return 0;
}

// A weights file that cannot be opened at all is taken as one without the
// class: the list then ends as for a class without weights.
ListEnd dosyayuz() {
  if (find_weights(dfr) < 0) {
    ls.close();
    return {true, {}};
  }
  weights();
  return {false, listele()};
}

Next listele() {
  ks = records_in_class();
  if (ks == 0) return listing::no_records(false);
  present();
  speak_as_table();
  uy = 0;
  up = 1;
  if (ks <= kRows) return azg();
  sayfala();
  return {tusal};
}

Next azg() {
  panel(kDownButton, kBlack, 1);
  panel(kUpButton, kBlack, 1);
  for (lo = 0; lo < ks; ++lo) {
    uy = lo;
    row();
  }
  shadowed(180, 420, "Listeleme Bitti");
  present();
  any_key();
  return listing::leave();
}

int sayfala() {
  for (uy = 0; uy < kRows; ++uy) {
    lo = static_cast<std::int16_t>(up - 1 + uy);
    row();
  }
  return 0;
}

Next tusal() { return key_loop(kScrollKeys); }

int taksil() {
  rows();
  separators();
  return 0;
}

}  // namespace gb
