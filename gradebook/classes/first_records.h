// The first students of a new class, entered at once on the record form
// with its Yeni/Tamam/Iptal choice. The empty form is also the frame of the
// record browser.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

// The empty record form: body, strip, button column with its three buttons,
// the five rows with their value boxes, the number box and the field names.
void cizkont();

// The three choice labels "Yeni", "Tamam", "Iptal".
void yazmen();

}  // namespace gb
