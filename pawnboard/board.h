// The pawn board: a black square with a white pawn that can be dragged, with
// the left mouse button, onto a red square, where a pawn is then drawn. The
// arrows carry it a step at a time and Enter drops it; any other key ends it.
#pragma once

#include <cstdint>
#include <vector>

namespace pawnboard {

// Program-wide state, all 0 at start.
extern std::int16_t X, Y;              // position of the last Get_Button
extern std::int16_t B;                 // its button code (0 none, 1 left, 2 right, 3 both)
extern std::int16_t Bo;                // button code of the previous pass
extern std::int16_t Xo, Yo;            // where the pointer was last drawn
extern std::int16_t koorx, koory;      // top left corner of the square that was hit
extern std::int16_t Renk;              // colour of the piece on it
extern std::int16_t tur;               // kind of piece on it: 1 pawn
extern std::vector<std::uint8_t> haf;  // image of the dragged copy while a drag lasts

// Everything back to its start value, the mouse driver included.
void reset_board();

// A square: outline colour 8, inner bar 4 pixels in, filled with renk.
std::int16_t buton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   std::int16_t renk);
// A pawn in colour r on the square whose top left corner is (x1, y1).
void piyciz(std::int16_t x1, std::int16_t y1, std::int16_t r);
// 10 when (x2, y2) lies strictly inside the source square (and koorx, koory,
// Renk, tur describe it), else 0.
std::int16_t kontrol(std::int16_t x2, std::int16_t y2);
// The mouse loop, the pointer starting at (x1, y1); returns once a key waits.
void Anakontrol(std::int16_t x1, std::int16_t y1);

// The whole program; returns the exit status.
int pawnboard_main();

}  // namespace pawnboard
