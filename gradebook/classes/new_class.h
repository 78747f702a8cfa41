// A new class, first stage: its name, the warning when a class of that name
// exists (whose weights record then goes, with the storing of the new
// weights), and the confirmation of the class file name. dosyaac
// (classes/entries.h) starts it.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

Next onayimp();  // the existence check, and the warning when the class exists
// "e" at the warning: the class's first weights record is to go. It goes
// only when the new weights are stored (devam), in the same write, so that
// a creation abandoned at the confirmation ("h", Esc) leaves the old class
// whole.
bool varsasil();
Next onay();  // the confirmation question with the class file name
Next sor();   // its answer

}  // namespace gb
