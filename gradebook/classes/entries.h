// The File menu's operations, as the menu starts them.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

Next dosyaac();  // "Yeni Kayit": the new class
Next aktif();    // "Aktif Dosya": the active class, after the work area is cleared

}  // namespace gb
