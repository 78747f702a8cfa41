// The program-wide state: the active class, the current records, the open
// streams and the counters the operations share.
#pragma once

#include <cstdint>

#include "gradebook/store/records.h"
#include "platform/files/dosfs.h"

namespace gb {

extern char dnr[23];   // full path of the active class file; empty: no class is active
extern char dfr[13];   // active class file name, the key of its weights record
extern char dft[13];   // a second copy of it
extern char dnm[13];   // name typed on the active file screen, then with ".dat"
extern char sinif[9];  // class name typed on the new class screen
extern char yed[13];   // copy of sinif, then with ".dat"

extern ogr ogrenci;  // the current student record
extern dyuz onem;    // the current weights record

extern dos::Stream ls;    // the active class file
extern dos::Stream dosy;  // the new class file while its first records are entered
extern dos::Stream dy;    // the weights file
extern dos::Stream dr;    // the temporary file of a rewrite

extern std::int16_t ks;   // record count of the class file being worked on
extern std::int16_t aha;  // chosen record of delete or edit
extern std::int16_t lo;   // record being copied or drawn

extern char s1[4], s2[4], s3[4];  // grades as typed

// Closes every stream. The main menu loop starts with every file closed.
void close_all_files();

}  // namespace gb
