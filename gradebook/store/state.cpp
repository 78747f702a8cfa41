/*
 * The one copy of the shared state, empty or zero at start; decoding a record into ogrenci or onem
 * replaces the one held before.
 */
#include "gradebook/store/state.h"

namespace gb {

char dnr[23] = "";
char dfr[13] = "";
char dft[13] = "";
char dnm[13] = "";
char sinif[9] = "";
char yed[13] = "";

ogr ogrenci;
dyuz onem;

dos::Stream ls;
dos::Stream dosy;
dos::Stream dy;
dos::Stream dr;

std::int16_t ks = 0;
std::int16_t aha = 0;
std::int16_t lo = 0;

char s1[4] = "", s2[4] = "", s3[4] = "";

void close_all_files() {
  for (dos::Stream* stream : {&ls, &dosy, &dy, &dr}) stream->close();
}

}  // namespace gb
