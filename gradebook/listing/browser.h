// The record browser: the records of the active class one at a time on the
// record form, with a bar of five buttons (first, previous, next, last,
// leave) under it. It only reads the class file.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"
#include "gradebook/listing/entries.h"

namespace gb {

extern std::int16_t kays;    // records of the class, counted once when the browser starts
extern std::int16_t kayyer;  // 0-based index of the record on show
extern std::int16_t he, ge;  // left and right x of the highlighted button

Next kontnav();  // the key loop
int ekr();       // reads record kayyer into ogrenci and draws its six fields
int yazhar();    // the five button labels
int sil3();      // blanks every value on the form and draws its four captions again

}  // namespace gb
