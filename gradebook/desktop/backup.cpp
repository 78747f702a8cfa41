/*
 * Packs the files of drive C into archive entries, and puts the files of such an archive back into
 * the data folder. Going out, drive_c_files walks the whole tree and gives up when a file or
 * folder cannot be read, so that a failed read does not pass for a smaller drive. Coming in,
 * restore hands the entries one by one to restore_one, and the word it returns picks the list of
 * Restored that the name joins. Messages gather in one vector, shared through Target, and summary
 * joins lists and messages into one text.
 */
#include "gradebook/desktop/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "gradebook/store/files.h"
#include "gradebook/store/records.h"
#include "gradebook/web/page_rules.h"
#include "platform/files/cp857.h"
#include "platform/files/dosfs.h"
#include "platform/files/drive_lock.h"
#include "platform/files/host_file.h"
#include "platform/frame/messages.h"

namespace gb::desktop {
namespace {

using platform::_;
using platform::filled;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A host file's bytes; nothing, with errno, when it cannot be read whole (a
// failed read is never a shorter file).
std::optional<Bytes> read_bytes(const fs::path& path) {
  // O_NOFOLLOW makes the open fail on a symbolic link, so a link put in a file's place after the
  // folder was listed is not read through.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Bytes bytes;
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // A signal that interrupts the read is no failure; the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // close may set errno itself, so the read's error is saved across it for the caller's
      // message.
      const int cause = errno;
      ::close(fd);
      errno = cause;
      if (got < 0) return std::nullopt;
      return bytes;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

// The files of c:\zermin, by their host names.
std::vector<std::string> data_files(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code code;
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    std::error_code kind;
    // is_regular_file follows links and would accept a link to a file, so is_symlink has to be
    // asked as well.
    if (!it->is_symlink(kind) && it->is_regular_file(kind)) {
      names.push_back(it->path().filename().string());
    }
  }
  // A folder is listed in no fixed order; sorting makes restore_one pick the same file each time
  // when several host names match one DOS name.
  std::sort(names.begin(), names.end());
  return names;
}

// kTaken stands for an accepted name, and restore_one does not ask for its text; it is listed so
// that the switch names it, and would get the last message.
const char* refusal_text(web::Refusal why) {
  switch (why) {
    case web::Refusal::kNotDat:
      return _("not a .DAT file");
    case web::Refusal::kDevice:
      return _("a device of DOS");
    case web::Refusal::kLong:
      return _("its name is not 1 to 8 letters");
    case web::Refusal::kTemporary:
      return _("a temporary file of the program");
    case web::Refusal::kLetters:
    case web::Refusal::kTaken:
      break;
  }
  return _("its name holds a letter the program cannot type");
}

std::string weights_line(const web::WeightsChange& c) {
  switch (c.what) {
    case web::WeightsChange::What::kAdded:
      return filled("%s: weights %s added", {c.label, c.now});
    case web::WeightsChange::What::kSame:
      return filled("%s: weights %s, the same", {c.label, c.now});
    case web::WeightsChange::What::kReplaced:
      break;
  }
  return filled("%s: weights %s replaced by %s", {c.label, c.old, c.now});
}

// lines refers to the vector in the Restored being filled, so a Target must not outlive it.
struct Target {
  fs::path folder;
  std::vector<std::string>& lines;
};

bool write(const fs::path& path, const Bytes& bytes, std::vector<std::string>& lines) {
  // replace_file gives back an error number, 0 for success, so the message uses that value and not
  // errno.
  const int error = platform::replace_file(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      platform::new_file_mode());
  if (error != 0) {
    lines.push_back(
        filled("%s: cannot be written (%s)", {path.filename().string(), std::strerror(error)}));
  }
  return error == 0;
}

// A file of drive C that cannot be read is not replaced blind.
const char* unreadable(const Target& t, const std::string& name) {
  // The reason is taken from errno, so this must be called straight after the failed read_bytes,
  // before anything else can change it.
  t.lines.push_back(filled("%s: cannot be read (%s)", {name, std::strerror(errno)}));
  return "refused";
}

// One file into c:\zermin: "taken", "kept" (the old file stays) or "refused".
const char* restore_one(const Target& t, const std::string& name, const Bytes& bytes,
                        const std::function<bool(const std::string&)>& replace) {
  if (const auto why = web::import_refusal(name); why != web::Refusal::kTaken) {
    t.lines.push_back(name + ": " + refusal_text(why));
    return "refused";
  }
  // The folder is listed anew for each entry, so an entry also meets the files that earlier
  // entries of the same archive wrote. With a/ALI.DAT and b/ALI.DAT in one archive, the second
  // finds the first already there.
  const std::vector<std::string> files = data_files(t.folder);
  const auto old = std::find_if(files.begin(), files.end(),
                                [&](const std::string& n) { return dos::same_name(n, name); });
  const bool there = old != files.end();
  if (web::file_kind(name) == web::FileKind::kWeights) {
    // A missing file counts as an empty one, so an empty optional here can only mean a failed read
    // of a file that exists; that is why *old may be used in the next line.
    const auto before = there ? read_bytes(t.folder / *old) : Bytes{};
    if (!before) return unreadable(t, *old);
    const web::MergedWeights merged = web::merge_weights(*before, bytes);
    for (const auto& change : merged.changes) t.lines.push_back(weights_line(change));
    // A merge goes back under the host name already there, so no second spelling of it appears.
    // With no old file the archive's bytes are written just as they came. The replace question is
    // not asked for weights.
    return write(t.folder / (there ? *old : name), there ? merged.bytes : bytes, t.lines)
               ? "taken"
               : "refused";
  }
  const auto before = there ? read_bytes(t.folder / *old) : Bytes{};
  if (!before) return unreadable(t, *old);
  // Equal bytes count as taken without a write and without asking, so restoring the same archive
  // twice raises no questions about its class files.
  if (there && *before == bytes) {
    t.lines.push_back(filled("%s: the same file is already there", {*old}));
    return "taken";
  }
  if (there && !replace(*old)) {
    t.lines.push_back(filled("%s: the old one kept", {*old}));
    return "kept";
  }
  for (const std::string& n : files) {
    if (dos::same_name(n, name)) fs::remove(t.folder / n);
  }
  return write(t.folder / name, bytes, t.lines) ? "taken" : "refused";
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::optional<std::vector<ZipEntry>> drive_c_files(const fs::path& root, const std::string& top,
                                                   std::string& error) {
  // The folder name is held in code page 857, while the paths in the entries are UTF-8, so it is
  // converted before it is put in front.
  const std::string prefix = top.empty() ? "" : cp857::to_utf8(top) + "/";
  std::vector<ZipEntry> entries;
  std::error_code code;
  for (fs::recursive_directory_iterator it(root, code), end; !code && it != end;
       it.increment(code)) {
    std::error_code kind;
    if (it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
    // The one writer's lock is the running program's, not the teacher's.
    if (it.depth() == 0 && it->path().filename() == dos::kLockFileName) continue;
    // A file no restore could take back (a damaged record, a stray huge
    // file) is left out rather than read.
    if (it->file_size(kind) > largest_restored_file()) continue;
    struct stat info {};
    // A file whose time cannot be read is still packed, with time 0.
    const std::time_t modified = ::lstat(it->path().c_str(), &info) == 0 ? info.st_mtime : 0;
    auto bytes = read_bytes(it->path());
    if (!bytes) {
      error = it->path().string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    entries.push_back({prefix + it->path().lexically_relative(root).generic_string(),
                       std::move(*bytes), modified});
  }
  if (code) {  // a folder read that failed: not a smaller drive C
    error = root.string() + ": " + code.message();
    return std::nullopt;
  }
  // The walk gives no fixed order; sorting by path makes the same files give the same sequence of
  // entries.
  std::sort(entries.begin(), entries.end(),
            [](const ZipEntry& a, const ZipEntry& b) { return a.path < b.path; });
  return entries;
}

// The limit follows the record size. drive_c_files applies it too, so what is packed and what can
// be restored stay in step.
std::size_t largest_restored_file() { return 1000000 * kOgrSize; }

std::string Restored::summary() const {
  // The first sentence is there even when nothing was taken; the kept and refused ones appear only
  // when they have names to show.
  std::string text = taken.empty() ? _("No file taken.") : filled("Taken: %s.", {joined(taken)});
  if (!kept.empty()) text += "\n" + filled("Kept as they were: %s.", {joined(kept)});
  if (!refused.empty()) text += "\n" + filled("Refused: %s.", {joined(refused)});
  for (const std::string& line : lines) text += "\n" + line;
  return text;
}

Restored restore(const std::vector<ZipEntry>& entries,
                 const std::function<bool(const std::string& name)>& replace) {
  Restored done;
  dos::mkdir(kDataDir);
  // The result of mkdir is not looked at, since the folder may already exist; whether find can
  // locate it decides.
  const auto folder = dos::find(kDataDir);
  if (!folder) {
    done.lines.push_back(filled("the folder %s cannot be opened", {kDataFolderName}));
    return done;
  }
  const Target target{*folder, done.lines};
  for (const ZipEntry& e : entries) {
    // Folders in the archive are dropped: "zermin/ALI.DAT" is restored as "ALI.DAT".
    const std::string name = fs::path(e.path).filename().string();
    // Held as a std::string so that the comparisons below compare the text; on the bare pointers
    // they would compare addresses.
    const std::string what = restore_one(target, name, e.data, replace);
    (what == "taken" ? done.taken : what == "kept" ? done.kept : done.refused).push_back(name);
  }
  return done;
}

}  // namespace gb::desktop
