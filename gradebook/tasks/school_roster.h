// A roster as a school gives it: a CSV, or the first sheet (or a chosen
// one) of an xlsx, ods or xls workbook, its header row anywhere in the
// first ten rows, headers in the school's own words or mapped by the
// teacher, the whole name in one column, names longer than the field, "G"
// for a student who did not sit. Its rows become the text of a plain
// roster (the program's own headers, one line a row, at the lines of the
// file), which the import reads as it reads any CSV (read_students).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/tasks/roster.h"

namespace gb::tasks {

struct RosterChoices {
  std::string sheet;  // --sheet NAME|N: empty for the first
  // --columns "Adı Soyadı=name,Okul No=number,1. Yazılı=1": a header of the
  // file, then what it holds: name (the whole name), ad, soyad, number, 1, 2,
  // 3 (the grades), skip, or a header the import knows.
  std::string columns;
  bool cut_names = false;                // --cut-names: a long name cut to its field, with a note
  std::optional<std::string> absent_as;  // --absent-as GRADE: what "G" is stored as
};

// The students of the file `path` whose bytes are `bytes`, as read_students
// gives them. A file of a kind that holds no table (a PDF, a picture, a
// Word file, a zip) is one problem "PATH: bu bir ..." in Turkish.
Students read_roster(std::string_view bytes, const std::string& path, const RosterChoices& choices);

}  // namespace gb::tasks
