// The operations the menus start. Each is a screen of its own family
// (classes/, records/, listing/, stats/).
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

Next dosyaac();     // File "Yeni Kayit": the new class
Next aktif();       // File "Aktif Dosya": the active class, after the work area is cleared
Next sorkayit();    // Student "Ekleme": add a record
Next once();        // Student "Silme": delete a record
Next onceduzelt();  // Student "Düzeltme": edit a record
Next adara();       // Search submenu, with dal set: the search
Next goster();      // Listing "Tek Tek Listeleme", with ls open: the record browser

// Listing "Tüm Liste", with ls open: the full list. An ordinary call: it
// returns an empty Next when it hands control back to the Listing menu
// (which then waits for a key), or the screen it ends in.
Next cizbas();

// General information: the explanation (an ordinary call that returns after
// its key), then, with tut set, the chart.
void acikla();
Next cizist();

}  // namespace gb
