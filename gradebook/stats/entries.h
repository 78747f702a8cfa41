// The General information menu's screens, as the menu starts them.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

// The explanation of the chart: an ordinary call that returns after its key.
void acikla();

// The chart of the exam the menu chose (menu.exam), which may lead to the
// detailed report.
Next cizist();

}  // namespace gb
