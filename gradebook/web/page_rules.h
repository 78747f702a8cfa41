// What the web page asks the program about the files of its drive C
// (platform/web/imports.js, controls.js): which files an import takes into
// c:\zermin, what a file there is, and an imported weights file merged into
// the one there. The page calls them through exports.cpp, the web build's
// own file, so that each rule of names and records is the program's alone.
//
// Names are host names in UTF-8, as the page's files carry them; drive C
// holds them so (platform/files/dosfs.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gb::web {

// Why an import refuses a file of this name, or kTaken. It takes only what
// the program itself could have made: the weights file, and class files
// whose names the name field can type and DOS can create (8.3, no device),
// that are not the temporary files every rewrite deletes. Checked in this
// order, the first that holds is the answer.
enum class Refusal {
  kTaken,
  kNotDat,     // not name.DAT (any case)
  kDevice,     // a device of DOS (CON, CLOCK$, ...)
  kLong,       // not 1 to 8 characters before .DAT
  kTemporary,  // a temporary file of the program's
  kLetters,    // a letter the name field does not type, or DOS does not take
};
Refusal import_refusal(std::string_view name);

// What a file of c:\zermin is: the weights file, a temporary file of a
// rewrite, or else a class file.
enum class FileKind { kClass, kWeights, kTemporary };
FileKind file_kind(std::string_view name);

// An imported weights file merged into the one there (either may end in
// part of a record, which is dropped): each imported record takes the
// place of the first record of its class (names compared as the program
// finds a class's weights) and the later ones of that class go; a class not
// there comes at the end; every other record stays where it is. Records
// naming no class, and later records of a class already merged (the
// program would never read them), are left out.
struct WeightsChange {
  enum class What { kAdded, kSame, kReplaced } what;
  std::string label;  // the class file's name as the page shows it
  std::string now;    // the imported weights, "30/30/40"
  std::string old;    // the weights they replaced (kSame, kReplaced)
};
struct MergedWeights {
  std::vector<std::uint8_t> bytes;     // the new weights file
  std::vector<WeightsChange> changes;  // one for each class of the import, in its order
  std::size_t kept = 0;                // the records of the other classes
};
MergedWeights merge_weights(std::span<const std::uint8_t> old,
                            std::span<const std::uint8_t> incoming);

}  // namespace gb::web
