#include "platform/picture/text_model.h"

#include <algorithm>
#include <tuple>

namespace gfx {
namespace {

// Bars kept to find what a text stands on: more than any screen draws
// between two clears; the oldest go first.
constexpr std::size_t kMaxBars = 512;
constexpr int kHighlightFace = 1;

Rect sorted(Rect r) {
  if (r.x1 > r.x2) std::swap(r.x1, r.x2);
  if (r.y1 > r.y2) std::swap(r.y1, r.y2);
  return r;
}

bool meet(const Rect& a, const Rect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool holds(const Rect& outer, const Rect& inner) {
  return outer.x1 <= inner.x1 && inner.x2 <= outer.x2 && outer.y1 <= inner.y1 &&
         inner.y2 <= outer.y2;
}

bool holds_point(const Rect& r, int x, int y) {
  return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

bool on_screen(const Rect& r) { return meet(r, {0, 0, kWidth - 1, kHeight - 1}); }

bool blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == 0; });
}

Rect cell_box(int column, int row, int count) {
  return {column * 8, row * 16, (column + count) * 8 - 1, row * 16 + 15};
}

}  // namespace

const TextModel::Bar* TextModel::bar_under(const Rect& box) const {
  const int cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
  for (auto it = bars_.rbegin(); it != bars_.rend(); ++it)
    if (holds_point(it->box, cx, cy)) return &*it;
  return nullptr;
}

void TextModel::remove_texts(const Rect& box) {
  std::erase_if(texts_, [&](const ShownText& t) { return meet(t.box, box); });
}

void TextModel::remove_cells(const Rect& box) {
  const int c1 = std::max(box.x1 / 8, 0), c2 = std::min(box.x2 / 8, kColumns - 1);
  const int r1 = std::max(box.y1 / 16, 0), r2 = std::min(box.y2 / 16, kRows - 1);
  for (int r = r1; r <= r2; ++r) {
    if (cells_in_row_[std::size_t(r)] == 0) continue;
    for (int c = c1; c <= c2; ++c) {
      Cell& cell = cells_[std::size_t(r * kColumns + c)];
      if (cell.set) --cells_in_row_[std::size_t(r)];
      cell = Cell{};
    }
  }
}

void TextModel::text(Rect box, int colour, std::string_view bytes) {
  box = sorted(box);
  if (bytes.empty() || !on_screen(box)) return;
  // The same words drawn again over themselves (a label redrawn, a text and
  // its shadow) are one text: the last drawn.
  std::erase_if(texts_, [&](const ShownText& t) {
    return meet(t.box, box) && (t.text == bytes || (t.box.x1 == box.x1 && t.box.y1 == box.y1));
  });
  ShownText t;
  t.box = box;
  t.colour = colour & 15;
  if (const Bar* under = bar_under(box)) {
    t.background = under->face;
    t.background_serial = under->serial;
    t.background_box = under->box;
  }
  t.serial = ++serial_;
  t.text = std::string(bytes);
  texts_.push_back(std::move(t));
}

void TextModel::cell(int column, int row, int colour, std::uint8_t ch) {
  if (column < 0 || row < 0 || column >= kColumns || row >= kRows) return;
  remove_texts(cell_box(column, row, 1));
  Cell& cell = cells_[std::size_t(row * kColumns + column)];
  if (!cell.set) ++cells_in_row_[std::size_t(row)];
  cell = {ch, std::uint8_t(colour & 15), true, ++serial_};
}

void TextModel::cover(Rect box, int face) {
  box = sorted(box);
  if (!on_screen(box)) return;
  cover_image(box);
  bars_.push_back({box, face & 15, ++serial_});
  if (bars_.size() > kMaxBars) bars_.erase(bars_.begin());
}

void TextModel::cover_image(Rect box) {
  box = sorted(box);
  if (!on_screen(box)) return;  // nothing drawn, nothing hidden
  remove_texts(box);
  remove_cells(box);
  std::erase_if(bars_, [&](const Bar& b) { return holds(box, b.box); });
  ++serial_;
}

void TextModel::clear() {
  texts_.clear();
  bars_.clear();
  cells_.fill(Cell{});
  cells_in_row_.fill(0);
  ++serial_;
}

// Cells written side by side in one colour read as the text a program put
// there with one cprintf; the blanks at either end are left out.
void TextModel::cell_runs(std::vector<ShownText>& out) const {
  for (int r = 0; r < kRows; ++r) {
    if (cells_in_row_[std::size_t(r)] == 0) continue;
    int c = 0;
    while (c < kColumns) {
      const Cell& first = cells_[std::size_t(r * kColumns + c)];
      if (!first.set) {
        ++c;
        continue;
      }
      ShownText run;
      run.cells = true;
      run.colour = first.colour;
      int end = c;
      for (; end < kColumns; ++end) {
        const Cell& x = cells_[std::size_t(r * kColumns + end)];
        if (!x.set || x.colour != first.colour) break;
        run.text.push_back(char(x.ch));
        run.serial = std::max(run.serial, x.serial);
      }
      const std::size_t lead = run.text.find_first_not_of(' ');
      if (lead != std::string::npos && run.colour != 0) {
        const std::size_t tail = run.text.find_last_not_of(' ');
        run.box = cell_box(c + int(lead), r, int(tail - lead + 1));
        run.text = run.text.substr(lead, tail - lead + 1);
        out.push_back(std::move(run));
      }
      c = end;
    }
  }
}

// A highlight is told from a blue button by its neighbours: the entries of
// a menu or a bar are bars in one row or column, and the highlighted one is
// the only blue one among them (the hint buttons of a strip are all blue).
bool TextModel::highlighted(const ShownText& t) const {
  if (t.background != kHighlightFace) return false;
  const Rect& own = t.background_box;
  return std::any_of(bars_.begin(), bars_.end(), [&](const Bar& b) {
    const bool in_row = b.box.y1 == own.y1 && b.box.y2 == own.y2;
    const bool in_column = b.box.x1 == own.x1 && b.box.x2 == own.x2;
    return b.face != kHighlightFace && (in_row != in_column);
  });
}

std::vector<ShownText> TextModel::visible() const {
  std::vector<ShownText> out;
  out.reserve(texts_.size() + kRows);
  for (const ShownText& t : texts_) {
    const int ground = t.background < 0 ? 0 : t.background;
    if (t.colour == ground || blank(t.text)) continue;
    out.push_back(t);
    out.back().lit = highlighted(t);
  }
  cell_runs(out);
  // Sorted as small keys, then moved into place once: cheaper than moving
  // the texts about while sorting.
  struct Order {
    int y, x;
    std::uint64_t serial;
    std::size_t at;
  };
  std::vector<Order> order;
  order.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    order.push_back({out[i].box.y1, out[i].box.x1, out[i].serial, i});
  std::sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
    return std::tie(a.y, a.x, a.serial) < std::tie(b.y, b.x, b.serial);
  });
  std::vector<ShownText> sorted_texts;
  sorted_texts.reserve(out.size());
  for (const Order& o : order) sorted_texts.push_back(std::move(out[o.at]));
  return sorted_texts;
}

}  // namespace gfx
