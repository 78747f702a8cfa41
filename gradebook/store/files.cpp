#include "gradebook/store/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "gradebook/store/class_store.h"
#include "gradebook/store/state.h"
#include "gradebook/store/whole_files.h"

namespace gb {
namespace {

std::int64_t offset(std::int32_t i, std::size_t size) {
  return static_cast<std::int64_t>(i) * static_cast<std::int64_t>(size);
}

// Records go through a buffer of this many whole records: a read and a
// write per buffer instead of per record.
constexpr std::int32_t kBufferRecords = 2048;

// Records from..to-1 of a file into `buffer`, whole.
bool read_records(dos::Stream& stream, std::size_t size, std::int32_t from, std::int32_t to,
                  std::vector<std::uint8_t>& buffer) {
  buffer.resize(static_cast<std::size_t>(to - from) * size);
  return buffer.empty() ||
         (stream.seek(offset(from, size)) == 0 && stream.read(buffer.data(), buffer.size()) == 1);
}

// Every record of `old` but k, in order, copied as its bytes lie in the
// file; each one copied also passes through the current record variable.
bool copy_without(dos::Stream& old, dos::Stream& temp, const RecordFile& kind, std::int32_t n,
                  std::int32_t k) {
  std::vector<std::uint8_t> buffer;
  for (std::int32_t from = 0; from < n; from += kBufferRecords) {
    const std::int32_t to = std::min(n, from + kBufferRecords);
    if (!read_records(old, kind.size, from, to, buffer)) return false;
    if (k >= from && k < to) {
      const auto at = buffer.begin() + static_cast<std::ptrdiff_t>((k - from) * kind.size);
      buffer.erase(at, at + static_cast<std::ptrdiff_t>(kind.size));
    }
    if (buffer.empty()) continue;
    if (temp.write(buffer.data(), buffer.size()) != 1) return false;
    for (std::size_t at = 0; at < buffer.size(); at += kind.size) kind.take(buffer.data() + at);
  }
  return true;
}

void take_ogr(const std::uint8_t* bytes) { ogrenci = decode_ogr(bytes); }
void take_dyuz(const std::uint8_t* bytes) { onem = decode_dyuz(bytes); }

}  // namespace

// A leftover temporary file from an interrupted run must add nothing: every
// spelling of its name (degisim.dat, DEGISIM.DAT, ...) goes.
bool open_empty_temp(const char* path, dos::Stream& stream) {
  // An unfinished put's temporary files are its new class and weights (kept
  // unchanged by the drive when this start could not finish it).
  if (dos::writable(path) != 0) return false;
  if (path != kPutRecord && put_pending()) return false;
  if (dos::unlink_every(path) != 0) return false;
  stream = dos::fopen(path, "a+");
  return stream && stream.length() == 0;
}

bool open_empty_temp(const char* path) { return open_empty_temp(path, dr); }

bool abandon_temp(const char* path) {
  dr.close();
  dos::unlink(path);
  return false;
}

static_assert(kDyuzSize <= kOgrSize);
const RecordFile kClassFile = {kOgrSize, kClassTemp, take_ogr};
const RecordFile kWeightsFile = {kDyuzSize, kWeightsTemp, take_dyuz};

std::filesystem::path data_folder_host() {
  if (const auto found = dos::find(kDataDir)) return *found;
  return dos::drive_c() / kDataFolderName;
}

void data_path(char* out, std::size_t out_size, const char* name) {
  std::snprintf(out, out_size, "%s\\%s", kDataDir, name);
}

bool open_active_class() {
  ls = dos::fopen(dnr, "r");
  return ls.is_open();
}

std::int32_t scan_records(dos::Stream& stream, std::int32_t n,
                          const std::function<bool(std::int32_t)>& stop) {
  std::vector<std::uint8_t> buffer;
  for (std::int32_t from = 0; from < n; from += kBufferRecords) {
    const std::int32_t to = std::min(n, from + kBufferRecords);
    if (!read_records(stream, kOgrSize, from, to, buffer)) return -1;
    for (std::int32_t i = from; i < to; ++i) {
      ogrenci = decode_ogr(buffer.data() + static_cast<std::size_t>(i - from) * kOgrSize);
      if (stop(i)) return i;
    }
  }
  return -1;
}

std::int32_t count(const dos::Stream& stream, std::size_t size) {
  if (!stream) return 0;
  const std::int64_t length = stream.length();
  if (length < 0) return -1;
  const std::int64_t n = length / static_cast<std::int64_t>(size);
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(n < kMax ? n : kMax);
}

std::int16_t count16(const dos::Stream& stream, std::size_t size) {
  const std::int32_t n = count(stream, size);
  constexpr std::int32_t kMax = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(n < kMax ? n : kMax);
}

bool read_record_bytes(dos::Stream& stream, std::int32_t i,
                       std::array<std::uint8_t, kOgrSize>& bytes) {
  return stream.seek(offset(i, kOgrSize)) == 0 && stream.read(bytes.data(), kOgrSize) == 1;
}

bool read_record(dos::Stream& stream, std::int32_t i) {
  std::array<std::uint8_t, kOgrSize> bytes;
  if (!read_record_bytes(stream, i, bytes)) return false;
  ogrenci = decode_ogr(bytes.data());
  return true;
}

bool read_weights(dos::Stream& stream, std::int32_t i) {
  std::uint8_t bytes[kDyuzSize];
  if (stream.seek(offset(i, kDyuzSize)) != 0 || stream.read(bytes, kDyuzSize) != 1) return false;
  onem = decode_dyuz(bytes);
  return true;
}

bool write_record(dos::Stream& stream) {
  const auto bytes = encode(ogrenci);
  return stream.write(bytes.data(), bytes.size()) == 1;
}

bool write_weights(dos::Stream& stream) {
  const auto bytes = encode(onem);
  return stream.write(bytes.data(), bytes.size()) == 1;
}

namespace {

// A file may end in part of a record (a write an old disk could not take
// whole). Every reader ignores those bytes, and a record appended after them
// would be read shifted, with every one after it: the new record goes at the
// last record boundary, over them.
bool append_whole(const char* path, std::size_t size, bool (*write)(dos::Stream&)) {
  dos::Stream stream = dos::fopen(path, "a+");
  if (!stream) return false;
  // A length that cannot be read puts the record nowhere: taken for 0 it
  // would go over the first record.
  const std::int64_t length = stream.length();
  if (length < 0) return false;
  const std::int64_t boundary = length - length % static_cast<std::int64_t>(size);
  if (boundary != length) {
    stream.close();
    stream = dos::fopen(path, "r+");
    if (!stream || stream.seek(boundary) != 0) return false;
  }
  return write(stream) && stream.close() == 0;
}

}  // namespace

bool append_record(const char* path) { return append_whole(path, kOgrSize, write_record); }

bool append_weights() { return append_whole(kWeightsPath, kDyuzSize, write_weights); }

bool overwrite_record(dos::Stream& stream, std::int32_t i) {
  return overwrite_record(stream, i, encode(ogrenci));
}

bool overwrite_record(dos::Stream& stream, std::int32_t i,
                      const std::array<std::uint8_t, kOgrSize>& bytes) {
  return stream.seek(offset(i, kOgrSize)) == 0 && stream.write(bytes.data(), bytes.size()) == 1;
}

bool dosis_names(const char (&dosis)[12], const char* name) {
  // Twelve letters fill the field and leave no terminator.
  return dos::same_name(std::string_view(dosis, strnlen(dosis, sizeof dosis)), name);
}

std::int32_t find_weights(const char* name) {
  const std::vector<dyuz> records = read_weights_file();
  const dyuz* found = weights_of(records, name);
  if (!found) return -1;
  onem = *found;
  return static_cast<std::int32_t>(found - records.data());
}

bool rewrite_without(dos::Stream& old, const char* old_path, const RecordFile& kind, std::int32_t k,
                     std::span<const std::uint8_t> then) {
  const std::int32_t n = count(old, kind.size);
  // A temporary file that could not be opened is not this rewrite's to
  // delete: it may be the new file of a change that waits to be finished.
  if (k < 0 || k >= n || !open_empty_temp(kind.temp_path)) {
    old.close();
    return false;
  }
  const bool copied = copy_without(old, dr, kind, n, k) &&
                      (then.empty() || dr.write(then.data(), then.size()) == 1) && dr.sync() == 0 &&
                      dr.close() == 0;
  old.close();
  if (!copied) return abandon_temp(kind.temp_path);
  if (dos::replace(kind.temp_path, old_path) != 0) return abandon_temp(kind.temp_path);
  return true;
}

bool remove_record(std::int32_t k) {
  char path[sizeof kDataDir + sizeof dft];
  data_path(path, dft);
  return rewrite_without(ls, path, kClassFile, k);
}

bool replace_weights(const char* name) {
  const dyuz record = onem;  // the search and the copy pass records through onem
  const std::int32_t k = find_weights(name);
  onem = record;
  if (k < 0) return append_weights();
  dy = dos::fopen(kWeightsPath, "r");
  const auto bytes = encode(record);
  const bool stored = dy && rewrite_without(dy, kWeightsPath, kWeightsFile, k, bytes);
  dy.close();
  onem = record;
  return stored;
}

}  // namespace gb
