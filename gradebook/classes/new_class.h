// A new class, first stage: its name, the warning when a class of that name
// exists (whose weights record then goes), and the confirmation of the
// class file name. dosyaac (classes/entries.h) starts it.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

Next onayimp();   // the existence check, and the warning when the class exists
void varsasil();  // removes the class's first weights record
Next onay();      // the confirmation question with the class file name
Next sor();       // its answer

}  // namespace gb
