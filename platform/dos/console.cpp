#include "platform/dos/console.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/frame/speech.h"

namespace dos {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

struct Console {
  int column = 1;
  int row = 1;
  int colour = 7;
};
Console console;

// The sample generator of the C standard, as the classic C runtimes had it:
// programs that seed it the same way draw the same numbers on every run.
std::uint32_t rand_state = 1;

int upper(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

// One character into the cell at the cursor: its whole 8x16 cell, glyph
// pixels in the text colour, the rest black.
void draw_cell(std::uint8_t ch) {
  gfx::Bitmap& screen = platform::screen();
  const gfx::BitmapFont& font = platform::fonts().font8x16;
  const int x0 = (console.column - 1) * kCellWidth;
  const int y0 = (console.row - 1) * kCellHeight;
  const auto ink = static_cast<std::uint8_t>(console.colour & 15);
  for (int y = 0; y < kCellHeight; ++y) {
    const unsigned bits = font.row(ch, y);
    for (int x = 0; x < kCellWidth; ++x) {
      screen.set(x0 + x, y0 + y, (bits & (0x80u >> x)) ? ink : 0);
    }
  }
  if (gfx::TextModel* model = platform::painter().text_model())
    model->cell(console.column - 1, console.row - 1, console.colour, ch);
}

}  // namespace

int getch() {
  platform::Input& in = platform::input();
  platform::present();
  if (in.keys.empty()) platform::announce();
  while (in.keys.empty()) platform::wait_input(-1);
  const std::uint8_t key = in.keys.front();
  in.keys.pop_front();
  platform::key_taken();
  return key;
}

int kbhit() {
  platform::Input& in = platform::input();
  if (in.keys.empty()) {
    platform::poll_input();
  } else {
    platform::present();
  }
  if (!in.keys.empty()) return 1;
  platform::announce();
  return 0;
}

int waiting_key(std::size_t at) {
  const platform::Input& in = platform::input();
  return at < in.keys.size() ? in.keys[at] : -1;
}

void delay(unsigned ms) { platform::pause_ms(ms); }

void gotoxy(int column, int row) {
  console.column = column;
  console.row = row;
}

void textcolor(int colour) { console.colour = colour; }

void reset_console() { console = Console{}; }

void putch(int ch) {
  switch (ch) {
    case '\n':
      console.column = 1;
      ++console.row;
      return;
    case '\r':
      console.column = 1;
      return;
    default:
      // Cells past the screen's edge are clipped, not wrapped: the programs
      // place every text themselves.
      draw_cell(static_cast<std::uint8_t>(ch));
      ++console.column;
  }
}

int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) {
    va_end(args);
    return length;
  }
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  for (int i = 0; i < length; ++i) putch(static_cast<unsigned char>(text[i]));
  return length;
}

int toupper(int ch) { return upper(ch); }

std::int16_t atoi(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Unsigned, so that an overflow wraps as the 32-bit long of the original
  // did instead of being undefined.
  std::uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<std::uint32_t>(*p - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

int stricmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = upper(static_cast<unsigned char>(*a));
    const int cb = upper(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int rand() {
  rand_state = rand_state * 1103515245u + 12345u;
  return static_cast<int>((rand_state >> 16) & 0x7FFFu);
}

void srand(unsigned seed) { rand_state = seed; }

void randomize() { srand(static_cast<unsigned>(std::time(nullptr))); }

}  // namespace dos
