// The search: the three kinds' dialogs, the matching rule, the result
// screen and its moves through every match.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gradebook/kit/menu_state.h"
#include "gradebook/records/entries.h"
#include "gradebook/shell/menus.h"
#include "gradebook/store/state.h"
#include "platform/dos/console.h"
#include "tests/gradebook/records/records_fixture.h"

namespace gbtest {
namespace {

constexpr Box kLeftArrow = {490, 330, 520, 360}, kRightArrow = {540, 330, 570, 360};

const Bytes kAli = record("ALI", "VELI", "12", 10, 20, 30);
const Bytes kAlihan = record("ALIHAN", "KAYA", "012", 40, 50, 60);
const Bytes kAyse = record("AYSE", "VELI", "300", 70, 80, 90);
const Bytes kAli2 = record("ALI", "DEMIR", "400", 1, 2, 3);
const Bytes kAli3 = record("ALI", "UZUN", "500", 4, 5, 6);
const Bytes kEmptyName = record("", "BOS", "600", 0, 0, 0);

class Search : public RecordsTest {
 protected:
  // The search of this kind started with the key typed.
  void search(int kind, const char* key) {
    gb::menu.search_kind = static_cast<std::int16_t>(kind);
    backend_.wait(1).keys(key).key('\r');
  }

  // "Bulunan", "Su Anda" and the student number of the record on show.
  static ::testing::AssertionResult result(int found, int on_show, const char* ogrno) {
    auto ok = text_at(500, 205, std::to_string(found), 14, 0);
    if (ok) ok = text_at(500, 285, std::to_string(on_show), 14, 0);
    if (ok) ok = text_at(260, 245, ogrno, 14, 0);
    return ok;
  }

  static ::testing::AssertionResult no_match() {
    return text_at(120, 140, "Aradiginiz Kayit Bulunamdi", 15, 4);
  }

  static bool arrow_lit(const Box& b) { return px(b.x1 + 8, b.y1 + 8) == 1; }
};

TEST_F(Search, EachKindHasItsDialog) {
  struct Case {
    int kind;
    const char* title;
  };
  for (const Case c : {Case{1, "Ada G\x94re Arama"}, Case{2, "Soyada G\x94re Arama"},
                       Case{3, "Ogr. Nosuna G\x94re Arama"}}) {
    SCOPED_TRACE(c.title);
    restart();
    lay_class(kAli);
    gb::menu.search_kind = static_cast<std::int16_t>(c.kind);
    backend_.wait(1);
    run(gb::adara);
    EXPECT_TRUE(shows("search-dialog-" + std::to_string(c.kind)));
  }
}

// Which records a key finds, by the count shown.
TEST_F(Search, AKeyFindsTheRecordsWhoseFieldEqualsItWhole) {
  struct Case {
    const char* what;
    int kind;
    const char* key;
    int found;  // 0: the no-match notice
    const char* first_ogrno;
  };
  const Case cases[] = {
      {"small letters find capitals, never a longer name", 1, "ali", 3, "12"},
      {"capitals", 1, "ALIHAN", 1, "012"},
      {"surname", 2, "veli", 2, "12"},
      {"a number is compared as text", 3, "12", 1, "12"},
      {"a leading zero is part of the number", 3, "012", 1, "012"},
      {"a prefix finds nothing", 1, "AL", 0, nullptr},
      {"an empty key finds the empty field", 1, "", 1, "600"},
      {"an empty key and no empty field", 2, "", 0, nullptr},
      {"a Turkish letter matches only its own byte", 2,
       "\x9F"
       "en",
       1, "700"},
  };
  const Bytes file = kAli + kAlihan + kAyse + kAli2 + kAli3 + kEmptyName +
                     record("ZEKI",
                            "\x9F"
                            "EN",
                            "700", 0, 0, 0) +
                     record("ZEKI",
                            "\x9E"
                            "EN",
                            "800", 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    lay_class(file);
    search(c.kind, c.key);
    run(gb::adara);
    if (c.found == 0) {
      EXPECT_TRUE(no_match());
    } else {
      EXPECT_TRUE(result(c.found, 1, c.first_ogrno));
    }
  }
}

TEST_F(Search, TheResultScreenShowsTheFirstMatch) {
  lay_class(kAyse + kAli + kAli2);
  search(1, "ali");
  run(gb::adara);
  // The captions and the first match's values, the class file's name, the
  // counts, the keys and the arrows, neither lit, and the ornament.
  EXPECT_TRUE(shows("search-result"));
  EXPECT_TRUE(result(2, 1, "12"));
}

// The arrows (and M, K, which a screen loop takes for them) move through
// the matches and stop at the ends, lighting the arrow of the move.
TEST_F(Search, TheArrowsMoveThroughTheMatchesAndStopAtTheEnds) {
  struct Move {
    const char* keys;  // bytes; "R" and "L" stand for the extended arrows
    int on_show;
    const char* ogrno;
    bool right_lit;
  };
  const Move moves[] = {
      {"R", 2, "400", true},  {"R", 3, "500", true},      {"R", 3, "500", true},
      {"L", 2, "400", false}, {"L", 1, "12", false},      {"L", 1, "12", false},
      {"M", 2, "400", true},  {"mk\r5x", 2, "400", true}, {"K", 1, "12", false},
  };
  std::string so_far;
  for (const Move& m : moves) {
    so_far += m.keys;
    SCOPED_TRACE(so_far);
    restart();
    lay_class(kAli + kAyse + kAli2 + kAlihan + kAli3);
    search(1, "ALI");
    for (char ch : so_far) {
      if (ch == 'R')
        backend_.ext(dos::kRight);
      else if (ch == 'L')
        backend_.ext(dos::kLeft);
      else
        backend_.key(static_cast<std::uint8_t>(ch));
    }
    run(gb::adara);
    EXPECT_TRUE(result(3, m.on_show, m.ogrno));
    EXPECT_EQ(arrow_lit(kRightArrow), m.right_lit);
    EXPECT_EQ(arrow_lit(kLeftArrow), !m.right_lit);
  }
  EXPECT_TRUE(shows("search-moved"));
}

TEST_F(Search, OneMatchStaysOnShowWhicheverWayItMoves) {
  lay_class(kAyse + kAlihan);
  search(1, "AYSE");
  backend_.ext(dos::kRight).ext(dos::kLeft).ext(dos::kRight);
  run(gb::adara);
  EXPECT_TRUE(result(1, 1, "300"));
}

// Every match is kept: past twenty the count is true and the last one can
// be reached.
TEST_F(Search, MoreThanTwentyMatchesAreAllCountedAndShown) {
  Bytes file;
  for (int i = 0; i < 25; ++i) {
    char no[8];
    std::snprintf(no, sizeof no, "%d", 1000 + i);
    file += record("ALI", "CAN", no, i, 0, 0) + (i % 5 == 0 ? kAyse : "");
  }
  lay_class(file);
  search(2, "can");
  for (int i = 0; i < 30; ++i) backend_.ext(dos::kRight);
  run(gb::adara);
  EXPECT_TRUE(shows("search-twenty-five"));
  EXPECT_TRUE(result(25, 25, "1024"));
  EXPECT_TRUE(text_at(260, 285, "24", 14, 0));
  EXPECT_EQ(class_bytes(), file) << "the search never writes";
}

TEST_F(Search, SpaceSearchesAgainInTheSameClassAndEscEnds) {
  lay_class(kAli + kAyse + kAli2);
  search(3, "300");
  backend_.key(' ').keys("400\r");
  run(gb::adara);
  EXPECT_TRUE(result(1, 1, "400")) << "the second key's match";

  restart();
  lay_class(kAli + kAyse);
  search(3, "300");
  backend_.key(' ');
  run(gb::adara);
  EXPECT_TRUE(shows("search-dialog-3")) << "the dialog again";
  EXPECT_TRUE(gb::ls.is_open()) << "the class stays open for the next search";

  restart();
  lay_class(kAli + kAyse);
  search(1, "ALI");
  backend_.key(27);
  run(gb::adara);
  EXPECT_TRUE(student_entry_current());
  EXPECT_FALSE(gb::ls.is_open());
  EXPECT_EQ(count({16, 45, 623, 450}, 14), 0) << "the work area is cleared";
  EXPECT_EQ(class_bytes(), kAli + kAyse);
}

TEST_F(Search, TheNoMatchNoticeEndsInTheMainLoop) {
  lay_class(kAli);
  search(1, "ZEKI");
  run(gb::adara);
  EXPECT_TRUE(shows("search-no-match"));

  restart();
  lay_class(kAli);
  search(1, "ZEKI");
  backend_.key('x');
  run(gb::adara);
  EXPECT_TRUE(student_entry_current());
  EXPECT_FALSE(gb::ls.is_open());
}

// Bytes after the last whole record are never compared.
TEST_F(Search, ATrailingPartialRecordIsNotCompared) {
  lay_class(kAli + Bytes(1, '\0'));
  search(3, "");
  run(gb::adara);
  EXPECT_TRUE(no_match());
}

TEST_F(Search, WithoutAnActiveClassEveryKindShowsTheOpenFailureBox) {
  for (int kind : {1, 2, 3}) {
    SCOPED_TRACE(kind);
    restart();
    gb::menu.search_kind = static_cast<std::int16_t>(kind);
    backend_.wait(1);
    run(gb::adara);
    EXPECT_TRUE(open_failure_shown());
  }
}

}  // namespace
}  // namespace gbtest
