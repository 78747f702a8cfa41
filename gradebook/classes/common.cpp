#include "gradebook/classes/common.h"

#include "gradebook/kit/panel.h"
#include "gradebook/shell/menubar.h"

namespace gb::classes {

Next to_file_entry() {
  sil();
  r = 20;
  p = 115;
  return {kontrol};
}

}  // namespace gb::classes
