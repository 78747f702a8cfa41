// The primitives over the indexed screen. Everything is integer pixel work
// clipped at the screen's edges: callers pass corners just beyond it and
// rely on nothing outside being touched.
#include "platform/picture/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

namespace gfx {
namespace {

constexpr std::size_t kImageHeader = 4;
constexpr int kBitmapGlyph = 8;  // the graphics text font is 8x8

// Hershey fonts are drawn at size / 4 pixels per font unit, so size 4 is
// the font's own size: triplex capitals 21 pixels tall. That keeps the
// program's largest triplex texts on screen: "E" at size 8 from x 590 ends
// before 640, and the size-4 vertical contact line from y 70 holds 20
// characters above the screen's bottom. The gothic glyphs are narrow for
// what the title screen expects of them: "Velkora 2000" at size 4 from
// x 150 is meant to sit in the middle of the 640 pixels, under the menu
// bar's lower edge at y 45; at 1.5 times the triplex scale it spans about
// x 150-465, y 10-41.
constexpr double kTriplexUnitsPerSize = 0.25;
constexpr double kGothicUnitsPerSize = 0.375;

struct Span {
  int x1, x2;
};

Rect normalized(Rect r) {
  if (r.x1 > r.x2) std::swap(r.x1, r.x2);
  if (r.y1 > r.y2) std::swap(r.y1, r.y2);
  return r;
}

// The outline of an ellipse around (0, 0), every pixel once per quadrant
// (axis pixels may repeat). Consecutive points of one quadrant are
// 8-connected and the quadrants meet on the axes, so the outline is closed.
std::vector<Point> ellipse_outline(int rx, int ry) {
  std::vector<Point> pts;
  auto plot4 = [&pts](int x, int y) {
    pts.push_back({x, y});
    pts.push_back({-x, y});
    pts.push_back({x, -y});
    pts.push_back({-x, -y});
  };
  if (ry == 0) {  // flat: the midpoint steps below never leave y 0
    for (int x = 0; x <= rx; ++x) plot4(x, 0);
    return pts;
  }
  if (rx == ry) {
    // Midpoint circle: 8-way symmetric, so a circle is round in every octant.
    int x = 0, y = rx, d = 1 - rx;
    while (x <= y) {
      plot4(x, y);
      plot4(y, x);
      ++x;
      if (d < 0) {
        d += 2 * x + 1;
      } else {
        --y;
        d += 2 * (x - y) + 1;
      }
    }
    return pts;
  }
  // Midpoint ellipse, region 1 (slope above -1) then region 2.
  const double a2 = double(rx) * rx, b2 = double(ry) * ry;
  int x = 0, y = ry;
  double px = 0, py = 2 * a2 * y;
  double p = b2 - a2 * ry + 0.25 * a2;
  while (px < py) {
    plot4(x, y);
    ++x;
    px += 2 * b2;
    if (p < 0) {
      p += b2 + px;
    } else {
      --y;
      py -= 2 * a2;
      p += b2 + px - py;
    }
  }
  p = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
  int last_x = x;
  while (y >= 0) {
    plot4(x, y);
    last_x = x;
    --y;
    py -= 2 * a2;
    if (p > 0) {
      p += a2 - py;
    } else {
      ++x;
      px += 2 * b2;
      p += a2 - py + px;
    }
  }
  // A flat ellipse can reach the axis before its horizontal radius: its
  // outline runs on along the axis to the exact radius.
  for (int rest = last_x + 1; rest <= rx; ++rest) plot4(rest, 0);
  return pts;
}

// An arc from start to end degrees, counter-clockwise as seen on screen.
// A span of 360 or more is the whole outline; end below start runs on
// through 0 degrees.
class AngleRange {
 public:
  AngleRange(int start_deg, int end_deg) {
    const int span = end_deg - start_deg;
    full_ = span >= 360;
    start_ = ((start_deg % 360) + 360) % 360;
    end_ = start_ + ((span % 360) + 360) % 360;
  }
  bool contains(double deg) const {
    constexpr double kEps = 1e-9;
    if (full_) return true;
    return (deg >= start_ - kEps && deg <= end_ + kEps) ||
           (deg + 360 >= start_ - kEps && deg + 360 <= end_ + kEps);
  }

 private:
  bool full_ = false;
  int start_ = 0, end_ = 0;
};

// The angle of an offset from the centre in the ellipse's own parameter
// (the point rx cos t, -ry sin t), 0 to 360; screen y runs downwards.
double ellipse_angle(Point d, int rx, int ry) {
  const double a = std::atan2(double(-d.y) * std::max(rx, 1), double(d.x) * std::max(ry, 1)) * 180 /
                   std::numbers::pi;
  return a < 0 ? a + 360 : a;
}

Point ellipse_point(Point c, int deg, int rx, int ry) {
  const double t = deg * std::numbers::pi / 180;
  return {c.x + int(std::lround(rx * std::cos(t))), c.y - int(std::lround(ry * std::sin(t)))};
}

std::uint16_t read16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
void write16(std::uint8_t* p, int v) {
  p[0] = std::uint8_t(v & 0xFF);
  p[1] = std::uint8_t((v >> 8) & 0xFF);
}

// Bytes outside ASCII 32..127 (the Turkish letters, drawn only in the
// bitmap font) draw nothing and take a space's room.
const StrokeGlyph& glyph_of(const StrokeFont& font, char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return font.glyphs[b >= 32 && b < 128 ? b - 32 : 0];
}

}  // namespace

void Painter::clear() {
  screen_.fill(0);
  if (model_) model_->clear();
}

void Painter::hspan(int x1, int x2, int y, int c) {
  screen_.fill_span(y, x1, x2, std::uint8_t(c & 15));
}

void Painter::line(Point a, Point b) {
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    pixel(a.x, a.y, color_);
    if (a.x == b.x && a.y == b.y) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      a.x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      a.y += sy;
    }
  }
}

void Painter::rectangle(Rect r) {
  r = normalized(r);
  hspan(r.x1, r.x2, r.y1, color_);
  hspan(r.x1, r.x2, r.y2, color_);
  for (int y = r.y1 + 1; y < r.y2; ++y) {
    pixel(r.x1, y, color_);
    pixel(r.x2, y, color_);
  }
}

void Painter::bar(Rect r) {
  r = normalized(r);
  const int y1 = std::max(r.y1, 0), y2 = std::min(r.y2, kHeight - 1);
  for (int y = y1; y <= y2; ++y) hspan(r.x1, r.x2, y, fill_);
  if (model_) model_->cover(r, fill_);
}

void Painter::bar3d(Rect r, int depth, bool top) {
  r = normalized(r);
  bar(r);
  rectangle(r);
  const int d = depth;
  line({r.x2, r.y1}, {r.x2 + d, r.y1 - d});
  line({r.x2 + d, r.y1 - d}, {r.x2 + d, r.y2 - d});
  line({r.x2 + d, r.y2 - d}, {r.x2, r.y2});
  if (top) {
    line({r.x1, r.y1}, {r.x1 + d, r.y1 - d});
    line({r.x1 + d, r.y1 - d}, {r.x2 + d, r.y1 - d});
  }
}

void Painter::ellipse_arc(Point c, int start_deg, int end_deg, int rx, int ry) {
  rx = std::abs(rx);
  ry = std::abs(ry);
  const AngleRange range(start_deg, end_deg);
  for (Point d : ellipse_outline(rx, ry)) {
    if (range.contains(ellipse_angle(d, rx, ry))) pixel(c.x + d.x, c.y + d.y, color_);
  }
}

void Painter::sector(Point c, int start_deg, int end_deg, int rx, int ry) {
  rx = std::abs(rx);
  ry = std::abs(ry);
  const AngleRange range(start_deg, end_deg);
  // Each row of the ellipse reaches as far as its outline pixels.
  std::vector<Span> rows(std::size_t(2 * ry + 1), Span{0, 0});
  for (Point d : ellipse_outline(rx, ry)) {
    Span& s = rows[std::size_t(d.y + ry)];
    s.x1 = std::min(s.x1, d.x);
    s.x2 = std::max(s.x2, d.x);
  }
  for (int dy = -ry; dy <= ry; ++dy) {
    const Span s = rows[std::size_t(dy + ry)];
    for (int dx = s.x1; dx <= s.x2; ++dx) {
      const Point d{dx, dy};
      if (d == Point{} || range.contains(ellipse_angle(d, rx, ry)))
        pixel(c.x + dx, c.y + dy, fill_);
    }
  }
  ellipse_arc(c, start_deg, end_deg, rx, ry);
  line(c, ellipse_point(c, start_deg, rx, ry));
  line(c, ellipse_point(c, end_deg, rx, ry));
}

// Scanline flood: fills a row's whole run, then seeds one point per run of
// fillable pixels in the rows above and below. An explicit stack keeps a
// full-screen fill off the call stack; the visited map makes the fill end
// even when the fill colour is what is already there.
void Painter::flood_fill(Point seed, int border) {
  border &= 15;
  if (!Bitmap::inside(seed.x, seed.y) || screen_.get(seed.x, seed.y) == border) return;
  visited_.assign(std::size_t(kWidth) * kHeight, 0);
  std::uint8_t* const seen = visited_.data();
  const std::uint8_t* const pixels = screen_.data();
  // Only called with on-screen points.
  auto fillable = [&](int x, int y) {
    const std::size_t i = std::size_t(y) * kWidth + std::size_t(x);
    return !seen[i] && pixels[i] != border;
  };
  std::vector<Point> stack{seed};
  while (!stack.empty()) {
    const Point p = stack.back();
    stack.pop_back();
    if (!fillable(p.x, p.y)) continue;
    int x1 = p.x, x2 = p.x;
    while (x1 > 0 && fillable(x1 - 1, p.y)) --x1;
    while (x2 < kWidth - 1 && fillable(x2 + 1, p.y)) ++x2;
    std::memset(seen + std::size_t(p.y) * kWidth + x1, 1, std::size_t(x2 - x1 + 1));
    hspan(x1, x2, p.y, fill_);
    for (int y : {p.y - 1, p.y + 1}) {
      if (y < 0 || y >= kHeight) continue;
      bool in_run = false;
      for (int x = x1; x <= x2; ++x) {
        const bool f = fillable(x, y);
        if (f && !in_run) stack.push_back({x, y});
        in_run = f;
      }
    }
  }
}

// Even-odd scanline fill through pixel rows, span ends rounded to the
// nearest pixel; the outline drawn after it makes the boundary part of the
// shape. A
// polygon whose edges fold back on themselves (the mouse pointer's tail)
// fills nothing there and leaves the fold as its outline.
void Painter::fill_poly(std::span<const Point> points) {
  const std::size_t n = points.size();
  if (n == 0) return;
  int ymin = points[0].y, ymax = points[0].y;
  for (Point p : points) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  ymin = std::max(ymin, 0);
  ymax = std::min(ymax, kHeight - 1);
  std::vector<double> xs;
  for (int y = ymin; y <= ymax; ++y) {
    xs.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = points[i], b = points[(i + 1) % n];
      if (a.y == b.y) continue;
      const Point lo = a.y < b.y ? a : b, hi = a.y < b.y ? b : a;
      if (y < lo.y || y >= hi.y) continue;  // half-open, so a vertex counts once
      xs.push_back(lo.x + double(y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      hspan(int(std::lround(xs[i])), int(std::lround(xs[i + 1])), y, fill_);
  }
  for (std::size_t i = 0; i < n; ++i) line(points[i], points[(i + 1) % n]);
}

std::size_t Painter::image_size(Rect r) {
  r = normalized(r);
  return kImageHeader + std::size_t(r.x2 - r.x1 + 1) * std::size_t(r.y2 - r.y1 + 1);
}

void Painter::get_image(Rect r, std::uint8_t* buffer) const {
  r = normalized(r);
  write16(buffer, r.x2 - r.x1);
  write16(buffer + 2, r.y2 - r.y1);
  std::uint8_t* out = buffer + kImageHeader;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) *out++ = screen_.get(x, y);
}

void Painter::put_image(Point top_left, const std::uint8_t* buffer, Op op) {
  const int w = read16(buffer) + 1, h = read16(buffer + 2) + 1;
  const std::uint8_t* in = buffer + kImageHeader;
  const int x1 = std::max(top_left.x, 0), x2 = std::min(top_left.x + w - 1, kWidth - 1);
  if (x1 > x2) return;
  // A copied image hides what was under it; an exclusive-or one (a dragged
  // piece, a pointer) lets it show through.
  if (model_ && op == Op::Copy) model_->cover_image({x1, top_left.y, x2, top_left.y + h - 1});
  std::array<std::uint8_t, kWidth> span;
  for (int row = 0; row < h; ++row) {
    const int y = top_left.y + row;
    if (y < 0 || y >= kHeight) continue;
    const std::uint8_t* src = in + std::size_t(row) * std::size_t(w) + (x1 - top_left.x);
    const std::uint8_t* now = screen_.row(y) + x1;
    for (int i = 0; i <= x2 - x1; ++i)
      span[std::size_t(i)] = op == Op::Xor ? std::uint8_t(now[i] ^ src[i]) : src[i];
    screen_.write_span(y, x1, span.data(), x2 - x1 + 1);
  }
}

// ---- Text ----

double Painter::stroke_scale(int font, int size) {
  const double per_size = font == kGothicFont ? kGothicUnitsPerSize : kTriplexUnitsPerSize;
  return (size <= 0 ? 4 : size) * per_size;
}

// Vertical text is the horizontal rendering turned a quarter turn
// counter-clockwise, its bounding box's top left corner at the origin, so
// it reads upwards from the bottom.
Point Painter::TextFrame::map(int u, int v) const {
  if (vertical) return {origin.x + v, origin.y + width - 1 - u};
  return {origin.x + u, origin.y + v};
}

const StrokeFont* Painter::stroke_font() const {
  switch (style_.font) {
    case kDefaultFont:
      return nullptr;
    case kGothicFont:
      return &fonts_.gothic;
    default:  // every other stroked font stands in as triplex
      return &fonts_.triplex;
  }
}

void Painter::text(Point p, std::string_view s) {
  const TextFrame frame{p, text_width(s), style_.direction == 1};
  const int across = text_height() - 1, along = frame.width - 1;
  const Rect box = frame.vertical ? Rect{p.x, p.y, p.x + across, p.y + along}
                                  : Rect{p.x, p.y, p.x + along, p.y + across};
  const int chosen = color_;
  if (ink_rule_) color_ = ink_rule_(chosen, face_under(box)) & 15;
  if (const StrokeFont* font = stroke_font())
    text_stroked(frame, *font, s);
  else
    text_bitmap(frame, s);
  if (model_) model_->text(box, color_, s);
  color_ = chosen;
}

int Painter::face_under(Rect r) const {
  std::array<int, 16> seen{};
  for (int y = std::max(r.y1, 0); y <= std::min(r.y2, kHeight - 1); ++y)
    for (int x = std::max(r.x1, 0); x <= std::min(r.x2, kWidth - 1); ++x)
      ++seen[screen_.get(x, y) & 15];
  return int(std::max_element(seen.begin(), seen.end()) - seen.begin());
}

void Painter::glyph(Point p, const BitmapFont& font, std::uint8_t ch, int c) {
  for (int y = 0; y < font.height; ++y) {
    const std::uint8_t bits = font.row(ch, y);
    for (int x = 0; x < 8; ++x)
      if (bits & (0x80 >> x)) pixel(p.x + x, p.y + y, c);
  }
}

void Painter::text_bitmap(const TextFrame& frame, std::string_view s) {
  const int scale = std::max(style_.size, 1);
  const BitmapFont& font = fonts_.font8x8;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(s[i]);
    const int u0 = int(i) * kBitmapGlyph * scale;
    for (int gy = 0; gy < kBitmapGlyph; ++gy) {
      const std::uint8_t bits = font.row(ch, gy);
      for (int gx = 0; gx < kBitmapGlyph; ++gx) {
        if (!(bits & (0x80 >> gx))) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            const Point q = frame.map(u0 + gx * scale + sx, gy * scale + sy);
            pixel(q.x, q.y, color_);
          }
      }
    }
  }
}

void Painter::text_stroked(const TextFrame& frame, const StrokeFont& font, std::string_view s) {
  const double scale = stroke_scale(style_.font, style_.size);
  int pen = 0;  // font units along the text
  for (char c : s) {
    const StrokeGlyph& g = glyph_of(font, c);
    for (const auto& stroke : g.strokes) {
      auto at = [&](const std::array<int, 2>& q) {
        return frame.map(int(std::lround((q[0] - g.left + pen) * scale)),
                         int(std::lround((q[1] - font.top) * scale)));
      };
      Point last = at(stroke.front());
      pixel(last.x, last.y, color_);
      for (std::size_t i = 1; i < stroke.size(); ++i) {
        const Point next = at(stroke[i]);
        line(last, next);
        last = next;
      }
    }
    pen += g.right - g.left;
  }
}

int Painter::text_width(std::string_view s) const {
  const StrokeFont* font = stroke_font();
  if (!font) return int(s.size()) * kBitmapGlyph * std::max(style_.size, 1);
  int units = 0;
  for (char c : s) {
    const StrokeGlyph& g = glyph_of(*font, c);
    units += g.right - g.left;
  }
  return int(std::lround(units * stroke_scale(style_.font, style_.size)));
}

// The whole height a line of text may cover, from the capitals' top to the
// lowest descender.
int Painter::text_height() const {
  const StrokeFont* font = stroke_font();
  if (!font) return kBitmapGlyph * std::max(style_.size, 1);
  return int(std::lround((font->bottom - font->top) * stroke_scale(style_.font, style_.size))) + 1;
}

}  // namespace gfx
