#include "gradebook/store/class_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "gradebook/store/files.h"
#include "gradebook/store/state.h"
#include "gradebook/store/whole_files.h"
#include "platform/files/dosfs.h"

namespace gb {
namespace {

// The name part of each of the program's own paths.
const char* base_name(const char* path) {
  const char* slash = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '\\') slash = c + 1;
  }
  return slash;
}

using Bytes = std::vector<std::uint8_t>;

// The whole records of the weights file without those naming the class,
// then the new record: the file a removal of each old record and an append
// of the new one would leave.
bool weights_bytes(const char* file, const dyuz& weights, Bytes& out) {
  ReadFailure failure;
  const auto whole = read_whole(kWeightsPath, failure);
  // A weights file that is there but cannot be read is not taken for none:
  // the other classes' records would be lost.
  if (!whole && failure.kind != ReadFailure::kMissing) {
    errno = failure.kind == ReadFailure::kNotAFile ? EISDIR : failure.cause;
    return false;
  }
  // Whole records only: a partial one after them is left out.
  const std::size_t size = whole ? whole->size() / kDyuzSize * kDyuzSize : 0;
  for (std::size_t at = 0; at < size; at += kDyuzSize) {
    if (dosis_names(decode_dyuz(whole->data() + at).dosis, file)) continue;
    out.insert(out.end(), whole->begin() + static_cast<std::ptrdiff_t>(at),
               whole->begin() + static_cast<std::ptrdiff_t>(at + kDyuzSize));
  }
  const auto record = encode(weights);
  out.insert(out.end(), record.begin(), record.end());
  return true;
}

// The temporary file `path` made afresh in `temp` with these bytes, their
// writing to the disk started (finish_temp waits for it).
bool start_temp(const char* path, std::span<const std::uint8_t> bytes, dos::Stream& temp) {
  const bool written =
      open_empty_temp(path, temp) && (bytes.empty() || temp.write(bytes.data(), bytes.size()) == 1);
  if (written) temp.start_sync();
  return written;
}

// A temporary file flushed to the disk and closed.
bool finish_temp(dos::Stream& temp) {
  const bool synced = temp.sync() == 0;
  const int cause = errno;
  const bool closed = temp.close() == 0;
  errno = cause;
  return synced && closed;
}

// The record of a put whose files are all written (kPutRecord): the class
// file's name, the new weights file's length, then its bytes. Once it is
// whole on the disk the put is decided, and a start that finds it finishes
// the moves.
Bytes put_record(const char* file, const Bytes& weights) {
  const std::string head = std::string(file) + "\n" + std::to_string(weights.size()) + "\n";
  Bytes bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), weights.begin(), weights.end());
  return bytes;
}

struct Put {
  std::string file;
  Bytes weights;
};

// A record cut short by a kill while it was written, or one not of the
// program's making, is no put.
std::optional<Put> parse_put(const Bytes& bytes) {
  const auto first = std::find(bytes.begin(), bytes.end(), '\n');
  const auto second = first == bytes.end() ? first : std::find(first + 1, bytes.end(), '\n');
  if (second == bytes.end()) return std::nullopt;
  Put put{std::string(bytes.begin(), first), {}};
  const std::string length(first + 1, second);
  const auto rest = static_cast<std::size_t>(bytes.end() - (second + 1));
  const bool plain = put.file.size() >= 5 && put.file.size() <= 12 &&
                     put.file.find_first_of("\\/:") == std::string::npos &&
                     !is_kept_name(put.file.c_str());
  if (!plain || length.empty() || length.size() > 9 ||
      length.find_first_not_of("0123456789") != std::string::npos || std::stoul(length) != rest) {
    return std::nullopt;
  }
  put.weights.assign(second + 1, bytes.end());
  return put;
}

// The moves of a decided put that a kill left undone. The weights
// temporary file holds the new weights until they are swapped in, and the
// old ones after; the class temporary file is there until it is moved. A
// file that cannot be read, or a look that fails, stops the moves where
// they are: the record stays, and a later start goes on from there.
bool finish_moves(const Put& put) {
  ReadFailure failure;
  if (const auto weights = read_whole(kWeightsTemp, failure)) {
    const bool moved = *weights == put.weights ? dos::replace(kWeightsTemp, kWeightsPath) == 0
                                               : dos::unlink(kWeightsTemp) == 0;
    if (!moved) return false;
  } else if (failure.kind != ReadFailure::kMissing) {
    return false;
  }
  if (!dos::find(kClassTemp)) return dos::absent();
  char path[sizeof kDataDir + 13];
  data_path(path, put.file.c_str());
  return dos::replace(kClassTemp, path) == 0;
}

// The host path of one of the program's own files, for a message.
std::string host_of(const char* path) { return (data_folder_host() / base_name(path)).string(); }

// Marks a line the command line says in the user's language.
constexpr const char* N_(const char* english) { return english; }

Recovery recovery(const char* pattern, std::vector<std::string> parts, bool unknown = false) {
  Recovery r{filled_in(pattern, parts), pattern, std::move(parts), unknown};
  return r;
}

// What a record that is not one is, set aside or, failing that, left.
struct Odd {
  const char* set_aside;
  const char* left;
};
constexpr Odd kNotAFile{
    N_("%s is not a regular file, not the record of a change: set aside as %s"),
    N_("%s is not a regular file, not the record of a change: left as it is and not read (%s)")};
constexpr Odd kTooLarge{N_("%s is larger than any weights file, not the record of a change: set "
                           "aside as %s"),
                        N_("%s is larger than any weights file, not the record of a change: left "
                           "as it is and not read (%s)")};

// A record that is not a small regular file (a pipe, a folder, a huge
// sparse file) was never written by a put: it is set aside under a name
// no class can have, so that no start reads it again.
Recovery set_aside(const Odd& odd) {
  if (dos::replace(kPutRecord, kSetAsidePath) == 0) {
    return recovery(odd.set_aside, {host_of(kPutRecord), host_of(kSetAsidePath)});
  }
  return recovery(odd.left, {host_of(kPutRecord), std::strerror(errno)});
}

// A put that a start could not finish is read as it will be: the new class
// file and the new weights wherever they lie now, never the old class
// beside the new weights. Until a start finishes it, none of its files may
// change: an edit of the old class or weights would be undone, unseen, by
// the moves, and the temporary files are the new pair.
void read_as_finished(const Put& put) {
  ReadFailure failure;
  const auto weights = read_whole(kWeightsTemp, failure);
  if (weights && *weights == put.weights) dos::read_instead(kWeightsPath, kWeightsTemp);
  char path[sizeof kDataDir + 13];
  data_path(path, put.file.c_str());
  if (dos::find(kClassTemp)) dos::read_instead(path, kClassTemp);
  for (const char* kept :
       {static_cast<const char*>(path), kWeightsPath, kClassTemp, kWeightsTemp, kPutRecord}) {
    dos::keep_unchanged(kept);
  }
}

// What a start that could not finish a put says; until a start does, the
// put is read as it will be.
Recovery unfinished(const Put& put) {
  const int cause = errno;
  const std::string name = put.file.substr(0, put.file.size() - 4);
  const bool locked =
      dos::writable(kPutRecord) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM);
  const std::string why = std::strerror(locked ? errno : cause);
  read_as_finished(put);
  if (locked) {
    return recovery(N_("an interrupted change of class %s waits for a writable drive C (%s); "
                       "until then it is read as it will be"),
                    {name, why});
  }
  return recovery(N_("an interrupted change of class %s could not be finished (%s): %s and the "
                     "new files stay for the next start"),
                  {name, why, host_of(kPutRecord)});
}

bool fail(StoreFailure& failure, const char* path) {
  failure = {path, errno};
  for (const char* temp : {kPutRecord, kClassTemp, kWeightsTemp}) dos::unlink(temp);
  errno = failure.cause;
  return false;
}

}  // namespace

bool is_kept_name(const char* file) {
  return std::any_of(std::begin(kKeptPaths), std::end(kKeptPaths),
                     [file](const char* path) { return dos::same_name(base_name(path), file); });
}

bool can_write_class(const char* file) {
  char path[sizeof kDataDir + 13];
  data_path(path, file);
  return dos::writable(path) == 0 && dos::writable(kWeightsPath) == 0;
}

bool put_class(const char* file, std::span<const std::uint8_t> records, const dyuz& weights,
               StoreFailure& failure) {
  char path[sizeof kDataDir + 13];
  data_path(path, file);
  // The temporary files of an unfinished put are its new pair: this put
  // neither takes them nor, failing, removes them.
  if (put_pending()) {
    failure = {path, errno};
    return false;
  }
  if (dos::writable(path) != 0) return fail(failure, path);
  if (dos::writable(kWeightsPath) != 0) return fail(failure, kWeightsPath);
  // Both files' bytes go to the disk together, so that one flush of the
  // disk can take both; each is flushed before the record of the put.
  dos::Stream class_temp, weights_temp;
  if (!start_temp(kClassTemp, records, class_temp)) return fail(failure, path);
  Bytes new_weights;
  if (!weights_bytes(file, weights, new_weights) ||
      !start_temp(kWeightsTemp, new_weights, weights_temp)) {
    return fail(failure, kWeightsPath);
  }
  if (!finish_temp(class_temp)) return fail(failure, path);
  if (!finish_temp(weights_temp)) return fail(failure, kWeightsPath);
  dos::Stream record;
  if (!start_temp(kPutRecord, put_record(file, new_weights), record) || !finish_temp(record)) {
    return fail(failure, path);
  }
  if (dos::replace_both(kWeightsTemp, kWeightsPath, kClassTemp, path) != 0) {
    return fail(failure, path);
  }
  dos::unlink(kPutRecord);
  return true;
}

bool put_class(const char* file, const std::vector<ogr>& students, const dyuz& weights,
               StoreFailure& failure) {
  Bytes records(students.size() * kOgrSize);
  for (std::size_t i = 0; i < students.size(); ++i) encode(students[i], &records[i * kOgrSize]);
  return put_class(file, records, weights, failure);
}

Recovery finish_interrupted_put() {
  dos::clear_read_instead();
  dos::clear_kept();
  ReadFailure failure;
  const auto bytes = read_whole(kPutRecord, failure, kMostPutRecord);
  if (!bytes) {
    switch (failure.kind) {
      case ReadFailure::kMissing:
        return {};
      case ReadFailure::kNotAFile:
        return set_aside(kNotAFile);
      case ReadFailure::kTooLarge:
        return set_aside(kTooLarge);
      case ReadFailure::kUnreadable:
        break;
    }
    // Which class the change replaces is not known: none may change, nor
    // the weights file, until a start can read the record.
    dos::keep_unchanged(kDataDir);
    return recovery(
        N_("%s cannot be read (%s): an interrupted change of a class stays for the next start"),
        {host_of(kPutRecord), std::strerror(failure.cause)}, true);
  }
  if (const auto put = parse_put(*bytes)) {
    if (!finish_moves(*put)) return unfinished(*put);
  } else {
    // Cut short while it was written: nothing had moved yet.
    for (const char* temp : {kClassTemp, kWeightsTemp}) dos::unlink(temp);
  }
  if (dos::unlink(kPutRecord) != 0) {
    return recovery(N_("an interrupted change is finished, but its record %s cannot be removed "
                       "(%s): no class can be written until a start removes it"),
                    {host_of(kPutRecord), std::strerror(errno)});
  }
  return {};
}

std::string filled_in(const char* pattern, const std::vector<std::string>& parts) {
  std::string out;
  auto part = parts.begin();
  for (const char* at = pattern; *at; ++at) {
    if (at[0] == '%' && at[1] == 's' && part != parts.end()) {
      out += *part++;
      ++at;
    } else {
      out += *at;
    }
  }
  return out;
}

bool put_pending() {
  if (dos::find(kPutRecord)) {
    errno = EBUSY;
    return true;
  }
  return !dos::absent();  // errno says why it is not known
}

}  // namespace gb
