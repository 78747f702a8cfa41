// The full class list: the active class as a table of eleven rows with the
// exam weights and the number of students under it. A class of up to eleven
// students is shown whole; a longer one through a window of eleven rows that
// Down and Up move by one.
#pragma once

#include <cstdint>

#include "gradebook/kit/flow.h"
#include "gradebook/listing/entries.h"

namespace gb {

extern std::int16_t up;  // 1-based number of the record in the window's first row
extern std::int16_t uy;  // row slot being drawn, 0 to 10 from the top

int yeniden();       // the empty table
ListEnd dosyayuz();  // the weights, then the list; back to the Listing menu when the class has none
Next listele();      // the count, then the short or the long list
Next azg();          // the short list: every row at once, one key
int sayfala();       // the long list's window of eleven rows from record up
Next tusal();        // the long list's key loop
int taksil();        // the rows and column separators drawn blank again

}  // namespace gb
