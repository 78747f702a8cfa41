// The loops that the 4:3 picture's conversion runs over whole rows of
// pixels, in a file of their own: it is built at -O3, where GCC turns them
// into vector code, many bytes at a time. The rest of the conversion (the
// palette look-ups of the whole-number scales) runs faster at -O2.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// out[i] = (a[i] * (256 - w) + b[i] * w) / 256 for each of the n bytes (each
// 8-bit channel of a pixel on its own), w at most 256.
void blend_bytes(const std::uint8_t* a, const std::uint8_t* b, unsigned w, std::uint8_t* out,
                 std::size_t n);

// pairs[x] = the colour index of the screen pixel src[x] in the high four
// bits and that of its right neighbour src[x + 1] in the low four, for x
// from first up to (not including) last.
void pair_indices(const std::uint8_t* src, std::size_t first, std::size_t last,
                  std::uint8_t* pairs);

}  // namespace gfx
