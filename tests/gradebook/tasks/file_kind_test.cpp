// What a file given to --import is, told by its first bytes and the names
// it holds.
#include "gradebook/tasks/file_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gb::tasks::FileKind;
using gb::tasks::nature_of;

// A name as a compound file's directory holds it (UTF-16, little-endian).
std::string utf16(const std::string& ascii) {
  std::string out;
  // Each character becomes its own byte followed by a zero high byte, so "Book" gives 8 bytes.
  // This holds for ASCII only.
  for (const char c : ascii) out += std::string(1, c) + '\0';
  return out;
}

// The length is given because the text holds zero bytes: built from the bare literal, the string
// would end after 5 bytes instead of 8.
const std::string kZip("PK\x03\x04\x14\0\0\0", 8);
const std::string kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10);
// Stops after the dot so that a case can append the document type, "spreadsheet" or "text". Must
// stay below kZip, which has to be constructed first.
const std::string kOdf = kZip + "....mimetypeapplication/vnd.oasis.opendocument.";

TEST(FileKind, WorkbooksAndTextAreTaken) {
  // Literals are split after a hex escape where the next character is itself a hex digit: "\xBF"
  // followed directly by "Ad" would be read as one longer escape. Empty input counts as text.
  const std::pair<std::string, FileKind> cases[] = {
      {kZip + "[Content_Types].xml....xl/workbook.xml", FileKind::kXlsx},
      {kOdf + "spreadsheetPK", FileKind::kOds},
      {kCompound + utf16("Root Entry") + utf16("Workbook"), FileKind::kXls},
      {kCompound + utf16("Book"), FileKind::kXls},  // Excel 5/95
      {"Ad;Soyad;Ogr No\r\n", FileKind::kText},
      {"\xEF\xBB\xBF"
       "Ad,Soyad\r\n",
       FileKind::kText},
      {std::string("\xFF\xFE"
                   "A\0d\0,\0",
                   8),
       FileKind::kText},                                  // UTF-16 with its mark
      {std::string("A\0d\0,\0S\0", 8), FileKind::kText},  // and without
      {"", FileKind::kText},
  };
  for (const auto& [bytes, kind] : cases) {
    const auto nature = nature_of(bytes);
    // The bytes label a failure, cut to 20; substr from 0 is valid even for the empty case.
    EXPECT_EQ(nature.kind, kind) << bytes.substr(0, 20);
    EXPECT_EQ(nature.refusal, "");
  }
}

TEST(FileKind, OtherKindsAreNamedWithWhatToDo) {
  // The zip cases start with the same bytes, so only the names inside separate Word, .xlsb and a
  // plain archive.
  const std::pair<std::string, std::string> cases[] = {
      {"%PDF-1.7\n", "bu bir PDF belgesi; tabloyu .xlsx ya da .csv olarak kaydedin"},
      {"\x89PNG\r\n\x1A\n", "bu bir resim (PNG); tabloyu .xlsx ya da .csv olarak kaydedin"},
      {"\xFF\xD8\xFF\xE0", "bu bir resim (JPEG); tabloyu .xlsx ya da .csv olarak kaydedin"},
      {kZip + "[Content_Types].xml....word/document.xml",
       "bu bir Word belgesi; tabloyu .xlsx ya da .csv olarak kaydedin"},
      {kCompound + utf16("WordDocument"),
       "bu bir Word belgesi (.doc); tabloyu .xlsx ya da .csv olarak kaydedin"},
      {kCompound + utf16("EncryptedPackage"),
       "bu dosya parolayla korunuyor; parolas\xC4\xB1z olarak .xlsx ya da .csv kaydedin"},
      {kOdf + "textPK", "bu bir metin belgesi (ODT); tabloyu .xlsx ya da .csv olarak kaydedin"},
      {kZip + "roster.csv",
       "bu bir zip ar\xC5\x9Fivi; i\xC3\xA7indeki tabloyu \xC3\xA7\xC4\xB1kar\xC4\xB1p .xlsx ya "
       "da .csv olarak verin"},
      {kZip + "xl/workbook.bin",
       "bu bir ikili Excel \xC3\xA7"
       "al\xC4\xB1\xC5\x9Fma kitab\xC4\xB1 (.xlsb); tabloyu .xlsx "
       "olarak kaydedin"},
      {std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0",
                   12),
       "bu dosya ne tablo ne de metin; tabloyu .xlsx ya da .csv olarak kaydedin"},
  };
  for (const auto& [bytes, refusal] : cases) {
    const auto nature = nature_of(bytes);
    // All these kinds share kUnreadable, so only the refusal's exact wording tells them apart.
    EXPECT_EQ(nature.kind, FileKind::kUnreadable) << refusal;
    EXPECT_EQ(nature.refusal, refusal);
  }
}

}  // namespace
