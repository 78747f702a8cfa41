/*
 * Paints the blank student form in layers, panels first and texts last, since a later panel covers
 * what lies under it. The button labels are left to yazmen, so a screen can show the three buttons
 * bare, as the record browser does.
 */
#include "gradebook/kit/student_form.h"

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "platform/dos/graphics.h"

namespace gb {
namespace {

// The body, the red strip beside it and the button column.
constexpr std::array<Panel, 3> kBody = {{
    {{50, 70, 450, 400}, kDarkGrey, 0},
    {{425, 70, 450, 400}, kRed, 1},
    {{450, 70, 550, 400}, kDarkGrey, 0},
}};

constexpr std::array<Text, 5> kFieldNames = {{
    {70, 115, "Ad"},
    {70, 175, "Soyad"},
    {70, 235, "1. Vize"},
    {70, 295, "2. Vize"},
    {70, 355, "Final"},
}};

constexpr std::array<Text, 3> kChoiceLabels = {{
    {480, 165, "Yeni"},
    {480, 225, "Tamam"},
    {480, 275, "Iptal"},
}};

}  // namespace

void cizkont() {
  panels(kBody);
  for (const Rect& b : kChoiceButtons) panel(b, kRed, 1);
  // Rows lie 60 pixels apart: i = 4 gives y 330 to 380, around the Final box.
  for (std::int16_t i = 0; i < 5; ++i) {
    const auto down = static_cast<std::int16_t>(60 * i);
    panel({60, static_cast<std::int16_t>(90 + down), 420, static_cast<std::int16_t>(140 + down)},
          kDarkGrey, 0);
  }
  for (const Rect& b : kValueBoxes) panel(b, kBlack, 0);
  panel(kNumberBox, kBlack, 0);
  bgi::setcolor(kWhite);
  for (const Text& l : kFieldNames) write(l);
}

void yazmen() {
  bgi::setcolor(kYellow);
  for (const Text& l : kChoiceLabels) write(l);
}

}  // namespace gb
