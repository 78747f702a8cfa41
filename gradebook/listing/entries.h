// The Listing menu's screens, as the menu starts them, each with the active
// class open as ls.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

// "Tek Tek Listeleme": the record browser.
Next goster();

// How the full list ends: it hands control back to the Listing menu that
// called it (the one screen that may; the menu then waits for a key), or
// passes control on as every screen does.
struct ListEnd {
  bool to_listing_menu = false;
  Next next;
};

// "Tüm Liste": the full list, an ordinary call of the Listing menu.
ListEnd cizbas();

}  // namespace gb
