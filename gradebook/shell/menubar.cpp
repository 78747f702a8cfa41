#include "gradebook/shell/menubar.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/draw.h"
#include "gradebook/kit/keys.h"
#include "gradebook/kit/menu_state.h"
#include "gradebook/kit/panel.h"
#include "gradebook/shell/menus.h"
#include "gradebook/shell/opening.h"
#include "gradebook/shell/startup.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace gb {

namespace {

// The labels of the entries (their x in kBarSpans, in the same order).
struct BarLabel {
  std::int16_t x;
  const char* text;
};

constexpr int kEntries = static_cast<int>(kBarSpans.size());
constexpr std::array<BarLabel, kEntries> kLabels = {{
    {42, "Dosya"},
    {140, "Ogrenci"},
    {230, "Listeleme"},
    {355, "Genel Bilgi"},
    {480, "Hakkinda"},
}};
constexpr int kAbout = static_cast<int>(BarEntry::kAbout);

struct Slot {
  std::int16_t x1, x2;
  std::int16_t hint_x;
  const char* hint;
};

constexpr std::array<Slot, kEntries> kBottom = {{
    {10, 110, 30, "F1 Dosya"},
    {115, 195, 120, "F2 Arama"},
    {200, 310, 205, "F3 Listeleme"},
    {315, 435, 320, "F4 Genel Bilgi"},
    {440, 630, 455, "F5 Hakkinda"},
}};

void entry(int i, bool lit) {
  const BarSpan& span = kBarSpans[static_cast<std::size_t>(i)];
  buton(span.left, 10, span.right, 36, lit ? kBlue : kRed, "", lit ? 0 : 1);
}

int current() {
  for (int i = 0; i < kEntries; ++i)
    if (kBarSpans[static_cast<std::size_t>(i)].left == menu.bar_left) return i;
  return 0;
}

void select(int i) { set_bar_entry(static_cast<BarEntry>(i)); }

// F1-F5: the bar redrawn with the chosen entry highlighted.
void jump(int i) {
  select(i);
  cizmen();
  entry(i, true);
  yineyaz();
}

// Right and Left: the new entry highlighted, then the old one plain.
void step(int by) {
  const int old = current();
  const int now = (old + by + kEntries) % kEntries;
  select(now);
  entry(now, true);
  entry(old, false);
  yaz1();
}

// The main menu loop's keys. F1-F4 move the highlight and open the entry's
// menu, F5 only moves it; Enter and Down open the current entry's menu (the
// About drawing on "Hakkinda"); Right and Left move the highlight; Esc ends
// the program. Up and every other key are ignored.
std::optional<Next> open_entry(int i) {
  jump(i);
  return open_menu(menu.bar_left);
}

std::optional<Next> highlight_entry(int i) {
  jump(i);
  return std::nullopt;
}

std::optional<Next> open_current(int) {
  if (current() != kAbout) return open_menu(menu.bar_left);
  hakkinda();
  return std::nullopt;
}

std::optional<Next> step_by(int by) {
  step(by);
  return std::nullopt;
}

std::optional<Next> end_program(int) { shut_down(); }

constexpr std::array<KeyAction, 10> kMainKeys = {{
    {dos::kF1, open_entry, 0},
    {dos::kF2, open_entry, 1},
    {dos::kF3, open_entry, 2},
    {dos::kF4, open_entry, 3},
    {dos::kF5, highlight_entry, kAbout},
    {dos::kEnter, open_current},
    {dos::kDown, open_current},
    {dos::kRight, step_by, 1},
    {dos::kLeft, step_by, -1},
    {dos::kEsc, end_program},
}};

}  // namespace

int yaz1() {
  if (speech::enabled()) {
    static const std::vector<std::string> entries = [] {
      std::vector<std::string> names;
      for (const BarLabel& l : kLabels) names.emplace_back(l.text);
      return names;
    }();
    speech::menu(entries);
  }
  bgi::setcolor(kWhite);
  for (const BarLabel& l : kLabels) bgi::outtextxy(l.x, 20, l.text);
  return 0;
}

int yineyaz() { return yaz1(); }

int cizmen() {
  panel(kMenuBarZone, kRed, 0);
  for (int i = 0; i < kEntries; ++i) entry(i, false);
  return 0;
}

Next menuciz() {
  bgi::cleardevice();
  panel(kWorkArea, kDarkGrey, 0);
  panel(kMenuBarZone, kRed, 0);
  entry(0, true);
  for (int i = 1; i < kEntries; ++i) entry(i, false);
  panel(kBottomBar, kRed, 0);
  for (const Slot& slot : kBottom) panel({slot.x1, 455, slot.x2, 470}, kBlue, 1);
  panel(kLeftStrip, kRed, 0);
  panel(kRightStrip, kRed, 0);
  bgi::setcolor(kWhite);
  for (const Slot& slot : kBottom) bgi::outtextxy(slot.hint_x, 460, slot.hint);
  yaz1();
  return {kontrol};
}

Next kontrol() { return key_loop(kMainKeys); }

}  // namespace gb
