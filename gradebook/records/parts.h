// Drawing pieces the Student screens share: panels and texts given by their
// places and the six values of the current record.
#pragma once

#include <cstdint>

#include "gradebook/kit/draw.h"

namespace gb {

// The field names "Ad" ... "Final" at x, rows 40 apart from y 165, in the
// current colour.
void write_record_labels(int x);

// ad, soyad, ogrno, nnot1, nnot2, nnot3 of ogrenci at x, rows 40 apart from y 165.
void write_record_values(int x, int colour);

}  // namespace gb
