// A class as CSV and CSV as a class (gradebook --export / --import).
#include "gradebook/tasks/roster.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "gradebook/tasks/command.h"
#include "gradebook/tasks/table.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"
#include "platform/frame/options.h"
#include "tests/gradebook/store/store_fixture.h"
#include "tests/support/temp_dir.h"

namespace store_test {
namespace {

namespace fs = std::filesystem;
using gb::tasks::Result;

// A student as the entry form's fields store it: names in code page 857 as
// the name field folds them, the number's digits, the grades.
template <std::size_t N>
void put_text(char (&field)[N], const char* text) {
  std::memcpy(field, text, strnlen(text, N - 1));
}

gb::ogr typed(const char* ad, const char* soyad, const char* ogrno, int v1, int v2, int v3) {
  gb::ogr r;
  put_text(r.ad, ad);
  put_text(r.soyad, soyad);
  put_text(r.ogrno, ogrno);
  r.nnot1 = static_cast<std::int16_t>(v1);
  r.nnot2 = static_cast<std::int16_t>(v2);
  r.nnot3 = static_cast<std::int16_t>(v3);
  return r;
}

// What the weights screen appends for a class file name.
gb::dyuz weights_of(const char* dosis, int w1, int w2, int w3) {
  gb::dyuz r;
  r.yuz1 = static_cast<std::int16_t>(w1);
  r.yuz2 = static_cast<std::int16_t>(w2);
  r.yuz3 = static_cast<std::int16_t>(w3);
  std::memcpy(r.dosis, dosis, strnlen(dosis, sizeof r.dosis));
  return r;
}

Bytes records(const std::vector<gb::ogr>& students) {
  Bytes out;
  for (const gb::ogr& r : students) out += bytes_of(r);
  return out;
}

std::string lines(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += row + "\r\n";
  return out;
}

// ---- CSV text -----------------------------------------------------------

TEST(CsvTable, ReadsQuotedFieldsAndBothLineEnds) {
  const csv::Table t = csv::read("a,\"b,c\",\"say \"\"hi\"\"\"\r\nx,\"two\nlines\"\n\nlast", ',');
  ASSERT_EQ(t.records.size(), 4u);
  EXPECT_EQ(t.records[0].fields, (csv::Fields{"a", "b,c", "say \"hi\""}));
  EXPECT_EQ(t.records[0].line, 1);
  EXPECT_EQ(t.records[1].fields, (csv::Fields{"x", "two\nlines"}));
  EXPECT_EQ(t.records[1].line, 2);
  EXPECT_EQ(t.records[2].fields, (csv::Fields{""}));
  EXPECT_EQ(t.records[2].line, 4);  // the quoted line end counted
  EXPECT_EQ(t.records[3].fields, (csv::Fields{"last"}));
  EXPECT_FALSE(t.unclosed_quote);
}

TEST(CsvTable, SemicolonsAndAnUnclosedQuote) {
  const csv::Table t = csv::read("a;b,c\r\n\"open;x\r\ny\r\n", ';');
  ASSERT_EQ(t.records.size(), 1u);
  EXPECT_EQ(t.records[0].fields, (csv::Fields{"a", "b,c"}));
  EXPECT_EQ(t.unclosed_quote, 2);
}

TEST(CsvTable, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv::format({"plain", "a,b", "q\"", "cr\r", ""}),
            "plain,\"a,b\",\"q\"\"\",\"cr\r\",\r\n");
  const std::string text = csv::format({"x,y", "\"", "a\nb"});
  EXPECT_EQ(csv::read(text, ',').records.at(0).fields, (csv::Fields{"x,y", "\"", "a\nb"}));
}

// Spreadsheets' "CSV (Macintosh)" ends lines with CR alone.
TEST(CsvTable, EveryKindOfLineEndEndsARecord) {
  for (const char* text : {"a,b\rc,d\r", "a,b\nc,d\n", "a,b\r\nc,d\r\n", "a,b\rc,d"}) {
    const csv::Table t = csv::read(text, ',');
    ASSERT_EQ(t.records.size(), 2u) << text;
    EXPECT_EQ(t.records[1].fields, (csv::Fields{"c", "d"})) << text;
    EXPECT_EQ(t.records[1].line, 2) << text;
  }
  const csv::Table quoted = csv::read("\"a\rb\",x\rnext\r", ',');
  ASSERT_EQ(quoted.records.size(), 2u);
  EXPECT_EQ(quoted.records[0].fields, (csv::Fields{"a\rb", "x"}));
  EXPECT_EQ(quoted.records[1].line, 3);  // the CR inside the quotes is a line too
}

// A line of a million separators costs a count, not a million strings.
TEST(CsvTable, FieldsPastTheCapAreCountedNotKept) {
  std::string text = "a,b,c" + std::string(1000000, ',') + "\"x,y\"z\r\nnext\r\n";
  csv::Reader reader(text, ',', 2);
  csv::Record record;
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record.fields, (csv::Fields{"a", "b"}));
  EXPECT_EQ(record.cells, 1000003u);  // the quoted comma is no separator
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record.fields, (csv::Fields{"next"}));
  EXPECT_EQ(record.cells, 1u);
  EXPECT_FALSE(reader.next(record));
  EXPECT_FALSE(reader.unclosed_quote());
}

// ---- Texts in messages, encodings, headers ------------------------------

TEST(RosterText, MessagesShowControlsEscapedAndLongTextsCut) {
  const std::pair<std::string, std::string> cases[] = {
      {"ali", "ali"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {std::string("x\0y", 3) + "\x1B\x7F", "x\\x00y\\x1B\\x7F"},
      {"\xE2\x80\xAE"
       "evil",
       "\\u202Eevil"},                           // right-to-left override
      {"\xC2\x85", "\\u0085"},                   // a C1 control
      {"\xC5\x9F\xC3\xBC", "\xC5\x9F\xC3\xBC"},  // ş ü as they are
      {"bad\xFF", "bad\\xFF"},                   // not UTF-8: the byte
      {std::string(41, 'a'), std::string(40, 'a') + "..."},
      {std::string(40, 'a'), std::string(40, 'a')},
      {std::string(30, 'a') + std::string(20, '\n'), std::string(30, 'a') +
                                                         [] {
                                                           std::string e;
                                                           for (int i = 0; i < 10; ++i) e += "\\n";
                                                           return e + "...";
                                                         }()},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(gb::tasks::shown(text), want) << want;
  // A 100 MB field stays a few dozen characters in its message.
  EXPECT_EQ(gb::tasks::in_quotes(std::string(100 << 20, 'x')).size(), 45u);
}

TEST(RosterText, Utf8IsValidatedAndWindows1254Converted) {
  for (const char* good : {"", "ascii", "\xC5\x9F", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80"}) {
    EXPECT_TRUE(gb::tasks::valid_utf8(good)) << good;
  }
  for (const char* bad : {"\xFE", "\xC5", "\xC0\x80", "\xED\xA0\x80",
                          "\xDE"
                          "ule"}) {
    EXPECT_FALSE(gb::tasks::valid_utf8(bad)) << bad;
  }
  // Windows-1254: Ş ş Ğ ğ İ ı Ç ç Ö ö Ü ü, and 0x81, which it leaves undefined.
  EXPECT_EQ(gb::tasks::utf8_of_1254("\xDE\xFE\xD0\xF0\xDD\xFD\xC7\xE7\xD6\xF6\xDC\xFC;A\x81"),
            "\xC5\x9E\xC5\x9F\xC4\x9E\xC4\x9F\xC4\xB0\xC4\xB1\xC3\x87\xC3\xA7\xC3\x96\xC3\xB6"
            "\xC3\x9C\xC3\xBC;A\xEF\xBF\xBD");
}

TEST(RosterText, HeadersFoldTurkishLettersCaseSpacesAndPunctuation) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ad\xC4\xB1", "adi"},  // Adı
      {"SOYADI", "soyadi"},
      {"\xC3\x96\xC4\x9Frenci No", "ogrencino"},  // Öğrenci No
      {"\xC3\x96\xC4\x9E"
       "RENC\xC4\xB0  NO",
       "ogrencino"},  // ÖĞRENCİ NO
      {" 1. Vize ", "1vize"},
      {"\xC3\x96\xC4\x9Fr. No", "ogrno"},  // Öğr. No
      {"Ad-Soyad_", "adsoyad"},
      {"\xC5\x9E\xC3\x9C\xC3\x87", "suc"},
  };
  for (const auto& [header, folded] : cases) EXPECT_EQ(gb::tasks::folded_header(header), folded);
}

// ---- Names, class names, weights, the mean ------------------------------

TEST(RosterNames, FoldedAsTheNameFieldStoresThem) {
  struct Case {
    const char* utf8;
    const char* stored;   // nullptr: refused
    const char* refused;  // the first character refused
  };
  const Case cases[] = {
      {"ali", "ALI", ""},
      {"\xC5\x9F"
       "ule",
       "\x9FULE", ""},  // ş stays lower case
      {"\xC3\x87"
       "A\xC4\x9E"
       "LAR",
       "\x87"
       "A\xA7LAR",
       ""},                                              // Ç Ğ as ç ğ
      {"\xC4\xB0nce", "INCE", ""},                       // İ as I
      {"\xC4\xB1\xC3\x96\xC3\x9C", "\x8D\x94\x81", ""},  // ı Ö Ü
      {"ali veli", "ALI_VELI", ""},                      // a space as "_"
      {"a_b@?>", "A_B@?>", ""},
      {"Zo\xC3\xAB", nullptr, "\xC3\xAB"},  // ë
      {"R2D2", nullptr, "2"},
      {"a-b", nullptr, "-"},
      {"x\xFFy", nullptr, "a byte that is not UTF-8"},
  };
  for (const Case& c : cases) {
    std::string refused;
    const auto stored = gb::tasks::fold_name(c.utf8, refused);
    if (c.stored) {
      EXPECT_EQ(stored, std::string(c.stored)) << c.utf8;
    } else {
      EXPECT_FALSE(stored) << c.utf8;
      EXPECT_EQ(refused, c.refused) << c.utf8;
    }
  }
}

TEST(RosterNames, WrittenInTurkishCapitalsForPeople) {
  const std::pair<const char*, const char*> cases[] = {
      {"\x9FULE", "\xC5\x9EULE"},  // ş as Ş
      {"\x87"
       "A\xA7LAR",
       "\xC3\x87"
       "A\xC4\x9E"
       "LAR"},                                // ç ğ as Ç Ğ
      {"\x8D\x94\x81", "I\xC3\x96\xC3\x9C"},  // ı ö ü as I Ö Ü
      {"ALI_VELI", "ALI_VELI"},
      {"", ""},
  };
  for (const auto& [stored, people] : cases)
    EXPECT_EQ(gb::tasks::name_in_capitals(stored), people) << stored;
}

TEST(RosterNames, ClassNamesFollowTheProgramsRules) {
  struct Case {
    const char* typed;
    const char* file;  // nullptr: refused, with the error containing `why`
    const char* why;
  };
  const Case cases[] = {
      {"tarih", "TARIH.dat", ""},
      {"ABCDEFGH", "ABCDEFGH.dat", ""},
      {"\xC5\x9F"
       "ube",
       "\x9FUBE.dat", ""},
      {"9a", nullptr, "\"9\""},
      {"", nullptr, "empty"},
      {"ABCDEFGHI", nullptr, "longer than 8"},
      {"A?B", nullptr, "DOS"},
      {"con", nullptr, "DOS"},  // a device
  };
  for (const Case& c : cases) {
    std::string error;
    const auto file = gb::tasks::class_file_name(c.typed, error);
    if (c.file) {
      EXPECT_EQ(file, std::string(c.file)) << c.typed;
    } else {
      EXPECT_FALSE(file) << c.typed;
      EXPECT_NE(error.find(c.why), std::string::npos) << c.typed << ": " << error;
    }
  }
}

TEST(RosterWeights, ThreePercentagesAddingUpTo100) {
  std::string error;
  const auto w = gb::tasks::parse_weights("30,30,40", "ABCDEFGH.dat", error);
  ASSERT_TRUE(w);
  EXPECT_EQ(bytes_of(*w), bytes_of(weights_of("ABCDEFGH.dat", 30, 30, 40)));
  EXPECT_TRUE(gb::tasks::parse_weights("100,0,0", "A.dat", error));
  for (const char* bad : {"30,30", "30,30,40,0", "30,30,30", "101,0,-1", "a,b,c", "", "100,,0",
                          "0100,0,0", "30;30;40", "30,30,40,"}) {
    EXPECT_FALSE(gb::tasks::parse_weights(bad, "A.dat", error)) << bad;
  }
  gb::tasks::parse_weights("30,30,30", "A.dat", error);
  EXPECT_NE(error.find("add up to 90"), std::string::npos) << error;
}

// ---- Export -------------------------------------------------------------

using RosterExport = StoreTest;

// Turkish names, stale bytes after the terminators, a trailing partial record.
Bytes turkish_class() {
  Bytes first =
      bytes_of(typed("\x9F"
                     "ULE",
                     "\x87"
                     "A\xA7LAR",
                     "1234567", 70, 64, 80));
  first.replace(5, 4, "JUNK");  // after the terminator of "şULE"
  return first + bytes_of(typed("ALI_VELI", "\x8D\x94\x81", "12", 68, 0, 100)) + "partial";
}

// Names in Turkish capitals; the dotless ı kept, as the name field stores it.
const std::string kTurkishRows[] = {
    "\xC5\x9E"
    "ULE,\xC3\x87"
    "A\xC4\x9ELAR,1234567,70,64,80,",
    "ALI_VELI,\xC4\xB1\xC3\x96\xC3\x9C,12,68,0,100,",
};

TEST_F(RosterExport, RowsInFileOrderWithTheWeightedMean) {
  put("tarih.DAT", turkish_class());  // found whatever the case
  put("yuzde1.dat",
      bytes_of(weights_of("X.dat", 50, 0, 50)) + bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  const Result r = gb::tasks::export_class("TARIH.dat");
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.csv, lines({"Ad,Soyad,Ogr No,Vize 1,Vize 2,Final,Ortalama", kTurkishRows[0] + "72.20",
                          kTurkishRows[1] + "60.40"}));
}

TEST_F(RosterExport, WithoutAWeightsRecordTheMeanIsEmptyWithANote) {
  put("TARIH.dat", turkish_class());
  const Result r = gb::tasks::export_class("TARIH.dat");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.csv, lines({gb::tasks::kHeader, kTurkishRows[0], kTurkishRows[1]}));
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("TARIH has no weights"), std::string::npos);
}

TEST_F(RosterExport, AnEmptyClassIsTheHeaderAlone) {
  put("BOS.dat", "");
  put("yuzde1.dat", bytes_of(weights_of("BOS.dat", 30, 30, 40)));
  EXPECT_EQ(gb::tasks::export_class("BOS.dat").csv, lines({gb::tasks::kHeader}));
}

TEST_F(RosterExport, AMissingOrUnreadableClassIsAnError) {
  Result r = gb::tasks::export_class("YOK.dat");
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("no class YOK"), std::string::npos) << r.messages[0];
  fs::create_directory(host("KLASOR.dat"));
  r = gb::tasks::export_class("KLASOR.dat");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.messages.at(0).find("cannot read"), std::string::npos) << r.messages[0];
}

// Names an old file or the name field can hold that a spreadsheet would run.
TEST_F(RosterExport, CellsThatStartAFormulaGetAnApostrophe) {
  const std::pair<const char*, const char*> cases[] = {
      {"@ALI", "'@ALI"}, {"=1+1", "'=1+1"},   {"+A", "'+A"},  {"-2+3", "'-2+3"},
      {"\tA", "'\tA"},   {"\rA", "\"'\rA\""}, {"A=B", "A=B"}, {"'A", "'A"},
  };
  for (const auto& [name, cell] : cases) {
    put("TARIH.dat", bytes_of(typed(name, "B", "1", 0, 0, 0)));
    const Result r = gb::tasks::export_class("TARIH.dat");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.csv, lines({gb::tasks::kHeader, std::string(cell) + ",B,1,0,0,0,"})) << name;
  }
  put("TARIH.dat", bytes_of(typed("A", "B", "=1", 0, 0, 0)));  // an old file's number
  EXPECT_EQ(gb::tasks::export_class("TARIH.dat").csv,
            lines({gb::tasks::kHeader, "A,B,'=1,0,0,0,"}));
}

TEST_F(RosterExport, ForSpreadsheetsInATurkishLocale) {
  put("TARIH.dat", turkish_class());
  put("yuzde1.dat", bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  const Result r = gb::tasks::export_class("TARIH.dat", gb::tasks::Style::kExcel);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.csv, "\xEF\xBB\xBF" + lines({"Ad;Soyad;Ogr No;Vize 1;Vize 2;Final;Ortalama",
                                           "\xC5\x9E"
                                           "ULE;\xC3\x87"
                                           "A\xC4\x9ELAR;1234567;70;64;80;72,20",
                                           "ALI_VELI;\xC4\xB1\xC3\x96\xC3\x9C;12;68;0;100;60,40"}));
}

// Rows longer than the export makes room for at first (names of Turkish
// letters, two bytes each, and the longest grades), many of them: the text
// grows and keeps every row whole.
TEST_F(RosterExport, RowsLongerThanTheUsualAreWrittenWhole) {
  const gb::ogr longest =
      typed("\x9F\x9F\x9F\x9F\x9F\x9F\x9F\x9F\x9F", "\x87\x87\x87\x87\x87\x87\x87\x87\x87",
            "1234567", -32768, -32768, -32768);
  const std::string row =
      "\xC5\x9E\xC5\x9E\xC5\x9E\xC5\x9E\xC5\x9E\xC5\x9E\xC5\x9E\xC5\x9E\xC5\x9E,"
      "\xC3\x87\xC3\x87\xC3\x87\xC3\x87\xC3\x87\xC3\x87\xC3\x87\xC3\x87\xC3\x87,"
      "1234567,-32768,-32768,-32768,-32768.00";
  put("TARIH.dat", records(std::vector<gb::ogr>(500, longest)));
  put("yuzde1.dat", bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  const Result r = gb::tasks::export_class("TARIH.dat");
  ASSERT_TRUE(r.ok);
  std::vector<std::string> rows(500, row);
  rows.insert(rows.begin(), gb::tasks::kHeader);
  EXPECT_EQ(r.csv, lines(rows));
}

// Code page 857 leaves 0xD5, 0xE7 and 0xF2 undefined: UTF-8 cannot hold
// them, and they are not dropped without a word.
TEST_F(RosterExport, BytesTheCodePageLeavesUndefinedAreNamedWithTheRow) {
  put("TARIH.dat", records({typed("ALI", "B", "1", 0, 0, 0), typed("A\xD5"
                                                                   "B",
                                                                   "C\xE7\xF2", "1", 0, 0, 0)}));
  const Result r = gb::tasks::export_class("TARIH.dat");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.csv, lines({gb::tasks::kHeader, "ALI,B,1,0,0,0,", "AB,C,1,0,0,0,"}));
  EXPECT_EQ(r.messages,
            (std::vector<std::string>{
                "class TARIH has no weights record; Ortalama is left empty",
                "class TARIH, student 2: Ad holds 0xD5, which code page 857 leaves undefined; "
                "left out of the CSV",
                "class TARIH, student 2: Soyad holds 0xE7 0xF2, which code page 857 leaves "
                "undefined; left out of the CSV"}));
}

// ---- Import -------------------------------------------------------------

using RosterImport = StoreTest;

// The students the screens would store for the rows of kRoster.
const std::vector<gb::ogr> kStudents = {
    typed("\x9F"
          "ULE",
          "\x87"
          "A\xA7LAR",
          "1234567", 70, 64, 80),
    typed("ALI_VELI", "INCE", "0012", 0, 100, 0),
};

const std::string kRoster = lines({
    "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final,Ortalama",
    "\xC5\x9F"
    "ule,\xC3\x87"
    "A\xC4\x9E"
    "LAR,1234567,70,64,80,72.20",
    "Ali veli,\xC4\xB0nce,0012,,100,0,anything",
});

gb::tasks::Students read(const std::string& text) {
  return gb::tasks::read_students(text, "roster.csv");
}

// The class file's bytes of the students read.
Bytes records(const gb::tasks::Students& students) {
  return {students.records.begin(), students.records.end()};
}

Result store(const Bytes& records, bool replace = false) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  return gb::tasks::store_class("TARIH.dat", {bytes, records.size()},
                                weights_of("TARIH.dat", 30, 30, 40), replace);
}

Result store(const gb::tasks::Students& students, bool replace = false) {
  return store(records(students), replace);
}

TEST_F(RosterImport, StoresWhatTheScreensStoreForTheSameStudents) {
  const auto students = read(kRoster);
  ASSERT_TRUE(students.problems.empty()) << students.problems.at(0);
  ASSERT_TRUE(store(students).ok);
  EXPECT_EQ(get("TARIH.dat"), records(kStudents));
  EXPECT_EQ(get("yuzde1.dat"), bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  EXPECT_FALSE(fs::exists(host("degisim.dat")));
}

TEST_F(RosterImport, SemicolonsByteOrderMarkLineFeedsAndOtherColumnOrders) {
  const std::string variants[] = {
      "\xEF\xBB\xBF" + kRoster,
      "Ad;Soyad;Ogr No;Vize 1;Vize 2;Final\n"
      "\xC5\x9F"
      "ule;\xC3\x87"
      "A\xC4\x9E"
      "LAR;1234567;70;64;80\n"
      "Ali veli;\xC4\xB0nce;0012;;100;0\n",
      "\xEF\xBB\xBF"
      "Not,final,Ogr No,soyad,AD,Vize 2,Vize 1\r\n"
      "x,80,1234567,\"\xC3\x87"
      "A\xC4\x9E"
      "LAR\",\xC5\x9F"
      "ule,64,70\r\n"
      ",,,,,,\r\n"  // an empty row of a spreadsheet
      "y,0,0012,\xC4\xB0nce,Ali veli,100,\r\n",
  };
  for (const std::string& text : variants) {
    const auto students = read(text);
    ASSERT_TRUE(students.problems.empty()) << text << "\n" << students.problems.at(0);
    EXPECT_EQ(records(students), records(kStudents)) << text;
  }
}

TEST_F(RosterImport, EveryProblemOfEveryRowIsListedAndNothingIsWritten) {
  const std::string text = lines({
      "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final",
      "Ali,Veli,123,50,50,50",            // good
      ",Veli,123,50,50,50",               // 3
      "Abdurrahman,Veli,123,50,50,50",    // 4: 11 characters
      "Zo\xC3\xAB,R2D2,123,50,50,50",     // 5: two names refused
      "Ali,Veli,,50,50,50",               // 6
      "Ali,Veli,12345678,50,50,50",       // 7
      "Ali,Veli,12a,50,50,50",            // 8
      "Ali,Veli,123,101,-1,5.5",          // 9: three grades
      "Ali,Veli,123, 50,1000,",           // 10
      "Ali,Veli",                         // 11: a short row
      "\"Ali\nVeli\",Veli,123,50,50,50",  // 12 (spans 12-13)
      "Ali,\"Veli,123,50,50,50",          // 14: never closed
  });
  const std::vector<std::string> want = {
      "roster.csv:3: Ad is empty",
      "roster.csv:4: Ad \"Abdurrahman\" is longer than 9 characters; --cut-names would store "
      "\"Abdurrahm\"",
      "roster.csv:5: Ad \"Zo\xC3\xAB\" holds \"\xC3\xAB\", which the name field does not take",
      "roster.csv:5: Soyad \"R2D2\" holds \"2\", which the name field does not take",
      "roster.csv:6: Ogr No \"\" is not a number of 1 to 7 digits",
      "roster.csv:7: Ogr No \"12345678\" is not a number of 1 to 7 digits",
      "roster.csv:8: Ogr No \"12a\" is not a number of 1 to 7 digits",
      "roster.csv:9: Vize 1 \"101\" is not a grade from 0 to 100",
      "roster.csv:9: Vize 2 \"-1\" is not a grade from 0 to 100",
      "roster.csv:9: Final \"5.5\" is not a grade from 0 to 100",
      "roster.csv:10: Vize 1 \" 50\" is not a grade from 0 to 100",
      "roster.csv:10: Vize 2 \"1000\" is not a grade from 0 to 100",
      "roster.csv:11: the row has 2 cells and the header row 6",
      // A line end in a message is shown escaped: one problem, one line.
      "roster.csv:12: Ad \"Ali\\nVeli\" holds \"\\n\", which the name field does not take",
      "roster.csv:14: a quoted field is not closed",
  };
  EXPECT_EQ(read(text).problems, want);
}

TEST_F(RosterImport, TheHeaderRowIsRequired) {
  EXPECT_EQ(read("").problems, (std::vector<std::string>{"roster.csv:1: no header row (" +
                                                         std::string(gb::tasks::kHeader) + ")"}));
  // No column found: six missing, and the cells that are none of them named.
  EXPECT_EQ(read("Ali,Veli,123,50,50,50\r\n").problems.size(), 7u);
  const auto empty_class = read("Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n");
  EXPECT_TRUE(empty_class.problems.empty());
  EXPECT_TRUE(empty_class.records.empty());
}

// Rosters as Turkish spreadsheets and school lists write them: every header
// spelling, CR line ends, Windows-1254; all give the students of kRoster.
TEST_F(RosterImport, TurkishSpreadsheetsRostersGiveTheSameStudents) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string rows_utf8 =
      "\xC5\x9F"
      "ule;\xC3\x87"
      "A\xC4\x9E"
      "LAR;1234567;70;64;80\r\n"
      "Ali veli;\xC4\xB0nce;0012;;100;0\r\n";
  const Case cases[] = {
      {"Turkish headers",
       "Ad\xC4\xB1;Soyad\xC4\xB1;\xC3\x96\xC4\x9Fr No;1. Vize;2. Vize;Final\r\n" + rows_utf8},
      {"capitals",
       "ADI;SOYADI;\xC3\x96\xC4\x9E"
       "RENC\xC4\xB0 NO;1.VIZE;2.V\xC4\xB0ZE;F\xC4\xB0NAL\r\n" +
           rows_utf8},
      {"Numara", "Ad;Soyad;Numara;Vize 1;Vize 2;Final\r\n" + rows_utf8},
      {"No", "ad;soyad;no;1.Vize;2.Vize;final\r\n" + rows_utf8},
      {"Öğrenci No", "Ad;Soyad;\xC3\x96\xC4\x9Frenci No;Vize 1;Vize 2;Final\r\n" + rows_utf8},
      {"CR line ends",
       "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\xC5\x9F"
       "ule,\xC3\x87"
       "A\xC4\x9E"
       "LAR,1234567,70,64,80\rAli veli,\xC4\xB0nce,0012,,100,0\r"},
      {"Windows-1254",
       "Ad\xFD;Soyad\xFD;\xD6\xF0r No;1. Vize;2. Vize;Final\r\n"
       "\xFEule;\xC7"
       "A\xD0LAR;1234567;70;64;80\r\nAli veli;\xDDnce;0012;;100;0\r\n"},
  };
  for (const Case& c : cases) {
    const auto students = read(c.text);
    ASSERT_TRUE(students.problems.empty()) << c.what << ": " << students.problems.at(0);
    EXPECT_EQ(records(students), records(kStudents)) << c.what;
    const bool converted = std::string(c.what) == "Windows-1254";
    EXPECT_EQ(students.notes, converted ? std::vector<std::string>{"roster.csv is not UTF-8: read "
                                                                   "as Windows-1254 (Turkish)"}
                                        : std::vector<std::string>{})
        << c.what;
  }
}

// UTF-8 as UTF-16 with its byte-order mark, each unit little- or
// big-endian, as a spreadsheet saves "Unicode text".
std::string utf16(std::string_view utf8, bool big_endian) {
  std::string out;
  const auto unit = [&](char16_t u) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    out += big_endian ? std::string{high, low} : std::string{low, high};
  };
  unit(0xFEFF);
  while (!utf8.empty()) {
    const char32_t c = cp857::next_utf8(utf8);
    if (c < 0x10000) {
      unit(static_cast<char16_t>(c));
    } else {
      unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

// A roster in UTF-16 is read by its byte-order mark, either way round, with
// commas or with the tabs of a spreadsheet's "Unicode text", and says so.
TEST_F(RosterImport, Utf16RostersAreReadByTheirByteOrderMark) {
  std::string tabbed = kRoster;
  std::replace(tabbed.begin(), tabbed.end(), ',', '\t');
  const struct {
    const char* what;
    std::string text;
    const char* note;
  } cases[] = {
      {"little-endian", utf16(kRoster, false), "UTF-16 (little-endian)"},
      {"big-endian", utf16(kRoster, true), "UTF-16 (big-endian)"},
      {"tabs", utf16(tabbed, false), "UTF-16 (little-endian)"},
      {"a character past 16 bits", utf16(kRoster + "\xF0\x9F\x93\x9A,,,,,\n", false),
       "UTF-16 (little-endian)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto students = read(c.text);
    if (std::string(c.what) == "a character past 16 bits") {
      // Read whole, so the row with the book's emoji is refused as a name.
      ASSERT_EQ(students.problems.size(), 1u);
      EXPECT_NE(students.problems[0].find("roster.csv:4: "), std::string::npos)
          << students.problems[0];
      continue;
    }
    ASSERT_TRUE(students.problems.empty()) << students.problems.at(0);
    EXPECT_EQ(records(students), records(kStudents));
    EXPECT_EQ(students.notes,
              std::vector<std::string>{std::string("roster.csv is ") + c.note + ": read as such"});
  }
}

// A mark that promises what the bytes do not keep, and UTF-32, are named
// in one problem; nothing is read.
TEST_F(RosterImport, ARosterThatIsNotTheUtf16ItsMarkSaysIsNamed) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string text;
    const char* problem;
  } cases[] = {
      {"half a character at the end", utf16(kRoster, false) + "A",
       "roster.csv:1: the file begins as UTF-16 (little-endian) but its bytes are not that"},
      {"a lone surrogate", utf16(kRoster, true) + "\xD8\x00\x00\x41"s,
       "roster.csv:1: the file begins as UTF-16 (big-endian) but its bytes are not that"},
      {"UTF-32", "\xFF\xFE\0\0A\0\0\0"s,
       "roster.csv:1: the file is UTF-32, which is not read: save it as CSV in UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto students = read(c.text);
    EXPECT_EQ(students.problems, std::vector<std::string>{c.problem});
    EXPECT_TRUE(students.records.empty());
  }
}

TEST_F(RosterImport, HeaderProblemsNameWhatIsAccepted) {
  const std::string kFinalSpellings =
      "Final, 3. Yaz\xC4\xB1l\xC4\xB1, Yaz\xC4\xB1l\xC4\xB1 3, 3. S\xC4\xB1nav or Final "
      "S\xC4\xB1nav\xC4\xB1";
  struct Case {
    const char* header;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"Ad;Soyad;S\xC4\xB1ra No;Vize 1;Vize 2;Final;Not",
       {"roster.csv:1: the header row has no column Ogr No (written Ogr No, \xC3\x96\xC4\x9Fr. No, "
        "\xC3\x96\xC4\x9Frenci No, Okul No, Numara, No, \xC3\x96\xC4\x9Frenci Numaras\xC4\xB1 or "
        "Okul Numaras\xC4\xB1)",
        "roster.csv:1: the header row's columns \"S\xC4\xB1ra No\", \"Not\" are none of these"}},
      {"Ad;Soyad;No;Vize 1;Vize 2",
       {"roster.csv:1: the header row has no column Final (written " + kFinalSpellings + ")"}},
      {"Ad;Soyad;No;Vize 1;2.Vize;Final;Ad\xC4\xB1",
       {"roster.csv:1: the header row has column Ad twice (\"Ad\" and \"Ad\xC4\xB1\")"}},
      {"Ad;Soyad;No;Vize 1;Vize 2;Fi\nnal",
       {"roster.csv:1: the header row has no column Final (written " + kFinalSpellings + ")",
        "roster.csv:1: the header row's columns \"Fi\" are none of these"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(std::string(c.header) + "\r\nA;B;1;0;0;0\r\n").problems, c.problems) << c.header;
  }
  // Known extra columns and unknown ones are passed over when all six are there.
  EXPECT_TRUE(
      read("Not;Ad;Soyad;No;Vize 1;Vize 2;Final;Ortalama\r\nx;A;B;1;0;0;0;0\r\n").problems.empty());
}

// Each case: one row after the header Ad,Soyad,Ogr No,Vize 1,Vize 2,Final.
TEST_F(RosterImport, RowsThatASpreadsheetSpoiledAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"\xC3\x96mer,\xC5\x9E"
       "en,58",
       "roster.csv:2: the row has 3 cells and the header row 6"},
      {"A,B,1,0,0,0,extra", "roster.csv:2: the row has 7 cells and the header row 6"},
      {"?ule,B,1,0,0,0",
       "roster.csv:2: Ad \"?ule\" holds \"?\", which a spreadsheet writes for a letter it could "
       "not save"},
      {"A,?en,1,0,0,0",
       "roster.csv:2: Soyad \"?en\" holds \"?\", which a spreadsheet writes for a letter it could "
       "not save"},
      {"A,B,12?4,0,0,0",
       "roster.csv:2: Ogr No \"12?4\" holds \"?\", which a spreadsheet writes for a letter it "
       "could not save"},
      {"A\x01,B,1,0,0,0",
       "roster.csv:2: Ad \"A\\x01\" holds \"\\x01\", which the name field does not take"},
  };
  for (const auto& [row, problem] : cases) {
    const auto students =
        read("Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n" + std::string(row) + "\r\n");
    EXPECT_EQ(students.problems, std::vector<std::string>{problem}) << row;
    EXPECT_TRUE(students.records.empty()) << row;
  }
}

// The export's apostrophe before a formula character comes off; any other
// apostrophe is the cell's own.
TEST_F(RosterImport, OneApostropheBeforeAFormulaCharacterComesOff) {
  const auto students = read(lines({"Ad,Soyad,Ogr No,Vize 1,Vize 2,Final", "'@ALI,B,'-1,0,0,0",
                                    "''@ALI,B,1,0,0,0", "'ALI,B,1,0,0,0"}));
  EXPECT_EQ(students.problems,
            (std::vector<std::string>{
                "roster.csv:2: Ogr No \"-1\" is not a number of 1 to 7 digits",
                "roster.csv:3: Ad \"''@ALI\" holds \"'\", which the name field does not take",
                "roster.csv:4: Ad \"'ALI\" holds \"'\", which the name field does not take"}));
  const auto good = read(lines({"Ad,Soyad,Ogr No,Vize 1,Vize 2,Final", "'@ALI,'@,1,0,0,0"}));
  ASSERT_TRUE(good.problems.empty()) << good.problems.at(0);
  EXPECT_EQ(records(good), records({typed("@ALI", "@", "1", 0, 0, 0)}));
}

// Most rows are read a shorter way than a quoted or a Turkish one. Each row
// here gives its record both as it is and with every cell in quotes (which
// only the general way reads), whatever the line ends, the separator and the
// columns around it.
TEST_F(RosterImport, APlainRowGivesTheRecordTheGeneralWayGives) {
  const std::pair<std::vector<std::string>, gb::ogr> rows[] = {
      {{"ali", "kaya", "1234567", "70", "64", "80"}, typed("ALI", "KAYA", "1234567", 70, 64, 80)},
      {{"Ali veli", "_x", "0012", "", "100", "0"}, typed("ALI_VELI", "_X", "0012", 0, 100, 0)},
      {{"abcdefghi", ">@Z", "7", "100", "0", "1"}, typed("ABCDEFGHI", ">@Z", "7", 100, 0, 1)},
      {{"a", "b", "1", "0", "0", "0"}, typed("A", "B", "1", 0, 0, 0)},
  };
  // The columns in another order, with one no column reads between them;
  // the names swapped, which the export's order must not read; in the
  // export's order, alone, with its mean, with another column after.
  const std::vector<std::size_t> orders[] = {{5, 2, 0, 6, 1, 4, 3},
                                             {1, 0, 2, 3, 4, 5},
                                             {0, 1, 2, 3, 4, 5},
                                             {0, 1, 2, 3, 4, 5, 7},
                                             {0, 1, 2, 3, 4, 5, 6}};
  const std::vector<std::string> header = {"Ad",     "Soyad", "Ogr No", "Vize 1",
                                           "Vize 2", "Final", "Not",    "Ortalama"};
  auto text = [&](const std::vector<std::size_t>& order, char separator, const std::string& end,
                  bool quoted) {
    auto row = [&](const std::vector<std::string>& cells) {
      std::string out;
      for (const std::size_t c : order) {
        const std::string cell = c < cells.size() ? cells[c] : "x";
        out +=
            (out.empty() ? "" : std::string(1, separator)) + (quoted ? "\"" + cell + "\"" : cell);
      }
      return out;
    };
    std::string out = row(header);
    for (const auto& r : rows) out += end + row(r.first);
    return out;  // the last row without a line end
  };
  Bytes want;
  for (const auto& row : rows) want += bytes_of(row.second);
  for (const auto& order : orders) {
    for (const char separator : {',', ';'}) {
      for (const std::string end : {"\n", "\r", "\r\n"}) {
        for (const bool quoted : {false, true}) {
          for (const std::string& last : {std::string(), end}) {
            const auto students = read(text(order, separator, end, quoted) + last);
            ASSERT_TRUE(students.problems.empty()) << students.problems.at(0);
            EXPECT_EQ(records(students), want)
                << order.size() << separator << quoted << last.size();
          }
        }
      }
    }
  }
}

// Generated rows, good and bad, each read as it is and with every cell in
// quotes (which only the general way reads): both ways give the same
// record, or the same problems on the same lines, whatever the separator,
// the line ends and a byte-order mark; and each row is taken or refused as
// its cells say.
struct CellCase {
  std::size_t column;  // in Ad, Soyad, Ogr No, Vize 1, Vize 2, Final
  const char* text;
  bool good;
};
constexpr CellCase kCellCases[] = {
    {0, "ali", true},
    {0, "ABCDEFGHI", true},
    {0, "Ali veli", true},
    {0,
     "\xC5\x9E"
     "ule",
     true},  // Şule
    {0, "'@ALI", true},
    {0, "", false},
    {0, "ABCDEFGHIJ", false},
    {0,
     "ABCDEFGH\xC5\x9E"
     "X",
     false},
    {0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false},
    {0, "A?", false},
    {0, "?", false},
    {0, "A\x01", false},
    {0, "A1", false},
    {0, "'ALI", false},
    {1, "_x", true},
    {1, ">@Z", true},
    {1, "\xC4\xB0nce", true},  // İnce
    {1, "", false},
    {1, "?en", false},
    {1, "a\xE2\x82\xAC", false},  // €
    {2, "1", true},
    {2, "1234567", true},
    {2, "0012", true},
    {2, "", false},
    {2, "12345678", false},
    {2, "12a", false},
    {2, "a1", false},
    {2, "12?4", false},
    {2, "1 2", false},
    {2, "-1", false},
    {2, "'-1", false},
    {3, "", true},
    {3, "0", true},
    {3, "100", true},
    {3, "099", true},
    {4, "5", true},
    {3, "101", false},
    {3, "-1", false},
    {3, "0100", false},
    {4, "5a", false},
    {4, "1000", false},
    {5, "999", false},
    {5, "?", false},
    {5, " 5", false},
};
const char* const kHeaders[] = {"Ad", "Soyad", "Ogr No", "Vize 1", "Vize 2", "Final"};

struct RosterForm {
  char separator;
  const char* end;
  bool mark;  // a byte-order mark first
  bool mean;  // the export's Ortalama last, which an import passes over
};
constexpr RosterForm kForms[] = {{',', "\r\n", false, false},
                                 {';', "\n", true, false},
                                 {',', "\r", true, false},
                                 {';', "\r\n", false, true}};

std::string roster_of(const std::vector<std::vector<std::string>>& rows, const RosterForm& form,
                      bool quoted) {
  auto line = [&](std::vector<std::string> cells, bool quote, const char* mean) {
    // A blank row stays blank.
    const bool blank = std::all_of(cells.begin(), cells.end(), [](auto& c) { return c.empty(); });
    if (form.mean) cells.push_back(blank ? "" : mean);
    std::string out;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      out +=
          (c ? std::string(1, form.separator) : "") + (quote ? "\"" + cells[c] + "\"" : cells[c]);
    }
    return out + form.end;
  };
  std::string out = (form.mark ? "\xEF\xBB\xBF" : "") +
                    line({std::begin(kHeaders), std::end(kHeaders)}, false, "Ortalama");
  for (const auto& cells : rows) out += line(cells, quoted, "61,40");
  return out;
}

// Both ways read the roster alike; what they read.
gb::tasks::Students read_both_ways(const std::vector<std::vector<std::string>>& rows,
                                   const RosterForm& form) {
  const auto plain = read(roster_of(rows, form, false));
  const auto quoted = read(roster_of(rows, form, true));
  EXPECT_EQ(plain.problems, quoted.problems);
  EXPECT_EQ(plain.notes, quoted.notes);
  EXPECT_EQ(plain.records, quoted.records);
  return plain;
}

TEST_F(RosterImport, BothWaysOfReadingARowAgreeOnGoodAndBadRows) {
  const std::vector<std::string> base = {"ali", "kaya", "1", "70", "64", "80"};
  for (const RosterForm& form : kForms) {
    std::vector<std::vector<std::string>> all;
    for (const CellCase& c : kCellCases) {
      std::vector<std::string> row = base;
      row[c.column] = c.text;
      SCOPED_TRACE(std::string(kHeaders[c.column]) + " " + c.text + " " + form.end);
      const auto students = read_both_ways({row}, form);
      EXPECT_EQ(students.count(), c.good ? 1u : 0u);
      if (c.good) {
        EXPECT_TRUE(students.problems.empty()) << students.problems.at(0);
      } else {
        ASSERT_EQ(students.problems.size(), 1u);
        EXPECT_EQ(
            students.problems[0].rfind("roster.csv:2: " + std::string(kHeaders[c.column]) + " ", 0),
            0u)
            << students.problems[0];
      }
      all.push_back(row);
    }
    // A row of too few cells, one of too many, a blank one, one wrong in every cell.
    all.push_back({"ali", "kaya", "1", "70", "64"});
    all.push_back({"ali", "kaya", "1", "70", "64", "80", "x"});
    all.push_back({"", "", "", "", "", ""});
    all.push_back({"", "?", "a", "101", "-1", "0100"});
    const auto students = read_both_ways(all, form);
    const auto bad = std::count_if(std::begin(kCellCases), std::end(kCellCases),
                                   [](const CellCase& c) { return !c.good; });
    EXPECT_EQ(students.problems.size(), static_cast<std::size_t>(bad) + 2 + 6);
    EXPECT_TRUE(students.records.empty());
  }
}

// The good rows alone are taken, the same records both ways.
TEST_F(RosterImport, BothWaysOfReadingTakeTheGoodRowsAlike) {
  std::vector<std::vector<std::string>> good;
  for (const CellCase& c : kCellCases) {
    if (!c.good) continue;
    std::vector<std::string> row = {"ali", "kaya", "1", "70", "64", "80"};
    row[c.column] = c.text;
    good.push_back(row);
  }
  for (const RosterForm& form : kForms) {
    const auto students = read_both_ways(good, form);
    EXPECT_TRUE(students.problems.empty()) << students.problems.at(0);
    EXPECT_EQ(students.count(), good.size());
  }
}

TEST_F(RosterImport, AMillionBadRowsGiveAHundredProblemsAndTheirCount) {
  std::string text = "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n";
  for (int i = 0; i < 250; ++i) text += "A,B,x,0,0,0\r\n";
  const auto students = read(text);
  ASSERT_EQ(students.problems.size(), gb::tasks::kMaxProblems + 1);
  EXPECT_EQ(students.problems[99], "roster.csv:101: Ogr No \"x\" is not a number of 1 to 7 digits");
  EXPECT_EQ(students.problems[100], "roster.csv: 250 problems in all; the first 100 are listed");
}

TEST_F(RosterImport, NoMoreStudentsThanTheScreensCount) {
  std::string text = "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n";
  for (std::size_t i = 0; i < gb::tasks::kMaxStudents; ++i) text += "A,B,1,0,0,0\r\n,,,,,\r\n";
  const auto full = read(text);
  EXPECT_TRUE(full.problems.empty());
  EXPECT_EQ(full.count(), gb::tasks::kMaxStudents);  // empty rows are no students
  text += "A,B,1,0,0,0\r\nA,B,1,0,0,0\r\n";
  const auto over = read(text);
  EXPECT_EQ(over.problems, std::vector<std::string>{"roster.csv:65536: more than 32767 "
                                                    "students, the most a class can hold"});
  EXPECT_TRUE(over.records.empty());
}

TEST_F(RosterImport, AnExistingClassIsRefusedUnlessReplaced) {
  put("tarih.DAT", class_file(2));
  Result r = store(records(kStudents));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.messages.at(0).find("TARIH exists"), std::string::npos);
  EXPECT_EQ(get("tarih.DAT"), class_file(2));
  EXPECT_FALSE(fs::exists(host("yuzde1.dat")));

  // A weights record alone also names an existing class (the program's own check).
  fs::remove(host("tarih.DAT"));
  put("yuzde1.dat", bytes_of(weights_of("tarih.dat", 50, 50, 0)));
  EXPECT_FALSE(store(records(kStudents)).ok);
  EXPECT_FALSE(fs::exists(host("TARIH.dat")));
}

TEST_F(RosterImport, ReplacingRemovesEveryOldWeightsRecordAndKeepsTheOthers) {
  put("tarih.DAT", class_file(2));
  const Bytes other = bytes_of(weights_of("X.dat", 10, 10, 80));
  const Bytes last = bytes_of(weights_of("Y.dat", 20, 20, 60));
  put("yuzde1.dat", bytes_of(weights_of("TARIH.dat", 50, 50, 0)) + other +
                        bytes_of(weights_of("tarih.dat", 0, 0, 100)) + last);
  // Leftovers of an interrupted rewrite, in any spelling, add nothing.
  for (const char* name : {"degisim.dat", "DEGISIM.DAT"}) put(name, class_file(5));
  ASSERT_TRUE(store(records(kStudents), true).ok);
  EXPECT_EQ(get("tarih.DAT"), records(kStudents));  // in place, its spelling kept
  EXPECT_FALSE(fs::exists(host("TARIH.dat")));
  EXPECT_EQ(get("yuzde1.dat"), other + last + bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  EXPECT_EQ(gb::find_weights("TARIH.dat"), 2);
  EXPECT_FALSE(fs::exists(host("degisim.dat")));
  EXPECT_FALSE(fs::exists(host("DEGISIM.DAT")));
}

TEST_F(RosterImport, AFailedWriteLeavesTheOldClass) {
  put("TARIH.dat", class_file(2));
  fs::create_directory(host("degisim.dat"));  // the temporary file cannot be made
  EXPECT_FALSE(store(records(kStudents), true).ok);
  EXPECT_EQ(get("TARIH.dat"), class_file(2));
  EXPECT_FALSE(fs::exists(host("yuzde1.dat")));
}

TEST_F(RosterImport, RoundTrip) {
  ASSERT_TRUE(store(read(kRoster)).ok);
  const Result exported = gb::tasks::export_class("TARIH.dat");
  ASSERT_TRUE(exported.ok);
  EXPECT_EQ(exported.csv, lines({gb::tasks::kHeader,
                                 "\xC5\x9E"
                                 "ULE,\xC3\x87"
                                 "A\xC4\x9ELAR,1234567,70,64,80,72.20",
                                 "ALI_VELI,INCE,0012,0,100,0,30.00"}));
  // And back: the same rows, the same bytes.
  const auto again = read(exported.csv);
  ASSERT_TRUE(again.problems.empty());
  ASSERT_TRUE(store(again, true).ok);
  EXPECT_EQ(get("TARIH.dat"), records(kStudents));
  EXPECT_EQ(gb::tasks::export_class("TARIH.dat").csv, exported.csv);
}

// What the name field can hold comes back byte for byte: "@" names behind
// their apostrophe, and ı, which is kept so that it does not come back as I.
TEST_F(RosterImport, ExportThenImportGivesTheSameClassFile) {
  const Bytes file = records({typed("@ALI",
                                    "I\x8D"
                                    "IK",
                                    "1", 1, 2, 3),
                              typed("\x9F"
                                    "\x87\xA7\x94\x81",
                                    "_@>", "7654321", 100, 0, 50)});
  put("TARIH.dat", file);
  put("yuzde1.dat", bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  for (const auto style : {gb::tasks::Style::kPlain, gb::tasks::Style::kExcel}) {
    const Result exported = gb::tasks::export_class("TARIH.dat", style);
    ASSERT_TRUE(exported.ok);
    const auto again = read(exported.csv);
    ASSERT_TRUE(again.problems.empty()) << again.problems.at(0);
    ASSERT_TRUE(store(again, true).ok);
    EXPECT_EQ(get("TARIH.dat"), file) << exported.csv;
  }
}

// ---- The command line ---------------------------------------------------

class RosterCommand : public StoreTest {
 protected:
  void TearDown() override {
    gb::tasks::reset_options();
    StoreTest::TearDown();
  }

  // Runs gradebook's command line; out and err get what it printed.
  std::optional<int> run(std::vector<std::string> args) {
    gb::tasks::reset_options();
    const bool own_drive = std::find(args.begin(), args.end(), "--drive-c") != args.end();
    if (!own_drive) args.insert(args.begin(), {"--drive-c", (outside_ / "c").string()});
    args.insert(args.begin(), "gradebook");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    platform::ProgramInfo info{"gradebook", "test", gb::tasks::options(), nullptr};
    const auto line = platform::parse_command_line(static_cast<int>(argv.size()), argv.data(), info,
                                                   {"", outside_.string()});
    if (!line.run) return line.status;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto status = gb::tasks::run_command(line.settings);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return status;
  }

  std::string file(const std::string& name, const std::string& text = "") const {
    const fs::path path = outside_ / name;
    if (!text.empty()) std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  std::string out, err;
};

TEST_F(RosterCommand, ImportThenExportToStandardOutputAndToAFile) {
  EXPECT_EQ(run({"--import", file("in.csv", kRoster), "--class", "tarih", "--weights=30,30,40"}),
            0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(get("TARIH.dat"), records(kStudents));
  EXPECT_EQ(run({"--export", "Tarih"}), 0);
  const std::string csv = out;
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), gb::tasks::kHeader);
  EXPECT_EQ(run({"--export", "TARIH", "--output", (outside_ / "out.csv").string()}), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(file("out.csv").empty(), false);
  std::ifstream in(outside_ / "out.csv", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv);
  // Nothing but the output is left in its folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(outside_)) ++entries;
  EXPECT_EQ(entries, 3);  // c, in.csv, out.csv
}

// The output replaces a file, keeping its permissions, and through a link
// the file the link names: the link itself stays.
TEST_F(RosterCommand, OutputThroughALinkReplacesTheFileItNames) {
  put("TARIH.dat", records(kStudents));
  const fs::path real = file("real.csv", "old"), link = outside_ / "link.csv";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real.csv", link);
  ASSERT_EQ(run({"--export", "tarih", "--output", link.string()}), 0) << err;
  EXPECT_TRUE(fs::is_symlink(link));
  std::ifstream in(real, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 2), "Ad");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RosterCommand, FailuresSayWhyOnOneLineWithStatus1) {
  struct Case {
    std::vector<std::string> args;
    std::string err;  // a part of stderr
  };
  const std::string bad =
      file("bad.csv", "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\nA,B,1,200,0,0\r\n");
  const std::string good = file("good.csv", kRoster);
  const std::string odd_name =
      file("odd\nname.csv",
           "Ad,Soyad,Ogr No,Vize 1,Vize 2,Final\r\n" + std::string(100000, 'a') + ",B,1,0,0,0\r\n");
  const Case cases[] = {
      {{"--export", "yok"}, "gradebook: no class YOK"},
      {{"--export", "9a"}, "gradebook: class name \"9a\" holds \"9\""},
      {{"--export", ""}, "gradebook: the class name is empty"},
      {{"--import", bad, "--class", "a", "--weights", "30,30,40"},
       bad + ":2: Vize 1 \"200\" is not a grade from 0 to 100"},
      {{"--import", good, "--class", "a", "--weights", "30,30,30"}, "add up to 90"},
      // A name's control characters escaped, a 100,000-letter field cut.
      {{"--import", odd_name, "--class", "a", "--weights", "30,30,40"},
       (outside_ / "odd\\nname.csv:2: Ad \"").string() + std::string(40, 'a') +
           "...\" is longer than 9 characters; --cut-names would store \"aaaaaaaaa\"\n"},
      {{"--export", "a\nb"}, "gradebook: class name \"a\\nb\" holds \"\\n\""},
      {{"--import", (outside_ / "none.csv").string(), "--class", "a", "--weights", "30,30,40"},
       "gradebook: cannot read"},
      // A folder opens but cannot be read: a message, not an uncaught exception.
      {{"--import", outside_.string(), "--class", "a", "--weights", "30,30,40"},
       "gradebook: cannot read " + outside_.string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.args[0] << " " << c.args[1];
    EXPECT_NE(err.find(c.err), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(out, "");
  }
  EXPECT_FALSE(fs::exists(host("A.dat")));
  EXPECT_FALSE(fs::exists(host("yuzde1.dat")));
  // A failed export leaves no file behind.
  EXPECT_EQ(run({"--export", "yok", "--output", (outside_ / "x.csv").string()}), 1);
  EXPECT_FALSE(fs::exists(outside_ / "x.csv"));
}

TEST_F(RosterCommand, OptionsThatDoNotGoTogetherGiveStatus2AndNoTaskNothing) {
  const std::string f = file("in.csv", kRoster);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--export", "a", "--import", f, "--class", "a", "--weights", "30,30,40"},
           {"--output", "x.csv"},
           {"--class", "a"},
           {"--replace"},
           {"--import", f, "--class", "a"},
           {"--import", f, "--weights", "30,30,40"},
           {"--replace=yes"},
           {"--list", "--export", "a"},
           {"--list", "--import", f, "--class", "a", "--weights", "30,30,40"},
           {"--excel"},
           {"--excel", "--list"},
           {"--list", "--output", "x.csv"},
           {"--students"},
           {"--export", "a", "--students"},
           {"--school", "x"},
           {"--list", "--teacher", "x"},
           {"--lesson", "x", "--term", "y", "--head", "z"},
           {"--xlsx"},
           {"--export", "a", "--xlsx", "--excel"},
           {"--sheet", "2"},
           {"--columns", "Proje=3", "--export", "a"},
           {"--cut-names", "--list"},
           {"--absent-as", "0"},
       }) {
    EXPECT_EQ(run(args), 2) << args[0];
  }
  EXPECT_EQ(run({}), std::nullopt);  // the window opens
  EXPECT_FALSE(fs::exists(host("A.dat")));
}

// The report's heading: the settings file under $XDG_CONFIG_HOME, each
// option over its field for this report only (the file stays as it was);
// --students writes the sheets to CLASS-students.html.
TEST_F(RosterCommand, TheReportsHeadingIsTheSettingsFileWithTheOptionsOverIt) {
  put("TARIH.dat", records(kStudents));
  const fs::path config = outside_ / "config";
  fs::create_directories(config / "gradebook");
  const std::string conf = "school = Atatürk Lisesi\nteacher = Ayşe Kaya\nhead = M. Demir\n";
  std::ofstream(config / "gradebook" / "school.conf") << conf;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(run({"--report", "tarih", "--output", "-", "--teacher", "Ali Veli", "--term", "Güz"}),
            0);
  EXPECT_EQ(err, "gradebook: class TARIH has no weights record; Ortalama is left empty\n");
  for (const char* shown : {"<dd>Atatürk Lisesi</dd>", "<dd>Ali Veli</dd>", "<dd>Güz</dd>",
                            "<p class=\"who\">M. Demir</p>"}) {
    EXPECT_NE(out.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(out.find("Ayşe Kaya"), std::string::npos);
  std::ifstream in(config / "gradebook" / "school.conf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), conf);

  std::ofstream(config / "gradebook" / "school.conf") << "okul = x\n";
  const fs::path here = fs::current_path();
  fs::current_path(outside_);
  EXPECT_EQ(run({"--report", "tarih", "--students"}), 0);
  fs::current_path(here);
  EXPECT_NE(err.find("school.conf line 1: "), std::string::npos) << err;
  std::ifstream sheets(outside_ / "TARIH-students.html");
  const std::string html(std::istreambuf_iterator<char>(sheets), {});
  EXPECT_NE(html.find("Öğrenci Sonuç Belgesi"), std::string::npos);
  if (old) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST_F(RosterCommand, AbsentAsTakesAGradeOnly) {
  const std::string f = file("in.csv", kRoster);
  for (const char* value : {"", "G", "101", "-1", "5.5"}) {
    EXPECT_EQ(run({"--import", f, "--class", "a", "--weights", "30,30,40", "--absent-as", value}),
              1);
    EXPECT_EQ(err, "gradebook: --absent-as wants a grade from 0 to 100, not \"" +
                       std::string(value) + "\"\n");
  }
  EXPECT_FALSE(fs::exists(host("A.dat")));
}

// The workbook goes to CLASS.xlsx, never to a terminal, unless --output says so.
TEST_F(RosterCommand, AWorkbookGoesToItsClassesFileWithoutOutput) {
  ASSERT_EQ(run({"--import", file("in.csv", kRoster), "--class", "tarih", "--weights=30,30,40"}),
            0);
  const fs::path before = fs::current_path();
  fs::current_path(outside_);
  const auto status = run({"--export", "tarih", "--xlsx"});
  fs::current_path(before);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(out, "");
  std::ifstream in(outside_ / "tarih.xlsx", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(run({"--export", "tarih", "--xlsx", "--output", "-"}), 0);
  EXPECT_EQ(out.substr(0, 4), "PK\x03\x04");
}

TEST_F(RosterCommand, ReplaceIsAFlag) {
  const std::string f = file("in.csv", kRoster);
  ASSERT_EQ(run({"--import", f, "--class", "tarih", "--weights", "30,30,40"}), 0);
  EXPECT_EQ(run({"--import", f, "--class", "tarih", "--weights", "50,0,50"}), 1);
  EXPECT_NE(err.find("exists"), std::string::npos);
  EXPECT_EQ(run({"--import", f, "--replace", "--class", "tarih", "--weights", "50,0,50"}), 0);
  EXPECT_EQ(get("yuzde1.dat"), bytes_of(weights_of("TARIH.dat", 50, 0, 50)));
}

// The names of the files of a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// An output that is, by any path, a file of the data folder would put the
// CSV over the classes: refused before anything is written.
TEST_F(RosterCommand, AnOutputInTheDataFolderIsRefused) {
  put("TARIH.dat", records(kStudents));
  put("yuzde1.dat", bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  fs::create_symlink(host("TARIH.dat"), outside_ / "link.csv");
  fs::create_symlink(data_, outside_ / "folder");
  fs::create_hard_link(host("yuzde1.dat"), outside_ / "hard.csv");
  const std::string outputs[] = {
      host("TARIH.dat").string(),
      host("yuzde1.dat").string(),
      host("tarih.dat").string(),  // another spelling: a new file there
      host("new.csv").string(),
      data_.string(),
      (outside_ / "c" / "zermin" / ".." / "zermin" / "TARIH.dat").string(),
      (outside_ / "link.csv").string(),
      (outside_ / "folder" / "out.csv").string(),
      (outside_ / "hard.csv").string(),
      // Names drive C finds whatever their case: the data folder and its files.
      (outside_ / "c" / "ZERMIN" / "TARIH.dat").string(),
      (outside_ / "c" / "Zermin" / "new.csv").string(),
      (outside_ / "c" / "." / "zErmin" / "YUZDE1.DAT").string(),
  };
  const auto before = names_in(data_);
  for (const std::string& output : outputs) {
    for (const char* excel : {"", "--excel"}) {
      std::vector<std::string> args = {"--export", "tarih", "--output", output};
      if (*excel) args.push_back(excel);
      EXPECT_EQ(run(args), 1) << output;
      EXPECT_NE(err.find(": it is a file of the data folder " + data_.string()), std::string::npos)
          << output << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
  EXPECT_EQ(names_in(data_), before);
  EXPECT_EQ(get("TARIH.dat"), records(kStudents));
  EXPECT_EQ(get("yuzde1.dat"), bytes_of(weights_of("TARIH.dat", 30, 30, 40)));
  // Beside the data folder, in drive C, is not in it.
  EXPECT_EQ(run({"--export", "tarih", "--output", (outside_ / "c" / "tarih.csv").string()}), 0)
      << err;
}

// Commands that only read take drive C as it is.
TEST_F(RosterCommand, AMissingDriveCIsSaidAndNotMade) {
  const fs::path missing = outside_ / "no" / "drive";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--export", "tarih"}, {"--list"}, {"--export", "tarih", "--excel"}}) {
    std::vector<std::string> all = {"--drive-c", missing.string()};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(run(all), 1) << args[0];
    EXPECT_EQ(err, "gradebook: the drive C folder " + missing.string() + " is missing\n");
    EXPECT_EQ(out, "");
    EXPECT_FALSE(fs::exists(outside_ / "no"));
  }
}

TEST_F(RosterCommand, ListsTheClassesWithTheirStudentsAndWeights) {
  put("TARIH.dat", records(kStudents));
  put("tarih.DAT", records(kStudents));  // one class, whatever the spellings
  put("\xC5\x9F"
      "ube.dat",
      records({kStudents[0]}) + "partial");  // şube
  put("BOS.DAT", "");
  put("degisim.dat", records(kStudents));  // the program's own files
  put("YUZDE2.DAT", "");
  put("notes.txt", "");
  put("AB1.dat", "");  // no name the name field takes
  put("yuzde1.dat", bytes_of(weights_of("tarih.dat", 30, 30, 40)) +
                        bytes_of(weights_of("KIMYA.dat", 50, 0, 50)) +
                        bytes_of(weights_of("TARIH.dat", 1, 1, 98)));
  ASSERT_EQ(run({"--list"}), 0) << err;
  EXPECT_EQ(out,
            "BOS: 0 students, no weights record\n"
            "KIMYA: no class file, weights 50,0,50\n"
            "TARIH: 2 students, weights 30,30,40\n"
            "\xC5\x9E"
            "UBE: 1 student, no weights record\n");
  EXPECT_EQ(err, "");
  fs::remove_all(data_);
  EXPECT_EQ(run({"--list"}), 0);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(fs::exists(data_));  // only read
}

// Endless or huge input is refused after reading at most a roster's size.
TEST_F(RosterCommand, AnImportReadsABoundedAmount) {
  const std::string big = file("big.csv");
  { std::ofstream(big, std::ios::binary) << std::string(gb::tasks::kMaxRosterBytes + 1, ','); }
  for (const std::string& input : {std::string("/dev/zero"), big}) {
    EXPECT_EQ(run({"--import", input, "--class", "a", "--weights", "30,30,40"}), 1);
    EXPECT_EQ(err, "gradebook: cannot read " + input +
                       ": it is larger than 33554432 bytes, "
                       "more than a roster of 32767 students can be\n");
  }
  EXPECT_FALSE(fs::exists(host("A.dat")));
}

// A pipe has no size to make room by: it is read as it comes, whole, and
// refused past the limit all the same.
TEST(RosterFile, APipeIsReadWholeAndNoMoreThanTheLimit) {
  const testsupport::TempDir dir("pipe");
  const std::string pipe = (dir.path() / "roster").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  constexpr std::size_t kLimit = 300000;
  for (const std::size_t size : {kLimit / 2 + 7, kLimit, kLimit + 1}) {
    const std::string sent(size, 'x');
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << sent; });
    std::string error;
    const auto got = gb::tasks::read_whole_file(pipe, error, kLimit);
    writer.join();
    if (size <= kLimit) {
      EXPECT_EQ(got, sent) << size;
    } else {
      EXPECT_FALSE(got);
      EXPECT_NE(error.find("is larger than 300000 bytes"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace store_test
