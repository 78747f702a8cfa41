// Drawing pieces the Student screens share: panels and texts given by their
// places, the six values of the current record, and the ends every screen
// of the Student menu shares.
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

// The Student entry current, the work area left as it is, the main menu loop.
Next to_student_menu();

}  // namespace gb
