#include "pawnboard/board.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "pawnboard/mouse.h"
#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"

namespace pawnboard {

std::int16_t X, Y, B, Bo, Xo, Yo, koorx, koory, Renk, tur;
std::vector<std::uint8_t> haf;

namespace {

constexpr std::int16_t kHit = 10;
constexpr std::int16_t kPawn = 1;
constexpr unsigned kDragPauseMs = 50;

// Whether the pointer is on the screen now. The pointer is drawn after a
// move and taken away before the next one or a drag; without this a click
// that does not move the mouse would leave it hidden until the next move.
bool pointer_drawn = false;

bool moved() { return X != Xo || Y != Yo; }

// The board in words, for a listener: the drawing is all it shows.
constexpr const char* kBoardWords =
    "Piyon sağdaki siyah karede. Hedef soldaki kırmızı kare. Piyonu sol düğmeyle hedefe sürükleyin";
constexpr const char* kReachedWords = "Piyon kırmızı karede: hedefe ulaşıldı";
constexpr const char* kMissedWords = "Piyon hedefe ulaşmadı, siyah karede duruyor";

void remove_pointer() {
  if (!pointer_drawn) return;
  Put_Head(Xo, Yo, 0);
  pointer_drawn = false;
}

void draw_pointer() {
  Put_Head(X, Y, 15);
  pointer_drawn = true;
  Xo = X;
  Yo = Y;
}

// Follows the mouse with a copy of the source square until every button is
// up, then drops it.
void drag() {
  const int x1 = koorx + 5, y1 = koory + 5, x2 = koorx + 45, y2 = koory + 45;
  haf.assign(bgi::imagesize(x1, y1, x2, y2), 0);
  bgi::getimage(x1, y1, x2, y2, haf.data());
  if (tur == kPawn) piyciz(koorx, koory, Renk);
  do {
    Get_Button(&B, &X, &Y);
    // Drawn twice in exclusive-or: visible during the pause, then gone.
    bgi::putimage(X, Y, haf.data(), bgi::XOR_PUT);
    dos::delay(kDragPauseMs);
    bgi::putimage(X, Y, haf.data(), bgi::XOR_PUT);
  } while (B != 0);
  const bool reached = X >= 60 && X <= 110 && Y >= 70 && Y <= 120;
  if (reached) piyciz(60, 70, 15);
  speech::describe(reached ? kReachedWords : kMissedWords);
  remove_pointer();
  haf = std::vector<std::uint8_t>();
}

// Waits for one key on the terminal without waiting for Enter. Nobody can
// press a key when the input is not a terminal, so then there is no wait.
void wait_for_terminal_key() {
  if (!isatty(STDIN_FILENO)) return;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char key = 0;
  [[maybe_unused]] const ssize_t got = read(STDIN_FILENO, &key, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

void reset_board() {
  X = Y = B = Bo = Xo = Yo = koorx = koory = Renk = tur = 0;
  haf = std::vector<std::uint8_t>();
  pointer_drawn = false;
  reset_mouse();
}

std::int16_t buton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   std::int16_t renk) {
  bgi::setcolor(8);
  bgi::setfillstyle(bgi::SOLID_FILL, renk);
  bgi::rectangle(x1, y1, x2, y2);
  bgi::bar(x1 + 4, y1 + 4, x2 - 4, y2 - 4);
  return 0;
}

void piyciz(std::int16_t x1, std::int16_t y1, std::int16_t r) {
  const int m = x1 + 25;
  bgi::setcolor(r);
  bgi::setfillstyle(bgi::SOLID_FILL, r);
  bgi::circle(m, y1 + 15, 3);
  bgi::ellipse(m, y1 + 23, 0, 360, 7, 5);
  bgi::sector(m, y1 + 40, 0, 180, 11, 11);
  bgi::floodfill(m, y1 + 14, r);
  bgi::floodfill(m, y1 + 26, r);
}

std::int16_t kontrol(std::int16_t x2, std::int16_t y2) {
  if (x2 > 480 && x2 < 530 && y2 > 70 && y2 < 120) {
    koorx = 480;
    koory = 70;
    Renk = 15;
    tur = kPawn;
    return kHit;
  }
  return 0;
}

void Anakontrol(std::int16_t x1, std::int16_t y1) {
  Set_Mouse_Sens(0, 0, 0);
  Set_Mouse_Range(0, 0, 630, 470);
  Set_Mouse_Coor(x1, y1);
  Xo = X;
  Yo = Y;
  for (;;) {
    Get_Button(&B, &X, &Y);
    if (moved()) remove_pointer();
    // The code has just become 1: a left press, or the right button let go
    // while the left is held.
    if (B != Bo && B == 1 && kontrol(X, Y) == kHit) drag();
    if (moved() || !pointer_drawn) draw_pointer();
    Bo = B;
    if (dos::kbhit()) break;  // the key stays for whoever reads next
  }
}

int pawnboard_main() {
  reset_board();
  int gdriver = bgi::DETECT;
  int gmode = 0;
  bgi::initgraph(&gdriver, &gmode, "c:\\tc\\bgi");
  const int errorcode = bgi::graphresult();
  if (errorcode != bgi::grOk) {
    std::printf("Graphics error: %s\n", bgi::grapherrormsg(errorcode));
    std::printf("Press any key to halt:");
    std::fflush(stdout);
    wait_for_terminal_key();
    return 1;
  }
  buton(480, 70, 530, 120, 0);
  buton(60, 70, 110, 120, 4);
  bgi::setcolor(15);
  bgi::outtextxy(200, 400, "  Press Any Key To EXIT  ");
  piyciz(480, 70, 15);
  speech::describe(kBoardWords);
  Anakontrol(50, 50);
  bgi::closegraph();
  return 0;
}

}  // namespace pawnboard
