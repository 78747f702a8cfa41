// The file procedures the operations use on the class files and the weights
// file, all in the data directory "c:\zermin".
//
// Record numbers and counts are 32-bit and byte offsets 64-bit, so a class
// of any size is read and rewritten at the right places. The screens keep
// their 16-bit counters (ks, aha, lo): count16() gives ks, saturated at
// 32767, so a screen simply never reaches the records past it, while the
// rewrite counts the file itself and keeps every one of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "gradebook/store/records.h"
#include "platform/files/dosfs.h"

namespace gb {

// The data folder, and the DOS path of a file in it, made when the program is built.
inline constexpr char kDataDir[] = "c:\\zermin";
template <std::size_t N>
struct DataPath {
  char text[sizeof kDataDir + N] = {};  // kDataDir, "\\", the name, its terminator
  constexpr explicit DataPath(const char (&name)[N]) {
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < sizeof kDataDir; ++i) text[at++] = kDataDir[i];
    text[at++] = '\\';
    for (std::size_t i = 0; i < N; ++i) text[at++] = name[i];
  }
};

// The files the program keeps for itself in the data folder: the weights
// file, the temporary files of a rewrite, and the record of a put whose
// files are being moved (class_store).
inline constexpr DataPath kWeightsFileName("yuzde1.dat");
inline constexpr DataPath kClassTempName("degisim.dat");
inline constexpr DataPath kWeightsTempName("yuzde2.dat");
inline constexpr DataPath kPutRecordName("degisim.log");
inline constexpr const char* kWeightsPath = kWeightsFileName.text;
inline constexpr const char* kClassTemp = kClassTempName.text;
inline constexpr const char* kWeightsTemp = kWeightsTempName.text;
inline constexpr const char* kPutRecord = kPutRecordName.text;
// Where a record of a put that is not one is set aside, and the most bytes
// a record of a put may have (a weights file of a million classes).
inline constexpr DataPath kSetAsideName("degisim.bad");
inline constexpr const char* kSetAsidePath = kSetAsideName.text;
inline constexpr std::uint64_t kMostPutRecord = 18u << 20;
// Those of them a class name could take (NAME.dat): no class may be named so.
inline constexpr const char* kKeptPaths[] = {kWeightsPath, kClassTemp, kWeightsTemp};

// The data folder's name in drive C's root ("zermin").
inline constexpr const char* kDataFolderName = kDataDir + 3;
// The host folder of the data folder: where it is, or where it would be made.
std::filesystem::path data_folder_host();

// What differs between the two kinds of record file.
struct RecordFile {
  std::size_t size;                         // bytes per record
  const char* temp_path;                    // the temporary file of a rewrite
  void (*take)(const std::uint8_t* bytes);  // one record's bytes into ogrenci / onem
};
extern const RecordFile kClassFile;    // 34-byte ogr through ogrenci, degisim.dat
extern const RecordFile kWeightsFile;  // 18-byte dyuz through onem, yuzde2.dat

// "c:\zermin\" + name into out (cut to fit).
void data_path(char* out, std::size_t out_size, const char* name);
template <std::size_t N>
void data_path(char (&out)[N], const char* name) {
  data_path(out, N, name);
}

// Opens dnr for reading into ls; false when no usable class is active. An
// operation that writes opens the file for writing itself when it writes,
// so a class on a drive that cannot be written can still be read.
bool open_active_class();

// Records 0..n-1 of an open class file in order, read through a buffer of
// whole records, each in ogrenci when `stop` is called with its number.
// The number of the record `stop` said true for, or -1 (every record seen,
// or the file could not be read). The stream's position is left anywhere.
std::int32_t scan_records(dos::Stream& stream, std::int32_t n,
                          const std::function<bool(std::int32_t)>& stop);

// Whole records in an open file (a trailing partial record does not count);
// 0 for a closed stream, -1 when the open file's length cannot be read (a
// failed call is no empty file).
std::int32_t count(const dos::Stream& stream, std::size_t size);
std::int16_t count16(const dos::Stream& stream, std::size_t size);  // saturated

// Record i of an open file into ogrenci / onem.
bool read_record(dos::Stream& stream, std::int32_t i);
// Record i of a class file as its 34 bytes lie in the file.
bool read_record_bytes(dos::Stream& stream, std::int32_t i,
                       std::array<std::uint8_t, kOgrSize>& bytes);
bool read_weights(dos::Stream& stream, std::int32_t i);

// Writes ogrenci / onem at the stream's position (at the end in append mode).
bool write_record(dos::Stream& stream);
bool write_weights(dos::Stream& stream);

// Opens the file (creating it), writes one record after the last whole one,
// closes it.
bool append_record(const char* path);  // ogrenci
bool append_weights();                 // onem to the weights file

// ogrenci, or a record's bytes, over record i of a class file open in
// update mode.
bool overwrite_record(dos::Stream& stream, std::int32_t i);
bool overwrite_record(dos::Stream& stream, std::int32_t i,
                      const std::array<std::uint8_t, kOgrSize>& bytes);

// Does a dosis field name this class file? A-Z without regard to case, other
// bytes exact; the field ends at its first zero or after 12 bytes.
bool dosis_names(const char (&dosis)[12], const char* name);

// The number of the first weights record naming the class file, that
// record in onem; -1 (onem as it was) when none does, also when there is no
// weights file. The weights file is read whole (weights_of) and not left open.
std::int32_t find_weights(const char* name);

// The temporary file of a rewrite, opened empty into dr (or `stream`):
// every spelling of its name left over from an interrupted run is deleted
// first. False when it cannot be made so.
bool open_empty_temp(const char* path);
bool open_empty_temp(const char* path, dos::Stream& stream);
// Closes dr and deletes the temporary file; always false, for the caller's
// failure.
bool abandon_temp(const char* path);

// Removes record k from the open file `old` (stored at old_path) through the
// kind's temporary file and closes `old`. Every kept record is copied byte
// for byte as it lies in the file, so bytes after a terminator and a text
// filling its whole field survive. The temporary file always starts empty
// (every leftover spelling of its name is deleted first), is flushed to the
// disk and then put in the old file's place in one step, so the old file or
// the new one is whole at every moment. False when k is out of range or the
// copy cannot be made; then the old file is untouched. The current record
// variable holds the last record copied.
// `then`, a record's bytes, comes after the kept records in the same copy.
bool rewrite_without(dos::Stream& old, const char* old_path, const RecordFile& kind, std::int32_t k,
                     std::span<const std::uint8_t> then = {});

// Record k out of the active class file "c:\zermin\" + dft, open in ls.
bool remove_record(std::int32_t k);

// Stores onem as the weights record of the class file `name` in place of
// the first old record naming it, in one rewrite of the weights file
// (through dy): the old record goes and the new one comes last, or neither
// (the file as it was, false). Where no record names the class onem is
// appended. onem is the new record afterwards.
bool replace_weights(const char* name);

}  // namespace gb
