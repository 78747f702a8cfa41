// What a file given to an import is, told by its bytes, not its name: a
// roster as text (CSV), a workbook (xlsx, ods, xls), or one of the kinds a
// teacher sends by mistake, each with a line that says what it is and what
// to do instead.
#pragma once

#include <string>
#include <string_view>

namespace gb::tasks {

enum class FileKind {
  kText,  // CSV or any other text (UTF-8, Windows-1254, UTF-16)
  kXlsx,  // Office Open XML workbook (Excel 2007 on)
  kOds,   // OpenDocument spreadsheet (LibreOffice)
  kXls,   // Excel 97-2003 workbook (a compound file with a Workbook stream)
  kUnreadable,
};

struct FileNature {
  FileKind kind;
  // For kUnreadable: one line in Turkish naming the kind and what to do
  // ("bu bir Word belgesi; tabloyu .xlsx ya da .csv olarak kaydedin").
  std::string refusal;
};

FileNature nature_of(std::string_view bytes);

}  // namespace gb::tasks
