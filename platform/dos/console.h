// The console, keyboard, time, string and random services by the names the
// programs call them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

int getch();  // waits for a key byte; an extended key gives 0, then its scan code
int kbhit();  // non-zero while a key waits; the key stays waiting
// The byte getch would give after `at` others, or -1 when no such byte
// waits yet; it stays waiting (what the BIOS's peek gave, for any place).
int waiting_key(std::size_t at);
void delay(unsigned ms);

// Text cells of 8x16 pixels over the graphics screen, 1-based; each
// character replaces its whole cell, light glyph on black.
void gotoxy(int column, int row);
void textcolor(int colour);  // glyph colour of the cells, default 7
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void putch(int ch);

int toupper(int ch);                        // a-z only
std::int16_t atoi(const char* text);        // the 32-bit value cut to 16 bits
int stricmp(const char* a, const char* b);  // ignores the case of a-z only

// The text cursor back to (1, 1) and the colour to 7, as a program finds
// them at its start; platform::start calls it.
void reset_console();

int rand();  // 0..32767
void srand(unsigned seed);
void randomize();  // seeds from the clock

// Key bytes of getch that the programs test.
enum Key : std::uint8_t {
  kBackspace = 8,
  kEnter = 13,
  kEsc = 27,
  kSpace = 32,
};

// Scan codes of the keys the programs use.
enum Scan : std::uint8_t {
  kF1 = 59,
  kF2 = 60,
  kF3 = 61,
  kF4 = 62,
  kF5 = 63,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
  kIns = 82,
  kDel = 83,
};

}  // namespace dos
