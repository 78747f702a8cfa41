#include "gradebook/store/whole_files.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <system_error>

#include "gradebook/store/files.h"
#include "platform/files/dosfs.h"
#include "platform/files/host_file.h"

namespace gb {

std::optional<std::vector<std::uint8_t>> read_whole(const char* path, ReadFailure& failure) {
  const auto host = dos::find(path);
  if (!host) {
    failure = {ReadFailure::kMissing, {}, ENOENT};
    return std::nullopt;
  }
  std::error_code code;
  if (!std::filesystem::is_regular_file(*host, code)) {
    failure = {ReadFailure::kNotAFile, *host, 0};
    return std::nullopt;
  }
  errno = 0;
  dos::Stream stream = dos::fopen(path, "r");
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(stream.length(), 0));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(size);
  platform::prefault(bytes.data(), size);
  bytes.resize(size);
  if (!stream || (!bytes.empty() && stream.read(bytes.data(), bytes.size()) != 1)) {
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
  for (std::size_t at = 0; at + kOgrSize <= bytes.size(); at += kOgrSize) {
    students.push_back(decode_ogr(bytes.data() + at));
  }
  return students;
}

std::vector<dyuz> read_weights_file() {
  ReadFailure failure;
  const auto bytes = read_whole(kWeightsPath, failure);
  std::vector<dyuz> records;
  if (!bytes) return records;
  records.reserve(bytes->size() / kDyuzSize);
  for (std::size_t at = 0; at + kDyuzSize <= bytes->size(); at += kDyuzSize) {
    records.push_back(decode_dyuz(bytes->data() + at));
  }
  return records;
}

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
  return *found;
}

}  // namespace gb
