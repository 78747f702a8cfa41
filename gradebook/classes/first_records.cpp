#include "gradebook/classes/first_records.h"

#include <array>
#include <cstdint>

#include "gradebook/kit/panel.h"
#include "platform/graphics.h"

namespace gb {
namespace {

struct Rect {
  std::int16_t x1, y1, x2, y2;
};

struct Label {
  std::int16_t x, y;
  const char* text;
};

constexpr std::array<Rect, 3> kChoiceButtons = {{
    {470, 150, 530, 180},
    {470, 210, 530, 240},
    {470, 270, 530, 300},
}};

constexpr std::array<Rect, 5> kValueBoxes = {{
    {140, 100, 300, 140},
    {140, 160, 300, 200},
    {140, 220, 200, 260},
    {140, 280, 200, 320},
    {140, 340, 200, 380},
}};

constexpr std::array<Label, 5> kFieldNames = {{
    {70, 115, "Ad"},
    {70, 175, "Soyad"},
    {70, 235, "1. Vize"},
    {70, 295, "2. Vize"},
    {70, 355, "Final"},
}};

constexpr std::array<Label, 3> kChoiceLabels = {{
    {480, 165, "Yeni"},
    {480, 225, "Tamam"},
    {480, 275, "Iptal"},
}};

void panel(const Rect& r, std::int16_t renk, std::int16_t tip) {
  buton(r.x1, r.y1, r.x2, r.y2, renk, "", tip);
}

void write(const Label& l) { bgi::outtextxy(l.x, l.y, l.text); }

}  // namespace

void cizkont() {
  panel({50, 70, 450, 400}, 8, 0);
  panel({425, 70, 450, 400}, 4, 1);
  panel({450, 70, 550, 400}, 8, 0);
  for (const Rect& b : kChoiceButtons) panel(b, 4, 1);
  for (std::int16_t i = 0; i < 5; ++i) {
    const auto dy = static_cast<std::int16_t>(60 * i);
    panel({60, static_cast<std::int16_t>(90 + dy), 420, static_cast<std::int16_t>(140 + dy)}, 8, 0);
  }
  for (const Rect& b : kValueBoxes) panel(b, 0, 0);
  panel({460, 340, 540, 380}, 0, 0);
  bgi::setcolor(15);
  for (const Label& l : kFieldNames) write(l);
}

void yazmen() {
  bgi::setcolor(14);
  for (const Label& l : kChoiceLabels) write(l);
}

}  // namespace gb
