// The words the screens draw without their Turkish letters (the old screens
// spell "Kayıt" as "Kayit"), as a speech engine should say them.
#pragma once

#include "platform/picture/narrator.h"

namespace gb {

speech::Words spoken_words();

}  // namespace gb
