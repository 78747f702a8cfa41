#include "gradebook/kit/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "gradebook/kit/colours.h"
#include "gradebook/kit/settings.h"
#include "platform/frame/runtime.h"
#include "platform/picture/bitmap.h"

namespace gb {
namespace {

constexpr double kTextContrast = 4.5;

// What stands in for a colour that does not stand out from its face, tried
// in order: its twin of the other brightness (red and light red, brown and
// yellow, black and dark grey: the palette's intensity bit), then white, then
// black. Against any face one of the last two has at least 4.58:1.
constexpr std::array<int, 3> stand_ins(int colour) { return {colour ^ 8, kWhite, kBlack}; }

double channel(std::uint32_t value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(int colour) {
  const std::uint32_t rgb = gfx::kPalette[static_cast<std::size_t>(colour & 15)];
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

bool stands_out(int colour, int face) { return contrast_ratio(colour, face) >= kTextContrast; }

int stand_out_always(int colour, int face) {
  // A text in its face's own colour wipes an old one out: it stays so.
  if (colour == face || stands_out(colour, face)) return colour;
  for (int c : stand_ins(colour))
    if (stands_out(c, face)) return c;
  return contrast_ratio(kWhite, face) > contrast_ratio(kBlack, face) ? kWhite : kBlack;
}

}  // namespace

double contrast_ratio(int a, int b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int stand_out(int colour, int face) {
  return in_high_contrast() ? stand_out_always(colour, face) : colour;
}

void apply_contrast() {
  platform::painter().set_ink_rule(in_high_contrast() ? stand_out_always : nullptr);
}

bool shadows_drawn() { return !in_high_contrast(); }

}  // namespace gb
