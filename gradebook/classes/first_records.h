// A new class, last stage: the class file created empty, and its first
// students entered at once on the record form with its Yeni/Tamam/Iptal
// choice (the form itself is the kit's, gradebook/kit/student_form.h).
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

}  // namespace gb
