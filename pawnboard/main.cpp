// pawnboard: drag a pawn from the black square onto the red one with the
// left mouse button; any key (or closing the window) ends it.
#include "pawnboard/board.h"
#include "platform/frame/app.h"

int main(int argc, char** argv) {
  platform::ProgramInfo info{
      "pawnboard", "Drag the pawn from the black square onto the red one; any key ends it.", {}};
  info.title = "Piyon Tahtası (pawnboard)";
  return platform::run_program(argc, argv, info, pawnboard::pawnboard_main);
}
