// Keys as a test presses them: a byte, or an extended key (0 and its scan
// code), the way the console's getch delivers them.
#pragma once

#include <cstdint>

#include "platform/dos/console.h"

namespace gbtest {

struct Key {
  bool extended;
  std::uint8_t value;
};
constexpr Key F(int n) { return {true, static_cast<std::uint8_t>(dos::kF1 + n - 1)}; }
constexpr Key kDown = {true, dos::kDown};
constexpr Key kUp = {true, dos::kUp};
constexpr Key kLeft = {true, dos::kLeft};
constexpr Key kRight = {true, dos::kRight};
constexpr Key kEnter = {false, 13};
constexpr Key kEsc = {false, 27};
constexpr Key kBack = {false, 8};
constexpr Key ch(char c) { return {false, static_cast<std::uint8_t>(c)}; }

}  // namespace gbtest
