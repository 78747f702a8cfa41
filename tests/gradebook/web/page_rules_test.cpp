// The rules the web page asks the program for: which names an import takes
// into c:\zermin and why it refuses the others, what a file there is, and a
// weights file merged by class.
#include "gradebook/web/page_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gbtest {
namespace {

using gb::web::FileKind;
using gb::web::Refusal;
using gb::web::WeightsChange;

TEST(PageRulesTest, AnImportTakesOnlyNamesTheProgramCouldHaveMade) {
  const struct {
    const char* name;
    Refusal why;
  } cases[] = {
      {"ALI.DAT", Refusal::kTaken},
      {"ali.dat", Refusal::kTaken},  // A-Z in any case
      {"şule.dat", Refusal::kTaken},
      {"ığüşöç.DAT", Refusal::kTaken},
      {"AY_SE.DAT", Refusal::kTaken},
      {"@ALI.DAT", Refusal::kTaken},
      {"ABCDEFGH.DAT", Refusal::kTaken},
      {"YUZDE1.DAT", Refusal::kTaken},  // the weights file
      {"notes.txt", Refusal::kNotDat},
      {"ALI.DAT.bak", Refusal::kNotDat},
      {"DAT", Refusal::kNotDat},
      {"CON.dat", Refusal::kDevice},
      {"Lpt3.Dat", Refusal::kDevice},
      {"CLOCK$.DAT", Refusal::kDevice},
      {"clock$.dat", Refusal::kDevice},
      {".DAT", Refusal::kLong},
      {"ABCDEFGHI.DAT", Refusal::kLong},
      {"ÇÇÇÇÇÇÇÇÇ.DAT", Refusal::kLong},  // counted in characters, not bytes
      {"DEGISIM.DAT", Refusal::kTemporary},
      {"yuzde2.dat", Refusal::kTemporary},
      {"ÇĞÜ.dat", Refusal::kLetters},  // capitals the name field stores as ç ğ ü
      {"İPEK.DAT", Refusal::kLetters},
      {"SINIF9.DAT", Refusal::kLetters},
      {"A.B.DAT", Refusal::kLetters},
      {"ALI VELI.DAT", Refusal::kLetters},
      {"A?B.DAT", Refusal::kLetters},  // the field types "?", DOS refuses it
      {"A>B.DAT", Refusal::kLetters},
      {"AB$.DAT", Refusal::kLetters},
      {"日本.DAT", Refusal::kLetters},  // not in code page 857
      {"CAFÉ.DAT", Refusal::kLetters},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gb::web::import_refusal(c.name), c.why) << c.name;
  }
}

TEST(PageRulesTest, TheKindOfAFileOfTheDataFolder) {
  const struct {
    const char* name;
    FileKind kind;
  } cases[] = {
      {"YUZDE1.DAT", FileKind::kWeights},   {"yuzde1.dat", FileKind::kWeights},
      {"YUZDE2.DAT", FileKind::kTemporary}, {"degisim.dat", FileKind::kTemporary},
      {"ALI.DAT", FileKind::kClass},        {"DEGISIM.LOG", FileKind::kClass},
  };
  for (const auto& c : cases) EXPECT_EQ(gb::web::file_kind(c.name), c.kind) << c.name;
}

// ---- The weights merge ---------------------------------------------------------

using Bytes = std::vector<std::uint8_t>;

// A weights record: three weights, then the class file's name in 12 bytes.
Bytes record(const std::string& name, int w1, int w2, int w3) {
  Bytes b(18, 0);
  const int w[] = {w1, w2, w3};
  for (int i = 0; i < 3; ++i) {
    b[2 * i] = static_cast<std::uint8_t>(w[i] & 0xFF);
    b[2 * i + 1] = static_cast<std::uint8_t>((w[i] >> 8) & 0xFF);
  }
  std::copy(name.begin(), name.end(), b.begin() + 6);
  return b;
}
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
struct Change {
  WeightsChange::What what;
  std::string label, now, old;
  bool operator==(const Change&) const = default;
};
std::vector<Change> changes(const gb::web::MergedWeights& m) {
  std::vector<Change> out;
  for (const auto& c : m.changes) out.push_back({c.what, c.label, c.now, c.old});
  return out;
}
using What = WeightsChange::What;

// Classes compared as the program finds their weights (A-Z folded, ı not
// I); the first record of a class takes the import's in its place, its
// later ones go, a new class comes at the end, the others stay in order.
TEST(PageRulesTest, AWeightsFileIsMergedByClass) {
  const Bytes old = join({record("FIZIK.DAT", 30, 30, 40), record("ALI.DAT", 40, 40, 20),
                          record("KIMYA.dat", 10, 10, 80), record("ALI.DAT", 1, 1, 98)});
  const Bytes incoming = join({record("ali.dat", 20, 30, 50), record("VELI.DAT", 25, 25, 50),
                               record("AL\x8d.DAT", 5, 5, 90), record("KIMYA.DAT", 10, 10, 80),
                               record("VELI.DAT", 99, 0, 1)});
  const auto merged = gb::web::merge_weights(old, incoming);
  EXPECT_EQ(merged.bytes, join({record("FIZIK.DAT", 30, 30, 40), record("ali.dat", 20, 30, 50),
                                record("KIMYA.DAT", 10, 10, 80), record("VELI.DAT", 25, 25, 50),
                                record("AL\x8d.DAT", 5, 5, 90)}));
  EXPECT_EQ(changes(merged),
            (std::vector<Change>{{What::kReplaced, "ali.dat", "20/30/50", "40/40/20"},
                                 {What::kAdded, "VELI.DAT", "25/25/50", ""},
                                 {What::kAdded, "AL\u0131.DAT", "5/5/90", ""},
                                 {What::kSame, "KIMYA.DAT", "10/10/80", "10/10/80"}}));
  EXPECT_EQ(merged.kept, 1u);
}

// A part of a record at the end of either file and a record naming no
// class are left out; a byte the name field does not store is shown as
// \xNN, a field without a terminator is read to its 12 bytes.
TEST(PageRulesTest, TheMergeLeavesOutWhatTheProgramWouldNeverRead) {
  Bytes old = record("ALI.DAT", 50, 50, 0);
  old.push_back(0x41);
  Bytes incoming = join({record("", 30, 30, 40), record("X\x80\x01.DAT", 30, 30, 40),
                         record("ABCDEFGH.DAT", 1, 2, 97)});
  incoming.insert(incoming.end(), {1, 2, 3});
  const auto merged = gb::web::merge_weights(old, incoming);
  EXPECT_EQ(merged.bytes, join({record("ALI.DAT", 50, 50, 0), record("X\x80\x01.DAT", 30, 30, 40),
                                record("ABCDEFGH.DAT", 1, 2, 97)}));
  EXPECT_EQ(changes(merged), (std::vector<Change>{{What::kAdded, "X\\x80\\x01.DAT", "30/30/40", ""},
                                                  {What::kAdded, "ABCDEFGH.DAT", "1/2/97", ""}}));
  EXPECT_EQ(merged.kept, 1u);
  EXPECT_EQ(gb::web::merge_weights({}, {}).bytes, Bytes{});
}

}  // namespace
}  // namespace gbtest
