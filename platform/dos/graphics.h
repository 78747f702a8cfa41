// The graphics operations by the names the programs call them, thin
// wrappers over the painter of the running program (see runtime.h).
#pragma once

#include <cstddef>

namespace bgi {

constexpr int DETECT = 0;
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;
constexpr int DEFAULT_FONT = 0;
constexpr int TRIPLEX_FONT = 1;
constexpr int GOTHIC_FONT = 4;
constexpr int HORIZ_DIR = 0;
constexpr int VERT_DIR = 1;

constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;

// Opens the display through the back end; *driver and *mode receive the
// driver and mode used. The folder is accepted and ignored: fonts come from
// the runtime's settings.
void initgraph(int* driver, int* mode, const char* folder);
int graphresult();                    // result of the last initgraph, then grOk
const char* grapherrormsg(int code);  // text for the code, with the reason
void closegraph();

void cleardevice();
void setcolor(int colour);
int getcolor();
// Patterns are not drawn: every pattern fills solid in the colour, but
// EMPTY_FILL, which fills with the background colour 0.
void setfillstyle(int pattern, int colour);
int getpixel(int x, int y);
void putpixel(int x, int y, int colour);

void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void lineto(int x, int y);
void rectangle(int x1, int y1, int x2, int y2);
void bar(int x1, int y1, int x2, int y2);
void bar3d(int x1, int y1, int x2, int y2, int depth, int top);
void circle(int x, int y, int radius);
void ellipse(int x, int y, int start_angle, int end_angle, int rx, int ry);
void sector(int x, int y, int start_angle, int end_angle, int rx, int ry);
void floodfill(int x, int y, int border);
void fillpoly(int n, const int* points);  // n vertices as x, y pairs

void settextstyle(int font, int direction, int size);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

unsigned imagesize(int x1, int y1, int x2, int y2);
void getimage(int x1, int y1, int x2, int y2, void* buffer);
void putimage(int x, int y, const void* buffer, int op);

}  // namespace bgi
