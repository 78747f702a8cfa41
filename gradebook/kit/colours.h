// The palette indices (standard EGA/VGA) that carry nearly every screen:
// dark grey faces, red frames and entries, blue highlights, black value
// boxes, white and yellow texts. The few others stand as numbers where
// they are used.
#pragma once

#include <cstdint>

namespace gb {

inline constexpr std::int16_t kBlack = 0;
inline constexpr std::int16_t kBlue = 1;
inline constexpr std::int16_t kRed = 4;
inline constexpr std::int16_t kDarkGrey = 8;
inline constexpr std::int16_t kYellow = 14;
inline constexpr std::int16_t kWhite = 15;

}  // namespace gb
