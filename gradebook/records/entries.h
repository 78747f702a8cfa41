// The Student menu's operations, as the menu and its Search submenu start
// them.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

Next sorkayit();    // "Ekleme": add a record
Next once();        // "Silme": delete a record
Next onceduzelt();  // "Düzeltme": edit a record
Next adara();       // the Search submenu, with the search kind set: the search

}  // namespace gb
