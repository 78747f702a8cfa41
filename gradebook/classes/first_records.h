// A new class, last stage: the class file created empty, and its first
// students entered at once on the record form with its Yeni/Tamam/Iptal
// choice. The empty form is also the frame of the record browser.
#pragma once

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

// The empty record form: body, strip, button column with its three buttons,
// the five rows with their value boxes, the number box and the field names.
void cizkont();

// The three choice labels "Yeni", "Tamam", "Iptal".
void yazmen();

}  // namespace gb
