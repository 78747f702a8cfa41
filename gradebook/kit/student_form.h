// The student record form: the first records of a new class are typed into
// it, and the record browser shows the records of a class on it.
#pragma once

#include <array>

#include "gradebook/kit/draw.h"

namespace gb {

// The form's boxes: the three buttons of the choice ("Yeni", "Tamam",
// "Iptal"), the value boxes of Ad, Soyad, 1. Vize, 2. Vize and Final, and
// the number box.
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

// The empty form: body, strip, button column with its three buttons, the
// five rows with their value boxes, the number box and the field names.
void cizkont();

// The three choice labels "Yeni", "Tamam", "Iptal".
void yazmen();

}  // namespace gb
