// A whole class put in place at once: its class file and its weights
// record, so that a class never loses its weights and never gets another
// class's; and the names of the data folder the program keeps for itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gradebook/store/records.h"

namespace gb {

// Is this class file name ("DEGISIM.dat") one of the files the program
// keeps for itself in its data folder: the weights file or the temporary
// file of a rewrite? A class of that name would be overwritten or deleted
// by the program's own work. A-Z compared without regard to case, as DOS
// compares names.
bool is_kept_name(const char* file);

// Why a class could not be put in place: the DOS path of the file that
// could not be written and the errno of the refusal.
struct StoreFailure {
  std::string path;
  int cause = 0;
};

// Puts the class file "c:\zermin\" + file in place with these students,
// and `weights` as its one weights record (every old record naming the
// class goes; every other record stays as it lies in the file, the new one
// after them). Both files are written whole to their temporary files and
// flushed first, then the record of the put, then both are moved into
// place one straight after the other, the weights file first; until the
// record is whole both old files stand as they were, and from then on the
// new pair is put in place, at the next start should the program be killed. A
// class file or weights file this user may not write is refused before
// anything is written. True on success; false with `failure` filled.
// `records` is the class file's bytes, kOgrSize a student as encode writes
// them (an import encodes its rows straight into them).
bool put_class(const char* file, std::span<const std::uint8_t> records, const dyuz& weights,
               StoreFailure& failure);
// The same for these students, encoded.
bool put_class(const char* file, const std::vector<ogr>& students, const dyuz& weights,
               StoreFailure& failure);

// A put killed while its files were being moved is finished at the next
// start: once both temporary files are written a small record of the put
// ("c:\zermin\degisim.log") is written, and a start that finds it moves
// what is still to move (the new pair); one that finds it cut short
// removes the temporary files (the old pair). Called by every start of the
// program, on screens and command line, before anything reads a class.
// A start that cannot finish (a drive that cannot be written, a file that
// cannot be read) leaves the record and every file as they were for a
// later start, and reads take the put's new pair; until a start finishes
// it, drive C keeps the put's files unchanged (dos::keep_unchanged), and
// every file of the data folder when the record cannot be read. A record
// that is not a small regular file is set aside.
// The line is said in English in `said`; `pattern` and `parts` give it for
// the caller to say in the user's language (filled_in of the pattern's
// translation).
struct Recovery {
  std::string said;                // a line to say, or nothing when all went well
  const char* pattern = nullptr;   // said with each "%s" one of parts, in order
  std::vector<std::string> parts;  // file names and causes
  bool unknown = false;            // the record cannot be read: what the drive holds is not known
};
Recovery finish_interrupted_put();

// `pattern` with each "%s" filled in order by `parts`.
std::string filled_in(const char* pattern, const std::vector<std::string>& parts);

// Does the record of a put stand, so that its temporary files are the
// put's (or can that not be known)? Nothing else may use them then; errno
// is EBUSY, or the cause of the look that failed.
bool put_pending();

// Can the class file "c:\zermin\" + file be made or replaced, with its
// weights record? False, errno saying why, when either file (or the
// folder) cannot be written.
bool can_write_class(const char* file);

}  // namespace gb
