// A new class, last stage: the class file created empty, and its first
// students entered at once on the record form with its Yeni/Tamam/Iptal
// choice. The empty form is also the frame of the record browser.
#pragma once

#include <array>

#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"

namespace gb {

// Creates the class file yed (deleting an old one) and asks whether its
// first records are entered now.
Next ilkkay();

// Draws the form and reads the first record; then the choice loop.
Next kaydet();

// The choice loop: Yeni stores the record and reads the next, Tamam stores
// it and ends, Iptal (or Esc) ends without it.
Next kaykont();

// The record form's boxes, which the browser clears too: the three buttons
// of the choice ("Yeni", "Tamam", "Iptal"), the value boxes of Ad, Soyad,
// 1. Vize, 2. Vize and Final, and the number box.
inline constexpr std::array<Rect, 3> kChoiceButtons = {{
    {470, 150, 530, 180},
    {470, 210, 530, 240},
    {470, 270, 530, 300},
}};
inline constexpr std::array<Rect, 5> kValueBoxes = {{
    {140, 100, 300, 140},
    {140, 160, 300, 200},
    {140, 220, 200, 260},
    {140, 280, 200, 320},
    {140, 340, 200, 380},
}};
inline constexpr Rect kNumberBox = {460, 340, 540, 380};

// The empty record form: body, strip, button column with its three buttons,
// the five rows with their value boxes, the number box and the field names.
void cizkont();

// The three choice labels "Yeni", "Tamam", "Iptal".
void yazmen();

}  // namespace gb
