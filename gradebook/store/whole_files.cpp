/*
 * Loads whole files into memory and decodes records from those bytes. read_whole does the disk
 * work and fills in the failure; the class and weights readers build on it, and weights_of
 * searches the decoded list. Unlike the record readers in files.cpp, nothing here changes ogrenci,
 * onem or the shared streams.
 */
#include "gradebook/store/whole_files.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <system_error>

#include "gradebook/store/files.h"
#include "platform/files/dosfs.h"
#include "platform/files/host_file.h"

namespace gb {

std::optional<std::vector<std::uint8_t>> read_whole(const char* path, ReadFailure& failure,
                                                    std::uint64_t most) {
  const auto host = dos::find(path);
  if (!host) {
    failure = {dos::absent() ? ReadFailure::kMissing : ReadFailure::kUnreadable, {}, errno};
    return std::nullopt;
  }
  std::error_code code;
  const auto status = std::filesystem::status(*host, code);
  if (code) {
    failure = {ReadFailure::kUnreadable, *host, code.value()};
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    failure = {ReadFailure::kNotAFile, *host, 0};
    return std::nullopt;
  }
  // Cleared so that a stale errno is not reported as the cause below; EIO stands in when nothing
  // set one.
  errno = 0;
  dos::Stream stream = dos::fopen(path, "r");
  // A length that cannot be read is no length: read as 0 it would drop
  // every record of the file.
  const std::int64_t length = stream.length();
  if (length < 0) {
    failure = {ReadFailure::kUnreadable, *host, errno != 0 ? errno : EIO};
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(length) > most) {
    failure = {ReadFailure::kTooLarge, *host, EFBIG};
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(length);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(size);
  // reserve comes first so that resize fills this same memory without reallocating.
  platform::prefault(bytes.data(), size);
  bytes.resize(size);
  // An empty file skips the read and succeeds with an empty vector, which is distinct from
  // nullopt.
  if (!bytes.empty() && stream.read(bytes.data(), bytes.size()) != 1) {
    failure = {ReadFailure::kUnreadable, *host, errno != 0 ? errno : EIO};
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_class_file(const char* file, ReadFailure& failure) {
  char path[sizeof kDataDir + 13];
  data_path(path, file);
  return read_whole(path, failure);
}

std::vector<ogr> students_of(std::span<const std::uint8_t> bytes) {
  std::vector<ogr> students;
  students.reserve(bytes.size() / kOgrSize);
  platform::prefault(students.data(), students.capacity() * sizeof(ogr));
  // For 70 bytes, records start at 0 and 34; at 68 the test 102 <= 70 fails, so the last 2 bytes
  // are dropped.
  for (std::size_t at = 0; at + kOgrSize <= bytes.size(); at += kOgrSize) {
    students.push_back(decode_ogr(bytes.data() + at));
  }
  return students;
}

std::vector<dyuz> read_weights_file() {
  ReadFailure failure;
  auto records = read_weights_file(failure);
  return records ? std::move(*records) : std::vector<dyuz>();
}

std::optional<std::vector<dyuz>> read_weights_file(ReadFailure& failure) {
  const auto bytes = read_whole(kWeightsPath, failure);
  std::vector<dyuz> records;
  if (!bytes) {
    // A missing file is a valid empty list; any other failure reaches the caller as nullopt.
    if (failure.kind == ReadFailure::kMissing) return records;
    return std::nullopt;
  }
  records.reserve(bytes->size() / kDyuzSize);
  for (std::size_t at = 0; at + kDyuzSize <= bytes->size(); at += kDyuzSize) {
    records.push_back(decode_dyuz(bytes->data() + at));
  }
  return records;
}

// The result points into the caller's records and lives only as long as they do; find_weights
// subtracts records.data() from it to get the record number.
const dyuz* weights_of(std::span<const dyuz> records, const char* file) {
  for (const dyuz& w : records) {
    if (dosis_names(w.dosis, file)) return &w;
  }
  return nullptr;
}

std::optional<dyuz> weights_record(const char* file) {
  const std::vector<dyuz> records = read_weights_file();
  const dyuz* found = weights_of(records, file);
  if (!found) return std::nullopt;
  // Returned by value, since found points into the local vector.
  return *found;
}

}  // namespace gb
