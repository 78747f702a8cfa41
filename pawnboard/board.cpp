#include "pawnboard/board.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    "Piyon sağdaki siyah karede. Hedef soldaki kırmızı kare. Piyonu sol düğmeyle hedefe sürükleyin "
    "ya da oklarla taşıyıp Enter ile bırakın";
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

// The pawn moved by the keys: a copy of the source square in steps of a
// square's width (60 by 50 pixels) from the target at step (0, 0); the
// source is step (7, 0). Drawn in exclusive-or while it is carried.
struct Carried {
  bool lifted = false;
  int column = 7, row = 0;
} carried;

constexpr int kStepX = 60, kStepY = 50;
constexpr int kFirstColumn = -1, kLastColumn = 9, kLastRow = 7;

int carried_x() { return 60 + kStepX * carried.column + 5; }
int carried_y() { return 70 + kStepY * carried.row + 5; }

void draw_carried() { bgi::putimage(carried_x(), carried_y(), haf.data(), bgi::XOR_PUT); }

// "Piyon hedefin 3 adım sağında, 1 adım aşağısında", or on the target.
std::string where_carried() {
  if (carried.column == 0 && carried.row == 0) return "Piyon hedefin üzerinde: Enter ile bırakın";
  std::string words = "Piyon hedefin";
  bool first = true;
  auto side = [&](int steps, const char* plus, const char* minus) {
    if (steps == 0) return;
    words += std::string(first ? " " : ", ") + std::to_string(std::abs(steps)) + " adım " +
             (steps > 0 ? plus : minus);
    first = false;
  };
  side(carried.column, "sağında", "solunda");
  side(carried.row, "aşağısında", "yukarısında");
  return words;
}

// An arrow: the pawn lifted (a copy of the source square, as a drag takes)
// and carried a step, clamped to the screen.
void carry(int scan) {
  const int dx = scan == dos::kRight ? 1 : scan == dos::kLeft ? -1 : 0;
  const int dy = scan == dos::kDown ? 1 : scan == dos::kUp ? -1 : 0;
  if (!carried.lifted) {
    kontrol(485, 75);  // the source square
    haf.assign(bgi::imagesize(koorx + 5, koory + 5, koorx + 45, koory + 45), 0);
    bgi::getimage(koorx + 5, koory + 5, koorx + 45, koory + 45, haf.data());
    carried = {true, 7, 0};
  } else {
    draw_carried();  // away from the old place
  }
  carried.column = std::clamp(carried.column + dx, kFirstColumn, kLastColumn);
  carried.row = std::clamp(carried.row + dy, 0, kLastRow);
  draw_carried();
  speech::describe(where_carried());
}

// Enter: the carried pawn dropped, on the target or back on its square.
void drop_carried() {
  draw_carried();
  const bool reached = carried.column == 0 && carried.row == 0;
  if (reached) piyciz(60, 70, 15);
  speech::describe(reached ? kReachedWords : kMissedWords);
  carried = {};
  haf = std::vector<std::uint8_t>();
}

bool is_arrow(int scan) {
  return scan == dos::kUp || scan == dos::kDown || scan == dos::kLeft || scan == dos::kRight;
}

// A key that waits: an arrow carries the pawn, Enter drops a carried pawn
// (both read); any other key is left waiting, and ends the loop.
bool took_board_key() {
  if (dos::waiting_key(0) == 0 && is_arrow(dos::waiting_key(1))) {
    dos::getch();
    carry(dos::getch());
    return true;
  }
  if (dos::waiting_key(0) == dos::kEnter && carried.lifted) {
    dos::getch();
    drop_carried();
    return true;
  }
  return false;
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
  carried = {};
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
    if (B != Bo && B == 1 && !carried.lifted && kontrol(X, Y) == kHit) drag();
    if (moved() || !pointer_drawn) draw_pointer();
    Bo = B;
    // Any key but the board's own stays for whoever reads next.
    if (dos::kbhit() && !took_board_key()) break;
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
  speech::set_language_of("  Press Any Key To EXIT  ", "en");  // said in English
  piyciz(480, 70, 15);
  speech::describe(kBoardWords);
  Anakontrol(50, 50);
  bgi::closegraph();
  return 0;
}

}  // namespace pawnboard
