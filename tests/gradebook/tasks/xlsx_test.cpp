// The xlsx reader on small workbooks built here, part by part, in a stored
// (not deflated) zip, and on a deflated one: what each kind of cell reads
// as, and the workbooks it cannot read.
#include "gradebook/tasks/xlsx.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Part = std::pair<std::string, std::string>;  // name, bytes

// Writes the low byte first whatever the machine's own order, as zip fields need; bits above the
// lowest 16 are dropped.
void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first: 0x04034b50 comes out as the bytes 50 4B 03 04.
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A zip of the parts; `deflated` packs them as spreadsheets do. The last
// part's size is said to be `misstated` bytes more than it is.
std::string zip(const std::vector<Part>& parts, bool deflated = false, int misstated = 0) {
  // The directory is gathered apart, because it has to follow the last part while its entries are
  // made along with the parts.
  std::string out, directory;
  for (const auto& [name, bytes] : parts) {
    std::string packed = bytes;
    if (deflated) {
      // Room enough for the whole result, so that the one deflate() call below can finish the
      // stream.
      packed.resize(compressBound(static_cast<uLong>(bytes.size())) + 16);
      z_stream z{};
      // Negative window bits give a raw deflate stream, without zlib's header and checksum, which
      // is the form a zip entry holds.
      deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
      z.avail_in = static_cast<uInt>(bytes.size());
      z.next_out = reinterpret_cast<Bytef*>(packed.data());
      z.avail_out = static_cast<uInt>(packed.size());
      deflate(&z, Z_FINISH);
      // The headers take the packed size from this string, so the unused room has to go first.
      packed.resize(z.total_out);
      deflateEnd(&z);
    }
    // Taken before anything of this part is written: the directory entry must point at the start
    // of its local header.
    const auto at = static_cast<std::uint32_t>(out.size());
    // The checksum is of the unpacked bytes, in a stored part as well as in a deflated one.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    const std::uint32_t method = deflated ? 8 : 0;
    // `bytes` refers into `parts`, so comparing addresses finds the last part even if another has
    // equal contents. A `misstated` of -1 makes 500 bytes claim to be 499.
    const auto size =
        static_cast<std::uint32_t>(bytes.size() + (&bytes == &parts.back().second ? misstated : 0));
    // The local header. Its fields stand without padding, so the order and width of each write
    // matter; the first put32(out, 0) is the time and the date in one.
    put32(out, 0x04034b50);
    put16(out, 20), put16(out, 0), put16(out, method), put32(out, 0), put32(out, crc);
    put32(out, static_cast<std::uint32_t>(packed.size()));
    put32(out, size);
    put16(out, static_cast<std::uint32_t>(name.size())), put16(out, 0);
    out += name + packed;
    // The directory entry repeats the method, checksum and sizes. A misstated size is the same in
    // both places, so it disagrees only with the data.
    put32(directory, 0x02014b50);
    put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, method);
    put32(directory, 0), put32(directory, crc);
    put32(directory, static_cast<std::uint32_t>(packed.size()));
    put32(directory, size);
    put16(directory, static_cast<std::uint32_t>(name.size()));
    put16(directory, 0), put16(directory, 0), put16(directory, 0), put16(directory, 0);
    put32(directory, 0), put32(directory, at);
    directory += name;
  }
  // Must be read before the directory is appended, as the end record gives the place where it
  // starts.
  const auto start = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);
  put16(out, 0), put16(out, 0);
  // The count is written twice: the entries on this disk and the entries in all.
  put16(out, static_cast<std::uint32_t>(parts.size()));
  put16(out, static_cast<std::uint32_t>(parts.size()));
  put32(out, static_cast<std::uint32_t>(directory.size())), put32(out, start), put16(out, 0);
  return out;
}

// The cells of the sheet at `place`, as rows of texts.
std::optional<std::vector<gb::tasks::SheetRow>> sheet_rows(std::string_view book, std::size_t place,
                                                           std::string& error) {
  const auto cells = gb::tasks::xlsx_sheet_cells(book, place, error);
  // Only a failure gives nullopt; a sheet without rows gives an empty vector, and the tests tell
  // the two apart.
  if (!cells) return std::nullopt;
  std::vector<gb::tasks::SheetRow> rows(cells->rows());
  std::vector<std::string_view> row;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    cells->row(r, row);
    rows[r].assign(row.begin(), row.end());
  }
  return rows;
}

// The ids run against the order of the sheets: place 0 has rId2 and place 1 has rId1. A reader
// that ignored the ids would open the wrong sheet.
const std::string kBook =
    "<?xml version=\"1.0\"?><workbook xmlns:r=\"r\"><sheets>"
    "<sheet name=\"Not &amp; Bilgi\" sheetId=\"1\" r:id=\"rId2\"/>"
    "<sheet name=\"9-A\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>";
// One target is relative to the workbook's folder and the other starts at the root of the package;
// both must be found.
const std::string kRels =
    "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/second.xml\"/>"
    "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/first.xml\"/></Relationships>";
// String 1 is in two runs that join to "Soyad". The phonetic text "SHU" in string 2 must stay out
// of the cell.
const std::string kStrings =
    "<sst><si><t>Ad</t></si>"
    "<si><r><rPr><b/></rPr><t>Soy</t></r><r><t xml:space=\"preserve\">ad</t></r></si>"
    "<si><t>\xC5\x9E"
    "ule</t><rPh><t>SHU</t></rPh></si></sst>";
// Row 2 and cell B3 are left out and must read as an empty row and an empty text. H3 has a style
// but no value and does not lengthen its row. In C3 both number forms are the same letter, and
// _x000D_ reads as a space.
const std::string kSecond =
    "<worksheet><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
    "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c>"
    "<c r=\"C3\" t=\"inlineStr\"><is><t>A&lt;B&gt;&#x130;&#304;_x000D_x</t></is></c>"
    "<c r=\"D3\"><v>85</v></c><c r=\"E3\"><v>7.5E1</v></c><c r=\"F3\" t=\"b\"><v>1</v></c>"
    "<c r=\"G3\" t=\"str\"><f>A1</f><v>Ad</v></c><c r=\"H3\" s=\"2\"/></row>"
    "<row><c><v>1</v></c><c><v>2</v></c></row>"
    "</sheetData></worksheet>";
const std::string kFirst = "<worksheet><sheetData/></worksheet>";

// Tests change their copies by position: the workbook is first, and index 3 is second.xml, the
// sheet at place 1. A new part belongs at the end.
std::vector<Part> parts() {
  return {{"xl/workbook.xml", kBook},
          {"xl/_rels/workbook.xml.rels", kRels},
          {"xl/sharedStrings.xml", kStrings},
          {"xl/worksheets/second.xml", kSecond},
          {"xl/worksheets/first.xml", kFirst}};
}

TEST(Xlsx, EveryKindOfCellReadsAsItsText) {
  // The parts are the same both times, so a difference can come only from the unpacking.
  for (const bool deflated : {false, true}) {
    const std::string book = zip(parts(), deflated);
    std::string error;
    const auto names = gb::tasks::xlsx_sheet_names(book, error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (std::vector<std::string>{"Not & Bilgi", "9-A"}));
    const auto first = sheet_rows(book, 0, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(first->empty());
    const auto rows = sheet_rows(book, 1, error);
    ASSERT_TRUE(rows) << error;
    const std::vector<gb::tasks::SheetRow> want = {
        {"Ad", "Soyad"},
        {},
        {"\xC5\x9E"
         "ule",
         "", "A<B>\xC4\xB0\xC4\xB0 x", "85", "75", "TRUE", "Ad"},
        {"1", "2"},  // a row and cells without addresses follow the ones before
    };
    EXPECT_EQ(*rows, want) << (deflated ? "deflated" : "stored");
  }
}

TEST(Xlsx, ANumberReadsAsItsShortestText) {
  // Some kept as they stand, the rest through their double.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"45.3", "45.3"},    {"100", "100"},
      {"0", "0"},          {"45.30", "45.3"},
      {"007", "7"},        {"0.5", "0.5"},
      {"0.0001", "1e-04"}, {"1.", "1"},
      {"-2.50", "-2.5"},   {".25", "0.25"},
      {"1E3", "1000"},     {"12345678901234.5", "12345678901234.5"},
      {"0.1000", "0.1"},   {"abc", "abc"},
      {"1.2.3", "1.2.3"},  {"1234567890123456", "1234567890123456"},
      {"83.70", "83.7"},   {"1000000.0", "1e+06"},
      {"100.00", "100"},   {"12345678901234.50", "12345678901234.5"},
      {"0.500", "0.5"},    {"1234567890123.4560", "1234567890123.456"}};
  std::string sheet = "<worksheet><sheetData><row>";
  gb::tasks::SheetRow want;
  // The cells have no addresses, so they fill the row in order and `want` keeps step with them.
  // The exponent form wins only where it is shorter: 1e-04 has five characters against six for
  // 0.0001, but 1000 has four against five for 1e+03.
  for (const auto& [raw, text] : cases) {
    sheet += "<c><v>" + raw + "</v></c>";
    want.push_back(text);
  }
  sheet += "</row></sheetData></worksheet>";
  // There is no relationships part and the sheet has no id; the first sheet is then found as
  // sheet1.xml.
  const std::string book =
      zip({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\"/></sheets></workbook>"},
           {"xl/worksheets/sheet1.xml", sheet}});
  std::string error;
  const auto rows = sheet_rows(book, 0, error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0], want);
}

TEST(Xlsx, ACellReadsAlikeInEveryFormOfItsTag) {
  // The plain forms that are read at once and the others, read tag by tag.
  const std::pair<std::string, gb::tasks::SheetRow> cases[] = {
      {"<c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is></c>", {"", "x"}},
      {"<c r='B1' t='inlineStr'><is><t>x</t></is></c>", {"", "x"}},
      {"<c r=\"B1\"t=\"inlineStr\"><is><t>x</t></is></c>", {"", "x"}},
      {"<x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>x</x:t></x:is></x:c>", {"", "x"}},
      {"<c r=\"B1\" t=\"inlineStr\" n=\"a>b\"><is><t>x</t></is></c>", {"", "x"}},
      {"<c r=\"C1\" cm=\"1\" t=\"inlineStr\"><is><t>x</t></is></c>", {"", "", "x"}},
      {"<c r=\"C1\" t=\"inlineStr\" r=\"B1\"><is><t>x</t></is></c>", {"", "x"}},
      {"<c r=\"B1\" v=\"a value of more than sixteen bytes\" t=\"inlineStr\"><is><t>x</t></is></c>",
       {"", "x"}},
      {"<c r=\"B1\" v=\"a value of more than sixteen>bytes\" t=\"inlineStr\"><is><t>x</t></is></c>",
       {"", "x"}},
      {"<c r=\"B1\" t=\"inlineStr\"><is><t>a&#10;b\r\nc</t></is></c>", {"", "a b  c"}},
      {"<c r=\"B1\"><v>1</v><extLst/></c>", {"", "1"}},
      {"<c r=\"B1\"><v>no\nnumber</v></c>", {"", "no number"}},
      {"<c r=\"B1\" s=\"1\" ><v>2.50</v></c>", {"", "2.5"}},
      {"<c r = \"B1\"><v>1</v></c>", {"1"}},  // no address read: the row's first
      {"<c r=\"B1\" t=\"s\"><v>1</v></c><c/><c><v>3</v></c>", {"", "Soyad", "", "3"}},
      {"<c r=\"B1\" t=\"s\"><v>9</v></c><c r=\"C1\" t=\"b\"><v>0</v></c>", {"", "", "FALSE"}},
  };
  // Each cell stands alone in row 1, so the length of the row shows the column it was given. Where
  // r is there twice the last counts: C1, then B1, reads as B1. An empty <c/> still takes a
  // column, and a shared string number past the end, 9 with three strings, reads as an empty text.
  for (const auto& [cell, want] : cases) {
    const std::string book =
        zip({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\"/></sheets></workbook>"},
             {"xl/sharedStrings.xml", kStrings},
             {"xl/worksheets/sheet1.xml",
              "<worksheet><sheetData><row r=\"1\">" + cell + "</row></sheetData></worksheet>"}});
    std::string error;
    const auto rows = sheet_rows(book, 0, error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 1u) << cell;
    EXPECT_EQ((*rows)[0], want) << cell;
  }
}

// A workbook of `rows` rows, each with an inline string, a shared one and
// a number, and a cell of `long_text` bytes above them; its rows.
struct LargeBook {
  std::vector<Part> parts;
  std::vector<gb::tasks::SheetRow> rows;
};
// The sheet, its strings and the rows expected from them grow in one loop, so a change to one must
// be made in the others. Row 35, for example, has "a&35", string 33, an empty C and 35.5, with a
// comment after it.
LargeBook large_book(int rows, std::size_t long_text) {
  LargeBook book;
  const std::string padding(40, 'p');
  std::string sheet = "<worksheet><sheetData>", strings = "<sst>";
  // The long text has row 1 to itself, and the counted rows start at 2.
  sheet += "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(long_text, 'x') +
           "</t></is></c></row>";
  book.rows.push_back({std::string(long_text, 'x')});
  for (int r = 2; r <= rows; ++r) {
    const std::string n = std::to_string(r);
    // Each row from 2 on adds one shared string, so row r's is number r - 2.
    sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>a&amp;" + n +
             "</t></is></c><c r=\"B" + n + "\" t=\"s\"><v>" + std::to_string(r - 2) +
             "</v></c><c r=\"D" + n + "\"><v>" + n + ".5</v></c></row>";
    // The '>' inside does not end the comment; only the closing "-->" does.
    if (r % 7 == 0) sheet += "<!-- row " + n + " > the one before -->";
    // Every fifth string is split into two runs. They join with nothing between, so the text
    // expected is the same in both forms.
    strings += r % 5 == 0 ? "<si><r><t>s&lt;" + n + "</t></r><r><t>" + padding + "</t></r></si>"
                          : "<si><t>s&lt;" + n + padding + "</t></si>";
    book.rows.push_back({"a&" + n, "s<" + n + padding, "", n + ".5"});
  }
  sheet += "</sheetData></worksheet>";
  strings += "</sst>";
  book.parts = {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\"/></sheets></workbook>"},
                {"xl/sharedStrings.xml", strings},
                {"xl/worksheets/sheet1.xml", sheet}};
  return book;
}

TEST(Xlsx, ARowsNumberReadsAlikeInEveryFormOfItsTag) {
  // The row a cell without an address is in, after the row tags before it.
  const std::pair<std::string, std::size_t> cases[] = {
      {"<row r=\"3\">", 3},
      {"<row r=\"3\" spans=\"1:2\" customHeight=\"false\">", 3},
      {"<row spans=\"1:2\" r=\"4\">", 4},
      {"<row r=\"2\" x=\"1\" r=\"5\">", 5},  // the last one given
      {"<row r=\"6\" n=\"a>b\">", 6},
      {"<row r='7'>", 7},
      {"<row r=\"2\"/><row/><row>", 4},
      {"<row>", 1},
      {"<x:row r=\"3\">", 3},
  };
  // The cell has no address, so the number of rows read tells which row it fell in. In the seventh
  // case r="2" is followed by two tags without a number, which makes rows 3 and 4.
  for (const auto& [tags, row] : cases) {
    const std::string book =
        zip({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\"/></sheets></workbook>"},
             {"xl/worksheets/sheet1.xml",
              "<worksheet><sheetData>" + tags + "<c><v>1</v></c></row></sheetData></worksheet>"}});
    std::string error;
    const auto rows = sheet_rows(book, 0, error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), row) << tags;
    EXPECT_EQ(rows->back(), gb::tasks::SheetRow{"1"}) << tags;
  }
}

TEST(Xlsx, ALargeSheetReadsWholeWhereverItsTagsAreCut) {
  // Far larger than one inflated piece, so that pieces end inside tags,
  // texts, entities and comments (one with a '>' in it); one text longer
  // than several pieces; and large enough, the second, to be inflated on a
  // thread of its own, the shared strings too.
  for (const int rows : {6000, 24000}) {
    const LargeBook book = large_book(rows, 300000);
    std::string error;
    // The zip is gone once this statement ends; the rows returned hold their own texts.
    const auto read = sheet_rows(zip(book.parts, true), 0, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, book.rows) << rows << " rows";
  }
}

TEST(Xlsx, ALargeSheetDamagedOrOfAnotherSizeThanItClaimsIsNotRead) {
  const LargeBook book = large_book(24000, 10);
  std::string damaged = zip(book.parts, true);
  // The sheet's deflated bytes end just before the central directory.
  const std::size_t directory = damaged.rfind(std::string("\x50\x4b\x01\x02", 4));
  // The sheet is the last part, so the bytes before the directory are its own. The search finds
  // the last directory entry, with the other two in the 127 bytes before it; stopping 1000 bytes
  // short leaves them whole. The mask is not zero, so each byte touched does change.
  for (std::size_t at = directory - 400000; at < directory - 1000; at += 97) damaged[at] ^= 0x5A;
  // The last two have sound data but claim one byte too few and one too many; all three must end
  // in the same error.
  for (const std::string& bytes : {damaged, zip(book.parts, true, -1), zip(book.parts, true, 1)}) {
    std::string error;
    EXPECT_FALSE(sheet_rows(bytes, 0, error));
    EXPECT_EQ(error,
              "cannot be read as a workbook: its xl/worksheets/sheet1.xml is missing or damaged");
  }
}

TEST(Xlsx, WhatCannotBeReadIsSaid) {
  std::vector<Part> broken = parts();
  broken[3].second.clear();  // the chosen sheet is there, empty: no rows
  std::vector<Part> no_book = parts();
  no_book.erase(no_book.begin());
  std::string truncated = zip(parts(), true);
  // The end record goes with the second half. Without it no part can be looked up, so even the
  // first one counts as missing.
  truncated.resize(truncated.size() / 2);
  struct Case {
    std::string bytes;
    // Counted from 0, while the message counts from 1: place 2 is "sheet 3".
    std::size_t place;
    const char* error;
  };
  const Case cases[] = {
      {zip(no_book), 0, "cannot be read as a workbook: its xl/workbook.xml is missing or damaged"},
      {truncated, 0, "cannot be read as a workbook: its xl/workbook.xml is missing or damaged"},
      {zip(parts()), 2, "has no sheet 3"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(sheet_rows(c.bytes, c.place, error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // A part of no bytes is not a missing part: the read succeeds and gives no rows.
  const auto rows = sheet_rows(zip(broken), 1, error);
  ASSERT_TRUE(rows) << error;
  EXPECT_TRUE(rows->empty());
}

}  // namespace
