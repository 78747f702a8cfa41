/*
 * Builds the lines of the class list from two sources, the class files in the data folder and the
 * records of the weights file. The folder is walked first, and each class file gives its student
 * count, taken from its length, and its weights; the records without a file are added after it.
 * Both passes fill one map keyed by the folded file name, which sorts the lines and keeps a class
 * from appearing twice. A read failure drops the lines gathered so far and returns just the error.
 */
#include "gradebook/tasks/overview.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "gradebook/store/class_store.h"
#include "gradebook/store/files.h"
#include "gradebook/store/whole_files.h"
#include "gradebook/tasks/classes.h"
#include "platform/files/cp857.h"
#include "platform/files/dosfs.h"
#include "platform/frame/messages.h"

namespace gb::tasks {
namespace {

namespace fs = std::filesystem;
using platform::_;
using platform::filled;
using platform::N_;

// Cuts the four characters of ".dat", so the name must be longer than that; both callers have
// checked it.
std::string name_of(const std::string& file) {
  return name_in_capitals(file.substr(0, file.size() - 4).c_str(), Dotless::kKept);
}

std::string weights_text(const dyuz& w) {
  return filled("weights %s", {std::to_string(w.yuz1) + "," + std::to_string(w.yuz2) + "," +
                               std::to_string(w.yuz3)});
}

// The students of a class file, or nothing when its length cannot be had.
std::optional<std::size_t> students_in(const std::string& file, std::string& error) {
  char path[sizeof kDataDir + 13];
  data_path(path, file.c_str());
  const auto host = dos::find(path);
  std::error_code code;
  const auto size = host ? fs::file_size(*host, code) : 0;
  if (!host || code) {
    const int cause = host ? code.value() : errno;
    error = filled("cannot read %s: %s", {host ? host->string() : file, std::strerror(cause)});
    return std::nullopt;
  }
  // Whole records are counted; an incomplete one at the end is left out by the division.
  return static_cast<std::size_t>(size / kOgrSize);
}

std::string students_text(std::size_t n) {
  return filled(n == 1 ? N_("%s student") : N_("%s students"), {std::to_string(n)});
}

}  // namespace

std::optional<std::string> class_file_of(const std::string& host_name) {
  const std::string bytes = cp857::from_utf8(host_name);
  // A name with characters outside code page 857 does not survive the round trip and is refused.
  // Five bytes are the least that leave a name before ".dat".
  if (cp857::to_utf8(bytes) != host_name || bytes.size() < 5) return std::nullopt;
  if (!dos::same_name(bytes.substr(bytes.size() - 4), ".DAT")) return std::nullopt;
  std::string error;
  const auto file = class_file_name(host_name.substr(0, host_name.size() - 4), error);
  // class_file_name may give a name other than the one asked for; the file counts as a class only
  // if the result still names it.
  if (!file || !dos::same_name(*file, bytes)) return std::nullopt;
  return file;
}

std::vector<std::string> list_classes(std::string& error) {
  std::map<std::string, std::string> lines;  // by class file name
  const auto folder = dos::find(kDataDir);
  // A folder that does not exist is no error: the list then comes from the weights records alone.
  const bool no_folder = !folder && dos::absent();
  const fs::path shown_folder = folder ? *folder : dos::drive_c() / kDataFolderName;
  ReadFailure unread;
  const auto all = read_weights_file(unread);
  // A call that fails is said: a folder that cannot be read is no empty
  // one, nor a weights file that cannot be read one without records.
  if (!folder && !no_folder) {
    error = filled("cannot read %s: %s", {shown_folder.string(), std::strerror(errno)});
    return {};
  }
  if (!all) {
    error = filled("cannot read %s: %s",
                   {(shown_folder / "yuzde1.dat").string(), std::strerror(unread.cause)});
    return {};
  }
  const std::vector<dyuz>& records = *all;
  std::error_code code;
  if (folder) {
    for (fs::directory_iterator it(*folder, code), end; !code && it != end; it.increment(code)) {
      const auto file = class_file_of(it->path().filename().string());
      if (!file) continue;
      const bool regular = it->is_regular_file(code);
      // is_regular_file reports its own failure through code, which must be looked at before its
      // answer; the break leads to the same message as a failed walk.
      if (code) break;
      if (!regular) continue;
      const auto students = students_in(*file, error);
      if (!students) return {};
      const dyuz* w = weights_of(records, file->c_str());
      lines[dos::folded_name(*file)] = name_of(*file) + ": " + students_text(*students) + ", " +
                                       (w ? weights_text(*w) : _("no weights record"));
    }
  }
  if (code) {
    error = filled("cannot read %s: %s", {shown_folder.string(), code.message()});
    return {};
  }
  for (const dyuz& w : records) {
    // The name may fill the field with no terminating zero, so its length is bounded by the
    // field's size.
    const std::string file(w.dosis, strnlen(w.dosis, sizeof w.dosis));
    const bool named = file.size() > 4 && dos::same_name(file.substr(file.size() - 4), ".DAT");
    // A record counts only if weights_of finds that very record for its name, so of two records
    // for one missing class a single line comes out. Classes already listed from their file are
    // skipped.
    if (!named || weights_of(records, file.c_str()) != &w || lines.count(dos::folded_name(file))) {
      continue;
    }
    lines[dos::folded_name(file)] =
        filled("%s: no class file, %s", {name_of(file), weights_text(w)});
  }
  std::vector<std::string> out;
  for (const auto& [key, line] : lines) out.push_back(line);
  return out;
}

}  // namespace gb::tasks
