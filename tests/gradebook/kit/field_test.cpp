// The entry fields: keys against the stored bytes, the text cells and how
// the field ends.
#include "gradebook/kit/field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gradebook/kit/panel.h"
#include "gradebook/shell/menubar.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "platform/files/dosfs.h"
#include "platform/frame/runtime.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

using namespace std::string_literals;

// Chooses which field routine field_screen calls: kName runs gb::yazkont, kDigits gb::saykont and
// kDigits1 gb::saykont1.
enum Kind { kName, kDigits, kDigits1 };
// How a case ends: Enter brings the call back to its caller, Esc leaves the field without coming
// back, or the script runs dry while the field still waits for a key.
enum Outcome { kReturned, kAbandoned, kStillReading };

// One scripted key press. Only kText reads the text member; the other two kinds send value, as a
// plain byte or as the scan code of an extended key.
struct Key {
  enum { kByte, kExtended, kText } kind;
  std::uint8_t value;
  const char* text = nullptr;
};
Key b(char c) { return {Key::kByte, static_cast<std::uint8_t>(c)}; }
Key x(std::uint8_t scan) { return {Key::kExtended, scan}; }
Key t(const char* utf8) { return {Key::kText, 0, utf8}; }

// Text cells count from 1, so column 18, row 11 has its top left pixel at (136, 160).
constexpr int kColumn = 18;
constexpr int kRow = 11;
// Fills the buffer before a run, so a byte the field never stored can be told from one it did.
constexpr char kUntouched = '~';

struct FieldCase {
  const char* name;
  Kind kind;
  int size;  // N: max = kColumn + N - 1
  std::vector<Key> keys;
  // Written with the s suffix, because a plain literal would end at the first \0 and drop the
  // bytes after it.
  std::string buffer;  // the first N + 1 bytes; "~" never written
  std::string cells;   // from the first cell on: glyphs, "." the work area
  Outcome outcome;
};

// In BackspaceThenType, a and b store "AB", Backspace steps back without erasing, c overwrites the
// B, and Enter puts the terminator at index 2: "AC\0~~". A full field keeps its mark one cell past
// its last column, hence "123_." for three digits. "\x9F" stands apart from a following A or E
// because both are hex digits and would be read into the escape.
const FieldCase kCases[] = {
    {"LettersAndASpace",
     kName,
     8,
     {b('a'), b('b'), b(' '), b('d'), b('\r')},
     "AB_D\0~~~~"s,
     "AB_D ....",
     kReturned},
    {"TurkishLettersStayLowerCase",
     kName,
     8,
     {t("ş"), b('a'), b('k'), b('\r')},
     "\x9F"
     "AK\0~~~~~"s,
     "\x9F"
     "AK .....",
     kReturned},
    {"SpaceIsItsOwnMark", kName, 4, {b('a'), b(' ')}, "A_~~~"s, "A_...", kStillReading},
    {"OnlyNameCharacters",
     kName,
     4,
     {b('1'), b('\x8E'), b('\xE0'), b('='), b('.'), b('\t'), b('['), b('>'), b('?'), b('@'), b('Z'),
      b('\r')},
     ">?@Z\0"s,
     ">?@Z ",
     kReturned},
    {"AllSixTurkishLetters",
     kName,
     6,
     {b('\x81'), b('\x87'), b('\x8D'), b('\x94'), b('\x9F'), b('\xA7'), b('\r')},
     "\x81\x87\x8D\x94\x9F\xA7\0"s,
     "\x81\x87\x8D\x94\x9F\xA7 ",
     kReturned},
    {"TurkishCapitalsAsTheirSmallLetters",
     kName,
     6,
     {t("Ş"), t("Ç"), t("Ğ"), t("Ö"), t("Ü"), t("İ"), b('\r')},
     "\x9F\x87\xA7\x94\x81I\0"s,
     "\x9F\x87\xA7\x94\x81I ",
     kReturned},
    {"ACapitalTypedIntoAFullFieldIsRefused",
     kName,
     2,
     {t("ş"), b('e'), t("Ş"), b('\r')},
     "\x9F"
     "E\0"s,
     "\x9F"
     "E ",
     kReturned},
    {"PastTheLastColumn",
     kDigits,
     3,
     {b('1'), b('2'), b('3'), b('4'), b('5')},
     "123~"s,
     "123_.",
     kStillReading},
    {"PastTheLastColumnThenEnter",
     kDigits1,
     3,
     {b('1'), b('2'), b('3'), b('4'), b('\r')},
     "123\0"s,
     "123 .",
     kReturned},
    {"SpaceOnAFullField", kName, 2, {b('a'), b('b'), b(' ')}, "AB~"s, "AB_.", kStillReading},
    {"DigitsOnly",
     kDigits,
     3,
     {b('a'), b('1'), b(' '), b('x'), b('9'), b('\r')},
     "19\0~"s,
     "19 .",
     kReturned},
    {"BackspaceOnEmpty", kName, 4, {b('\b')}, "~~~~~"s, "_ ...", kStillReading},
    {"BackspaceOnEmptyThenEnter", kDigits, 3, {b('\b'), b('\r')}, "\0~~~"s, "  ..", kReturned},
    {"EnterOnEmpty", kName, 4, {b('\r')}, "\0~~~~"s, " ....", kReturned},
    {"BackspaceKeepsTheByteUntilOverwritten",
     kName,
     4,
     {b('a'), b('b'), b('\b')},
     "AB~~~"s,
     "A_ ..",
     kStillReading},
    {"BackspaceThenType",
     kName,
     4,
     {b('a'), b('b'), b('\b'), b('c'), b('\r')},
     "AC\0~~"s,
     "AC ..",
     kReturned},
    {"BackspaceOnAFullField",
     kDigits1,
     2,
     {b('1'), b('2'), b('3'), b('\b')},
     "12~"s,
     "1_ ",
     kStillReading},
    {"BackspaceToEmpty", kName, 4, {b('a'), b('\b'), b('\b')}, "A~~~~"s, "_ ...", kStillReading},
    {"ArrowsAndFunctionKeysDoNothing",
     kName,
     4,
     {b('a'), x(dos::kLeft), x(dos::kRight), x(dos::kF1), x(27), x(13), b('b'), b('\r')},
     "AB\0~~"s,
     "AB ..",
     kReturned},
    {"ArrowAloneNeitherMovesNorEnds",
     kDigits,
     3,
     {x(dos::kDown), x(dos::kUp)},
     "~~~~"s,
     "....",
     kStillReading},
    {"EscAfterTwoOfThreeDigits", kDigits, 3, {b('1'), b('2'), b(27)}, "12~~"s, "....", kAbandoned},
    {"EscInANameField", kName, 8, {b('a'), b(27)}, "A~~~~~~~~"s, ".........", kAbandoned},
};

// A screen function takes no arguments, so the running case, its buffer and its result pass
// through these globals.
const FieldCase* g_case = nullptr;
// Must hold the widest case plus its terminator: 8 characters and one byte, 9 of the 16.
char g_buffer[16];
bool g_returned = false;

gb::Next field_screen() {
  gb::sil();
  // The last column is inclusive: size 8 gives 18 + 8 - 1 = 25.
  const auto max = static_cast<std::int16_t>(kColumn + g_case->size - 1);
  switch (g_case->kind) {
    case kName:
      gb::yazkont(g_buffer, kColumn, kRow, kColumn, max);
      break;
    case kDigits:
      gb::saykont(g_buffer, kColumn, kRow, kColumn, max);
      break;
    case kDigits1:
      gb::saykont1(g_buffer, kColumn, kRow, kColumn, max);
      break;
  }
  // Reached only when the field call comes back, which is what separates kReturned from the other
  // two outcomes.
  g_returned = true;
  return {gb::kontrol};
}

// The byte a text cell shows, "." for a cell still showing the work area,
// "#" for anything else.
char cell(int column, int row) {
  const gfx::BitmapFont& font = platform::fonts().font8x16;
  const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
  bool work_area = true;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      work_area = work_area && platform::screen().get(x0 + x, y0 + y) == 8;
  // Decided before the glyphs: a cell painted black is a space, while one still in colour 8 has
  // not been drawn on.
  if (work_area) return '.';
  auto shows = [&](int ch) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The top bit of a font row is its leftmost pixel.
        const bool ink = font.row(static_cast<std::uint8_t>(ch), y) & (0x80u >> x);
        if (platform::screen().get(x0 + x, y0 + y) != (ink ? 7 : 0)) return false;
      }
    }
    return true;
  };
  // Space and underscore go first, so a higher code with the same picture cannot be reported in
  // their place.
  for (int ch : {' ', '_'})
    if (shows(ch)) return static_cast<char>(ch);
  // The lowest matching code wins; the range runs to 255 to take in the Turkish letters, such as
  // 0x9F.
  for (int ch = 33; ch < 256; ++ch)
    if (shows(ch)) return static_cast<char>(ch);
  return '#';
}

// GoogleTest finds this by argument lookup and prints the case name in place of a dump of the
// struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldTest : public GradebookTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTest, KeysAgainstBufferCellsAndOutcome) {
  const FieldCase& c = GetParam();
  // The globals outlive a test, so each case sets all three again before its keys are queued.
  g_case = &c;
  g_returned = false;
  std::memset(g_buffer, kUntouched, sizeof g_buffer);
  for (const Key& k : c.keys) {
    if (k.kind == Key::kByte) backend_.key(k.value);
    if (k.kind == Key::kExtended) backend_.ext(k.value);
    if (k.kind == Key::kText) backend_.text(k.text);
  }
  if (c.outcome == kAbandoned) backend_.ext(dos::kF1);  // the main loop answers it
  run_screens_from(field_screen);
  snap(std::string("field-") + c.name);

  // The explicit length compares the bytes beyond the terminator too.
  EXPECT_EQ(std::string(g_buffer, c.buffer.size()), c.buffer);
  std::string cells;
  for (std::size_t i = 0; i < c.cells.size(); ++i)
    cells += cell(kColumn + static_cast<int>(i), kRow);
  EXPECT_EQ(cells, c.cells);
  // False is expected for both other outcomes; an abandoned case is then told apart by the picture
  // below.
  EXPECT_EQ(g_returned, c.outcome == kReturned);
  if (c.outcome == kAbandoned) {
    EXPECT_TRUE(shows("field-abandoned-then-file-menu"))
        << "the work area cleared, F1 reached the main menu loop";
  }
}

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Fields, FieldTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Keys that wait before the field starts are its first keys.
TEST_F(GradebookTest, KeysTypedAheadAreTheFieldsFirstKeys) {
  g_case = &kCases[0];
  std::memset(g_buffer, kUntouched, sizeof g_buffer);
  backend_.keys("ab d\r");
  open_display();
  gb::sil();
  dos::delay(1000);  // the keys arrive while the screen is busy
  // Columns 18 to 25, eight characters. The field is called directly here, so the typed Enter has
  // to end it.
  gb::yazkont(g_buffer, kColumn, kRow, kColumn, kColumn + 7);
  // The typed space is stored as an underscore, and the comparison also relies on the terminator
  // Enter writes.
  EXPECT_STREQ(g_buffer, "AB_D");
}

// The back end hears of every field, its kind and its end, however it
// ends (the page opens the on-screen keyboard for it and closes it after).
gb::Next name_then_digits() {
  // Nine and seven columns, each with one byte more for the terminator.
  char name[10], number[8];
  gb::yazkont(name, kColumn, kRow, kColumn, kColumn + 8);
  gb::saykont(number, kColumn, kRow + 1, kColumn, kColumn + 6);
  return {gb::kontrol};
}

TEST_F(GradebookTest, TheBackEndHearsEachFieldBeginAndEnd) {
  // Enter ends the name after "ali", Esc abandons the number after "12", and F1 is left for the
  // main menu loop.
  backend_.keys("ali\r12").key(27).ext(dos::kF1);
  run_screens_from(name_then_digits);
  const std::vector<std::string> expected = {"text", "end", "digits", "end"};
  EXPECT_EQ(backend_.entry_fields(), expected) << "Enter ends the name, Esc the number";
}

// An abandoned operation never closes its file; the main menu loop does.
gb::Next open_then_field() {
  gb::ls = dos::fopen("c:\\zermin\\sinif.dat", "a+");
  char buffer[4];
  gb::saykont(buffer, kColumn, kRow, kColumn, kColumn + 2);
  return {gb::kontrol};
}

TEST_F(GradebookTest, EscInAFieldLeavesNoFileOpen) {
  backend_.keys("1").key(27);
  bool opened = false;
  // Latches whether the file was ever seen open while the screens ran. Without it, the closed file
  // at the end would also pass if the open had failed.
  backend_.on_pump = [&] { opened = opened || gb::ls.is_open(); };
  run_screens_from(open_then_field);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(gb::ls.is_open());
}

}  // namespace
}  // namespace gbtest
