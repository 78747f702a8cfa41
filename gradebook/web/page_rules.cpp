/*
 * Decides which file names an import takes, sorts names into kinds, and merges two weights files
 * in memory, with no file read or written here. import_refusal first checks the shape of the name,
 * then leans on file_kind and the store's rules for the rest. merge_weights cuts both inputs into
 * fixed-size records, hands each usable imported one to merge_one, which edits the old list in
 * place, and joins that list into bytes again. Nothing is kept between calls.
 */
#include "gradebook/web/page_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "gradebook/kit/field.h"
#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/records.h"
#include "gradebook/tasks/overview.h"
#include "platform/files/cp857.h"
#include "platform/files/dosfs.h"

namespace gb::web {
namespace {

// The weights file's name in c:\zermin ("yuzde1.dat").
std::string_view weights_name() { return kWeightsPath + sizeof kDataDir; }

// The extension of the program's files, as the weights file has it (".dat").
std::string_view dat_extension() {
  const std::string_view name = weights_name();
  return name.substr(name.rfind('.'));
}

// Counts by letting next_utf8 take one character at a time off the front; the view is a copy, so
// the caller's stays whole.
std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (; !utf8.empty(); ++n) cp857::next_utf8(utf8);
  return n;
}

// ---- Weights records ---------------------------------------------------------

using Record = std::array<std::uint8_t, kDyuzSize>;

// The division rounds down, so two and a half records of bytes give two.
std::vector<Record> records_of(std::span<const std::uint8_t> bytes) {
  std::vector<Record> records(bytes.size() / kDyuzSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kDyuzSize), kDyuzSize,
                records[i].begin());
  }
  return records;
}

// The class file a record names, its field up to the first zero.
std::string named(const Record& record) {
  // strnlen stops at the field's end, since a name that fills the field has no zero after it.
  const dyuz w = decode_dyuz(record.data());
  return std::string(w.dosis, strnlen(w.dosis, sizeof w.dosis));
}

bool names(const Record& record, const std::string& file) {
  return dosis_names(decode_dyuz(record.data()).dosis, file.c_str());
}

// This text is also what merge_one compares to tell kSame from kReplaced.
std::string weights_of(const Record& record) {
  const dyuz w = decode_dyuz(record.data());
  return std::to_string(w.yuz1) + "/" + std::to_string(w.yuz2) + "/" + std::to_string(w.yuz3);
}

// A class file's name as the page shows it: printable ASCII and the
// letters the name field stores as themselves, every other byte as \xNN.
std::string label(const std::string& file) {
  std::string out;
  for (const char c : file) {
    const auto b = static_cast<std::uint8_t>(c);
    // Control bytes fall through to the escape, so a label never holds the tab or newline that
    // web_merge_weights puts between its parts.
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else if (b >= 0x80 && static_cast<std::uint8_t>(name_key(b)) == b) {
      out += cp857::to_utf8(std::string_view(&c, 1));
    } else {
      // Five chars hold the backslash, the x, two hex digits and the closing zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
      out += escaped;
    }
  }
  return out;
}

// One imported record into `records`; what it did.
WeightsChange merge_one(std::vector<Record>& records, const Record& record,
                        const std::string& file) {
  const auto first =
      std::find_if(records.begin(), records.end(), [&](const Record& r) { return names(r, file); });
  WeightsChange change{WeightsChange::What::kAdded, label(file), weights_of(record), ""};
  if (first == records.end()) {
    records.push_back(record);
    return change;
  }
  change.old = weights_of(*first);
  change.what =
      change.old == change.now ? WeightsChange::What::kSame : WeightsChange::What::kReplaced;
  *first = record;
  // Starts after the first match, which now holds the imported record and must stay.
  records.erase(
      std::remove_if(first + 1, records.end(), [&](const Record& r) { return names(r, file); }),
      records.end());
  return change;
}

}  // namespace

Refusal import_refusal(std::string_view name) {
  const std::string_view dat = dat_extension();
  // The length is checked first because the subtraction is unsigned and would wrap for a shorter
  // name.
  if (name.size() < dat.size() || !dos::same_name(name.substr(name.size() - dat.size()), dat)) {
    return Refusal::kNotDat;
  }
  const std::string_view base = name.substr(0, name.size() - dat.size());
  if (dos::is_device(base)) return Refusal::kDevice;
  // Characters, not bytes: "ŞUBE1" is six bytes of UTF-8 but counts as five.
  const std::size_t length = characters(base);
  if (length < 1 || length > 8) return Refusal::kLong;
  const FileKind kind = file_kind(name);
  if (kind == FileKind::kTemporary) return Refusal::kTemporary;
  if (kind == FileKind::kWeights || tasks::class_file_of(std::string(name))) return Refusal::kTaken;
  return Refusal::kLetters;
}

FileKind file_kind(std::string_view name) {
  if (dos::same_name(name, weights_name())) return FileKind::kWeights;
  return is_kept_name(std::string(name).c_str()) ? FileKind::kTemporary : FileKind::kClass;
}

MergedWeights merge_weights(std::span<const std::uint8_t> old,
                            std::span<const std::uint8_t> incoming) {
  MergedWeights out;
  std::vector<Record> records = records_of(old);
  std::vector<std::string> merged;  // the class files of the import, as their records name them
  const auto merged_already = [&](const Record& r) {
    return std::any_of(merged.begin(), merged.end(),
                       [&](const std::string& file) { return names(r, file); });
  };
  for (const Record& record : records_of(incoming)) {
    const std::string file = named(record);
    // The first record of a class in the import wins; a later one is skipped before it can
    // overwrite it.
    if (file.empty() || merged_already(record)) continue;
    out.changes.push_back(merge_one(records, record, file));
    merged.push_back(file);
  }
  // Counted after the loop, when merged is complete. Old records A, B, A, C with A and D imported
  // become A, B, C, D, and kept is 2.
  out.kept = static_cast<std::size_t>(std::count_if(
      records.begin(), records.end(), [&](const Record& r) { return !merged_already(r); }));
  out.bytes.reserve(records.size() * kDyuzSize);
  for (const Record& r : records) out.bytes.insert(out.bytes.end(), r.begin(), r.end());
  return out;
}

}  // namespace gb::web
