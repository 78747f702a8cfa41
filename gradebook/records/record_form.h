// The record form of the delete and the edit: the user types any of the
// first name, surname and student number, and the first record of the
// active class that agrees with every one filled in is chosen. The two
// versions differ only in what a FormKind holds.
#pragma once

#include "gradebook/kit/flow.h"

namespace gb {

struct FormKind {
  const char* title;      // at (230,135)
  const char* empty;      // notice when nothing was filled in
  const char* not_found;  // notice when no record agrees
  Screen found;           // the next screen, with aha set and ls open
};

extern const FormKind kDeleteForm;
extern const FormKind kEditForm;

// Opens the active class into ls (hata2 when it cannot), reads the three
// fields and hands over to kind.found with aha the first agreeing record;
// otherwise one of the notices, then the main menu loop.
Next record_form(const FormKind& kind);

// Does ogrenci agree with every filled-in (non-empty) field, case of a-z
// ignored? Nothing filled in agrees with nothing.
bool agrees(const char* ad, const char* soyad, const char* ogrno);

// The screens after the form (delete_record.cpp, edit_record.cpp).
Next silsene();
Next hadisil();
Next duzelt();
Next duzeltsene();

}  // namespace gb
