// The model of the visible texts, fed by the painter: what is seen after a
// series of drawings, the highlight, the reading order, and that keeping it
// changes no pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/picture/painter.h"
#include "platform/picture/text_model.h"

namespace gfx {
namespace {

// The function-local static loads the fonts on the first call, and every later painter gets a
// reference to the same set, which lives until the program ends.
const FontSet& fonts() {
  static const FontSet set = load_fonts(FontPaths{});
  return set;
}

using Drawing = std::function<void(Painter&, TextModel&)>;

// Sets the painter's colour and leaves it set, but uses whatever text style is current, so a case
// wanting another font calls set_text_style first.
void text(Painter& p, int x, int y, int colour, const char* s) {
  p.set_color(colour);
  p.text({x, y}, s);
}

void bar(Painter& p, Rect r, int face) {
  p.set_fill(face);
  p.bar(r);
}

// The menu entries as a program draws them: blue for the highlighted one.
void entries(Painter& p, int lit) {
  // Bar i spans y 60 + 30i to 80 + 30i; with lit = 1 the one at 90 to 110 gets fill 1 and the
  // others 4. The bars must come before the words, since a bar drawn over a text removes it from
  // the model.
  for (int i = 0; i < 3; ++i) bar(p, {30, 60 + 30 * i, 120, 80 + 30 * i}, i == lit ? 1 : 4);
  text(p, 40, 66, 15, "Bir");
  text(p, 40, 96, 15, "Iki");
  text(p, 40, 126, 15, "Uc");
}

// Keeps the order of visible(), so comparing the result with a list checks the reading order as
// well as the words.
std::vector<std::string> words(const std::vector<ShownText>& shown) {
  std::vector<std::string> out;
  for (const ShownText& t : shown) out.push_back(t.text);
  return out;
}

// One drawing and the texts it must leave. The drawing gets the model beside the painter because
// character cells are fed to the model directly.
struct SeenCase {
  const char* name;
  Drawing draw;
  std::vector<std::string> seen;  // in reading order
};

const SeenCase kSeen[] = {
    {"ATextIsSeen", [](Painter& p, TextModel&) { text(p, 10, 10, 15, "Dosya"); }, {"Dosya"}},
    {"AnEmptyOrBlankTextIsNothing",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "");
       text(p, 10, 30, 15, "   ");
     },
     {}},
    {"ABarOverItsBoxRemovesIt",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "Dosya");
       bar(p, {0, 0, 100, 30}, 8);
     },
     {}},
    {"ABarOverPartOfItRemovesIt",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "Dosya");
       // Five letters 8 pixels wide put "Dosya" at x 10 to 49, y 10 to 17. Sharing only row 17
       // with the bar is enough to lose the whole text; it is not cut down to the uncovered
       // letters.
       bar(p, {40, 17, 200, 200}, 8);  // only the last letters' bottom row
     },
     {}},
    {"ABarBesideItKeepsIt",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "Dosya");
       bar(p, {50, 10, 200, 200}, 8);  // "Dosya" ends at x 49
       bar(p, {0, 18, 200, 200}, 8);   // and at y 17
     },
     {"Dosya"}},
    {"AClearRemovesEverything",
     [](Painter& p, TextModel& m) {
       text(p, 10, 10, 15, "Dosya");
       // This cell never went through the painter, yet the painter's clear must drop it too.
       m.cell(3, 3, 7, 'A');
       p.clear();
     },
     {}},
    {"ACopiedImageRemovesWhatItCovers",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "Dosya");
       text(p, 10, 100, 15, "Kalan");
       std::vector<std::uint8_t> image(Painter::image_size({0, 0, 20, 20}));
       p.get_image({0, 0, 20, 20}, image.data());
       // The 21 by 21 image lands on 5 to 25 both ways, over the start of "Dosya" and far above
       // "Kalan". It carries pixels of "Dosya" itself, but a copy still counts as a cover.
       p.put_image({5, 5}, image.data(), Op::Copy);
     },
     {"Kalan"}},
    {"AnExclusiveOrImageLetsItShowThrough",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "Dosya");
       std::vector<std::uint8_t> image(Painter::image_size({0, 0, 20, 20}));
       p.get_image({0, 0, 20, 20}, image.data());
       p.put_image({5, 5}, image.data(), Op::Xor);
     },
     {"Dosya"}},
    {"TheSameTextRedrawnIsOneText",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "Dosya");
       text(p, 10, 10, 15, "Dosya");
     },
     {"Dosya"}},
    {"AShadowAndItsTextAreOne",
     [](Painter& p, TextModel&) {
       bar(p, {0, 0, 200, 100}, 8);
       text(p, 12, 12, 0, "Baslik");
       // The same word two pixels up and left of its black shadow: the overlapping pair must be
       // reported once.
       text(p, 10, 10, 14, "Baslik");
     },
     {"Baslik"}},
    {"ANewTextAtTheSamePlaceReplacesTheOld",
     [](Painter& p, TextModel&) {
       text(p, 10, 10, 15, "12");
       // No bar is drawn in between, so the new text alone has to displace the old one.
       text(p, 10, 10, 15, "13");
     },
     {"13"}},
    {"ATextInItsBarsColourIsUnseen",
     [](Painter& p, TextModel&) {
       bar(p, {0, 0, 200, 100}, 4);
       text(p, 10, 10, 4, "Gizli");
       text(p, 10, 150, 0, "Siyah");  // black on the black screen
     },
     {}},
    {"ReadingOrderIsTopToBottomThenLeftToRight",
     [](Painter& p, TextModel&) {
       // Drawn in exactly the reverse of the expected order, so an answer in drawing order would
       // fail.
       text(p, 300, 200, 15, "dort");
       text(p, 10, 200, 15, "uc");
       text(p, 300, 10, 15, "iki");
       text(p, 10, 10, 15, "bir");
     },
     {"bir", "iki", "uc", "dort"}},
    {"CellsSideBySideAreOneText",
     [](Painter&, TextModel& m) {
       // Arguments are column, row, colour and character. Neighbouring cells of one colour join
       // into a run; a blank cell yields no text, and the colour change between columns 21 and 22
       // splits X from Y.
       for (int i = 0; i < 4; ++i) m.cell(10 + i, 5, 15, std::uint8_t("ALI_"[i]));
       m.cell(20, 5, 15, ' ');
       m.cell(21, 5, 15, 'X');
       m.cell(22, 5, 14, 'Y');  // another colour: another text
     },
     {"ALI_", "X", "Y"}},
    {"ACellRewrittenIsItsNewCharacter",
     [](Painter&, TextModel& m) {
       m.cell(10, 5, 15, 'A');
       m.cell(11, 5, 15, '_');
       // Column 11 is written twice and the last write wins, giving "AB_" and not a second text.
       m.cell(11, 5, 15, 'B');
       m.cell(12, 5, 15, '_');
     },
     {"AB_"}},
    {"VerticalTextHasAnUprightBox",
     [](Painter& p, TextModel&) {
       p.set_text_style({kTriplexFont, 1, 3});
       text(p, 110, 120, 15, "Yeni Kayit");
       p.set_text_style({});
       bar(p, {100, 100, 140, 118}, 8);  // above it: it stays
     },
     {"Yeni Kayit"}},
};

class TextModelSeen : public ::testing::TestWithParam<SeenCase> {};

TEST_P(TextModelSeen, LeavesTheseTextsVisible) {
  Bitmap screen;
  Painter painter(screen, fonts());
  TextModel model;
  // The model has to be attached before drawing, because it learns of the painter's output only as
  // it is drawn. Screen and model are new for each case, so nothing carries over.
  painter.set_text_model(&model);
  GetParam().draw(painter, model);
  EXPECT_EQ(words(model.visible()), GetParam().seen);
}

// The case name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drawings, TextModelSeen, ::testing::ValuesIn(kSeen),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(TextModel, CellsUnderABarAreGoneAndTheirNeighboursStay) {
  TextModel model;
  for (int c = 0; c < 6; ++c) model.cell(10 + c, 5, 15, std::uint8_t('A' + c));
  // Cells are 8 by 16 pixels: x 96 to 111 is columns 96/8 = 12 to 111/8 = 13, and y 80 to 95 is
  // row 5. C and D go, and the gap splits the run in two.
  model.cover({96, 80, 111, 95}, 8);  // columns 12 and 13 of row 5
  EXPECT_EQ(words(model.visible()), (std::vector<std::string>{"AB", "EF"}));
}

TEST(TextModel, ABarOffTheScreenHidesNothing) {
  TextModel model;
  model.cell(0, 0, 15, 'A');
  model.text({0, 20, 7, 27}, 15, "B");
  // The right edge, -1, is one pixel short of both texts, while the rows do overlap them. Clamping
  // the rectangle to x 0 instead of discarding it would hide both.
  model.cover({-20, -20, -1, 100}, 8);  // left of the screen: drawn nowhere
  EXPECT_EQ(words(model.visible()), (std::vector<std::string>{"A", "B"}));
}

TEST(TextModel, KnowsTheBoxAndColourOfAText) {
  Bitmap screen;
  Painter p(screen, fonts());
  TextModel model;
  p.set_text_model(&model);
  bar(p, {0, 0, 300, 100}, 8);
  text(p, 20, 30, 14, "Ad");
  const std::vector<ShownText> shown = model.visible();
  ASSERT_EQ(shown.size(), 1u);
  // Box corners are inclusive: two 8-pixel letters from x 20 end at 20 + 16 - 1 = 35, and 8 rows
  // from y 30 end at 37.
  EXPECT_EQ(shown[0].box.x1, 20);
  EXPECT_EQ(shown[0].box.y1, 30);
  EXPECT_EQ(shown[0].box.x2, 35);
  EXPECT_EQ(shown[0].box.y2, 37);
  EXPECT_EQ(shown[0].colour, 14);
  EXPECT_EQ(shown[0].background, 8);
}

struct LitCase {
  const char* name;
  Drawing draw;
  std::vector<std::string> lit;
};

// Fill 1 alone does not make a text lit: it needs a neighbouring entry on another fill, as the
// button strip and the lone panel show.
const LitCase kLit[] = {
    {"TheBlueEntryOfAColumn", [](Painter& p, TextModel&) { entries(p, 1); }, {"Iki"}},
    {"TheBlueEntryOfARow",
     [](Painter& p, TextModel&) {
       bar(p, {20, 14, 110, 32}, 1);
       bar(p, {120, 14, 200, 32}, 4);
       text(p, 40, 20, 15, "Dosya");
       text(p, 130, 20, 15, "Liste");
     },
     {"Dosya"}},
    {"NotAStripOfBlueButtons",
     [](Painter& p, TextModel&) {
       bar(p, {10, 455, 110, 470}, 1);
       bar(p, {115, 455, 195, 470}, 1);
       text(p, 30, 460, 15, "F1 Dosya");
       text(p, 120, 460, 15, "F2 Arama");
     },
     {}},
    {"NotALoneBluePanel",
     [](Painter& p, TextModel&) {
       bar(p, {100, 100, 300, 200}, 1);
       text(p, 120, 150, 15, "Mesaj");
     },
     {}},
    {"TheHighlightMovesWithTheRedraw",
     [](Painter& p, TextModel&) {
       entries(p, 0);
       // The second pass repaints every bar, so the first entry loses its blue, and the old words
       // are covered before being drawn again.
       entries(p, 2);
     },
     {"Uc"}},
};

class TextModelLit : public ::testing::TestWithParam<LitCase> {};

TEST_P(TextModelLit, MarksTheHighlightedEntry) {
  Bitmap screen;
  Painter painter(screen, fonts());
  TextModel model;
  painter.set_text_model(&model);
  GetParam().draw(painter, model);
  std::vector<std::string> lit;
  for (const ShownText& t : model.visible())
    if (t.lit) lit.push_back(t.text);
  EXPECT_EQ(lit, GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(Drawings, TextModelLit, ::testing::ValuesIn(kLit),
                         [](const auto& c) { return std::string(c.param.name); });

// Compares with less-than, so the number must rise, not merely differ, both when a text is added
// and when a cover removes it.
TEST(TextModel, GenerationChangesWithEveryDrawingThatMatters) {
  TextModel model;
  const std::uint64_t start = model.generation();
  model.text({0, 0, 7, 7}, 15, "A");
  const std::uint64_t after_text = model.generation();
  model.cover({0, 0, 7, 7}, 4);
  EXPECT_LT(start, after_text);
  EXPECT_LT(after_text, model.generation());
}

// Every primitive drawn with and without the model: the same pixels.
TEST(TextModel, ChangesNoPixel) {
  // Takes only the painter, so the same calls run with and without a model attached.
  auto draw = [](Painter& p) {
    entries(p, 1);
    p.set_text_style({kTriplexFont, 1, 3});
    text(p, 110, 120, 15, "Yeni Kayit");
    p.set_text_style({kGothicFont, 0, 4});
    text(p, 150, 10, 14, "Velkora 2000");
    p.set_text_style({kDefaultFont, 0, 2});
    // A hex escape runs on through every hex digit after it; here y and k end each one, so both
    // stay single bytes.
    text(p, 300, 300, 12, "B\x81y\x81k");
    std::vector<std::uint8_t> image(Painter::image_size({0, 0, 50, 50}));
    p.get_image({0, 0, 50, 50}, image.data());
    p.put_image({400, 400}, image.data(), Op::Copy);
    // Overlaps the copy just placed at (400, 400), so the exclusive-or works on drawn pixels and
    // not only on black.
    p.put_image({410, 410}, image.data(), Op::Xor);
    p.bar3d({200, 200, 260, 260}, 3, true);
  };
  Bitmap plain, modelled;
  Painter a(plain, fonts()), b(modelled, fonts());
  TextModel model;
  b.set_text_model(&model);
  draw(a);
  draw(b);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differing += plain.get(x, y) != modelled.get(x, y);
  EXPECT_EQ(differing, 0);
  // Guards against an empty success: equal pixels would prove nothing if the model had never been
  // fed.
  EXPECT_FALSE(model.visible().empty());
}

}  // namespace
}  // namespace gfx
