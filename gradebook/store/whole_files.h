// Files of drive C read whole, each opened for reading only, so that a
// drive that cannot be written reads as well: a class file's students, the
// weights file's records, and the one way a class's weights record is
// found, for the screens and the command-line tasks alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "gradebook/store/records.h"

namespace gb {

// Why a file could not be read.
struct ReadFailure {
  enum Kind { kMissing, kNotAFile, kUnreadable, kTooLarge };
  Kind kind = kMissing;
  std::filesystem::path host;  // the host file found (when it was)
  int cause = 0;               // the errno of the refusal (kUnreadable)
};

// Every byte of the file at a DOS path (found whatever the case of A-Z),
// or nothing and why: a folder that cannot be read, a length that cannot
// be had or a read that fails is kUnreadable, never a file of no bytes; a
// file of more than `most` bytes is not read (kTooLarge).
std::optional<std::vector<std::uint8_t>> read_whole(const char* path, ReadFailure& failure,
                                                    std::uint64_t most = UINT64_MAX);

// The bytes of the class file "c:\zermin\" + file.
std::optional<std::vector<std::uint8_t>> read_class_file(const char* file, ReadFailure& failure);

// The students of a class file's bytes, its whole records in order: bytes
// after the last whole record are ignored, as the program ignores them.
std::vector<ogr> students_of(std::span<const std::uint8_t> bytes);

// Every whole record of the weights file; none when it is missing or
// cannot be read (a class then has no weights record).
std::vector<dyuz> read_weights_file();
// The same, or nothing when the file is there but cannot be read: for
// what must not take a failure for a file without records.
std::optional<std::vector<dyuz>> read_weights_file(ReadFailure& failure);

// The first of the records naming the class file ("ALI.dat"), as the
// program finds a class's weights (dosis_names); nullptr when none does.
const dyuz* weights_of(std::span<const dyuz> records, const char* file);

// The class's weights record in the weights file, or nothing.
std::optional<dyuz> weights_record(const char* file);

}  // namespace gb
