#include "gradebook/kit/field.h"

#include <array>
#include <cstdint>
#include <string>

#include "gradebook/kit/flow.h"
#include "gradebook/kit/panel.h"
#include "platform/dos/console.h"
#include "platform/frame/runtime.h"
#include "platform/frame/speech.h"

namespace gb {
namespace {

// For every key byte, what the field stores for it; 0: not accepted.
using Accepts = std::array<char, 256>;

constexpr Accepts name_keys() {
  Accepts t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<char>(c - 'a' + 'A');
  for (int c = 0x3E; c <= 0x5A; ++c) t[c] = static_cast<char>(c);                  // > ? @ A-Z
  for (int c : {0x81, 0x87, 0x8D, 0x94, 0x9F, 0xA7}) t[c] = static_cast<char>(c);  // ü ç ı ö ş ğ
  t[dos::kSpace] = '_';
  // A Turkish capital (Shift on a Turkish keyboard) is the same letter: it
  // is stored as the field stores its small letter, Ç Ğ Ö Ş Ü as ç ğ ö ş ü
  // and İ as the I of i. The old program refused them.
  constexpr std::array<std::array<int, 2>, 6> kCapitals = {
      {{0x80, 0x87}, {0xA6, 0xA7}, {0x99, 0x94}, {0x9E, 0x9F}, {0x9A, 0x81}, {0x98, 'i'}}};
  for (const auto& [capital, small] : kCapitals) t[capital] = t[small];
  return t;
}

constexpr Accepts digit_keys() {
  Accepts t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<char>(c);
  return t;
}

constexpr Accepts kNameKeys = name_keys();
constexpr Accepts kDigitKeys = digit_keys();

void show(int column, int row, char ch) {
  dos::gotoxy(column, row);
  dos::cprintf("%c", ch);
}

// What a listener is told of the field: where it is, what it holds after
// every key, and its end however it ends.
struct Spoken {
  Spoken(int column, int row, int size, const char* unit) {
    speech::field_begin(column, row, "en çok " + std::to_string(size) + " " + unit);
  }
  ~Spoken() { speech::field_end(); }
  Spoken(const Spoken&) = delete;
  Spoken& operator=(const Spoken&) = delete;
};

// The back end is told that a field is being typed into, and of what kind,
// until it ends however it ends (the page's on-screen keyboard).
struct Typed {
  explicit Typed(bool digits) { platform::entry_field(true, digits); }
  ~Typed() { platform::entry_field(false, false); }
  Typed(const Typed&) = delete;
  Typed& operator=(const Typed&) = delete;
};

void field(const Accepts& accepts, char* std, int korx, int kory, int min, int max) {
  const int size = max - korx + 1;  // N: the characters the field holds
  int z = 0;
  int cell = korx;
  const Spoken spoken(korx, kory, size, &accepts == &kDigitKeys ? "rakam" : "harf");
  const Typed typed(&accepts == &kDigitKeys);
  for (;;) {
    const int tus = dos::getch();
    if (tus == dos::kEsc) {
      sil();
      throw ToMainMenu{};
    }
    if (tus == 0) {  // an extended key: its scan code is read and ignored
      dos::getch();
      speech::refused();
      continue;
    }
    if (tus == dos::kEnter) {
      std[z] = 0;
      show(cell, kory, ' ');
      return;
    }
    if (tus == dos::kBackspace) {
      if (z > 0) {
        show(cell, kory, ' ');
        --cell;
        --z;
        show(cell, kory, '_');
        speech::field_content({std, std::size_t(z)});
      } else {
        show(min, kory, '_');
        show(min + 1, kory, ' ');
      }
      continue;
    }
    const char stored = accepts[static_cast<std::uint8_t>(tus)];
    if (stored == 0 || z >= size) {
      speech::refused();
      continue;
    }
    std[z] = stored;
    speech::typed(static_cast<std::uint8_t>(stored));
    show(cell, kory, stored);
    // A space is its own mark: it shows as "_" and leaves the next cell alone.
    if (tus != dos::kSpace) show(cell + 1, kory, '_');
    ++z;
    ++cell;
    speech::field_content({std, std::size_t(z)});
  }
}

}  // namespace

void yazkont(char* std, std::int16_t korx, std::int16_t kory, std::int16_t min, std::int16_t max) {
  field(kNameKeys, std, korx, kory, min, max);
}

char name_key(std::uint8_t byte) { return kNameKeys[byte]; }

int saykont(char* std, std::int16_t korx, std::int16_t kory, std::int16_t min, std::int16_t max) {
  field(kDigitKeys, std, korx, kory, min, max);
  return 0;
}

int saykont1(char* std, std::int16_t korx, std::int16_t kory, std::int16_t min, std::int16_t max) {
  field(kDigitKeys, std, korx, kory, min, max);
  return 0;
}

}  // namespace gb
