// Drawing pieces the Student screens share: panels and texts given by their
// places, the six values of the current record, and the end of adding and
// deleting.
#pragma once

#include <array>
#include <cstdint>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/flow.h"

namespace gb {

// The record's column on the add, delete and edit screens: its frame and
// the title strip above it, the title at (130, 80).
inline constexpr std::array<Panel, 3> kRecordFrame = {{
    {{40, 100, 300, 400}, kDarkGrey, 1},
    {{100, 65, 200, 95}, kDarkGrey, 1},
    {{110, 70, 190, 90}, kRed, 0},
}};

// The key bar under the delete and edit screens.
inline constexpr Panel kKeyBar = {{40, 405, 570, 440}, kRed, 0};

// Six rows 40 apart from y 150, each a red label panel 70 wide from x and
// a black value panel from x + 80: 140 wide for the names and the number,
// 70 for the grades.
void draw_record_rows(std::int16_t x);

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
