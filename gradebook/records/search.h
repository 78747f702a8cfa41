// The search of the active class by first name, surname or student number
// (dal 1, 2, 3): the key, then the matches one at a time.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

// The entry dialog of the current kind, the matches and the result screen.
Next bul();

// The result screen without values; the values blanked; the arrow triangles.
int topluciz();
int temiz();
int yaznow();

}  // namespace gb
