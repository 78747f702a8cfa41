#include "platform/picture/row_loops.h"

namespace gfx {

// The sum, at most 255 * 256, fits 16 bits: the compiler keeps each byte in
// a 16-bit lane, eight or sixteen of them to an instruction.
void blend_bytes(const std::uint8_t* a, const std::uint8_t* b, unsigned w, std::uint8_t* out,
                 std::size_t n) {
  const unsigned v = 256 - w;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * v + b[i] * w) >> 8);
  }
}

void pair_indices(const std::uint8_t* src, std::size_t first, std::size_t last,
                  std::uint8_t* pairs) {
  for (std::size_t x = first; x < last; ++x) {
    pairs[x] = static_cast<std::uint8_t>((src[x] & 15) << 4 | (src[x + 1] & 15));
  }
}

}  // namespace gfx
