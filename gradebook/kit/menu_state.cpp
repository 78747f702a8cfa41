#include "gradebook/kit/menu_state.h"

#include <cstddef>

namespace gb {

MenuState menu;

void set_bar_entry(BarEntry entry) {
  const BarSpan& span = kBarSpans[static_cast<std::size_t>(entry)];
  menu.bar_left = span.left;
  menu.bar_right = span.right;
}

Next back_to_menu(BarEntry entry) {
  set_bar_entry(entry);
  return {};  // the dispatcher runs the main menu loop for an empty Next
}

}  // namespace gb
