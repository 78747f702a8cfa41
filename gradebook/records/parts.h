// Drawing pieces the Student screens share: panels and texts given by their
// places, the six values of the current record, and the end of adding and
// deleting.
#pragma once

#include <cstdint>

#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"

namespace gb {

// The field names "Ad" ... "Final" at x, rows 40 apart from y 165, in the
// current colour.
void write_record_labels(int x);

// ad, soyad, ogrno, nnot1, nnot2, nnot3 of ogrenci at x, rows 40 apart from y 165.
void write_record_values(int x, int colour);

// The end of adding and of deleting a record: Space does the deed and
// starts the screen again, Enter does it and ends, Esc ends without it. An
// end closes the class file, repaints the work area and makes the Student
// entry current. Every other key is read and ignored.
struct Deed {
  void (*act)();  // stores the new record, or deletes the chosen one
  Screen again;
};
Next finish_record(const Deed& deed);

}  // namespace gb
