#include "platform/files/dosfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files/cp857.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

// A DOS path after parsing: its components from the drive root, in code
// page 857 bytes, with "." and ".." already applied.
using Components = std::vector<std::string>;

fs::path g_root;       // the host folder of drive C
Components g_current;  // the DOS current folder, as names found on the host
std::string g_top;     // a folder of the root that is the host folder itself, or ""
void (*g_change_hook)() = nullptr;
bool g_refuse_writes = false;  // refuse_writes

// A change of drive C while this program only reads it: fails as a drive
// that cannot be written fails it.
bool refused() {
  if (g_refuse_writes) errno = EROFS;
  return g_refuse_writes;
}
// The files read in the place of others (read_instead): the path read, as
// its names compare, and the path read instead.
std::vector<std::pair<Components, std::string>> g_instead;
void (*g_before_change_hook)() = nullptr;

// Called first by every call that may change drive C.
void before_change() {
  if (g_before_change_hook) g_before_change_hook();
}
// The files no call may change (keep_unchanged), as their names compare,
// and whether a call was refused for one since take_kept_refusal last asked.
std::vector<Components> g_kept;
bool g_kept_refused = false;

// Passes a result on, telling the hook when it is a success.
int changed_if(bool success) {
  if (success && g_change_hook) g_change_hook();
  return success ? 0 : -1;
}

// ---- Names: code page 857 bytes <-> UTF-8 host names ----------------------

// A DOS name as its host file name; nullopt when it holds a byte the code
// page leaves undefined.
std::optional<std::string> host_name(std::string_view dos_name) {
  const bool spellable = std::all_of(dos_name.begin(), dos_name.end(), [](char ch) {
    const auto b = static_cast<std::uint8_t>(ch);
    return b < 0x80 || cp857::to_unicode(b) != 0;
  });
  if (!spellable) return std::nullopt;
  return cp857::to_utf8(dos_name);
}

// The DOS spelling of a host name; nullopt when code page 857 cannot spell
// it (or it is not UTF-8), so such a file is invisible to the program.
std::optional<std::string> dos_name(std::string_view host) {
  std::string out;
  while (!host.empty()) {
    const char32_t c = cp857::next_utf8(host);
    const auto b = cp857::from_unicode(c);
    if (!b) return std::nullopt;
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The rules of a name DOS can create: base 1-8, optional dot and an
// extension of 1-3, none of the forbidden bytes, not a device name (DOS
// would open the device instead of creating a file).
bool forbidden_byte(std::uint8_t b) {
  static constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]| .";
  return b < 0x20 || b == 0x7F || kForbidden.find(static_cast<char>(b)) != std::string_view::npos;
}

bool valid_part(std::string_view part, std::size_t max) {
  return !part.empty() && part.size() <= max && std::none_of(part.begin(), part.end(), [](char c) {
    return forbidden_byte(static_cast<std::uint8_t>(c));
  });
}

bool valid_new_name(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (!valid_part(base, 8) || is_device(base)) return false;
  return dot == std::string_view::npos || valid_part(name.substr(dot + 1), 3);
}

// ---- Paths -----------------------------------------------------------------

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Parses a DOS path against the current folder. ".." stops at the root, so
// no path leaves drive C. Other drives do not exist.
std::optional<Components> parse(const char* path) {
  if (path == nullptr || g_root.empty()) return std::nullopt;
  std::string_view rest(path);
  if (rest.size() >= 2 && rest[1] == ':') {
    if (fold(rest[0]) != 'C') return std::nullopt;
    rest.remove_prefix(2);
  }
  Components parts = !rest.empty() && is_separator(rest[0]) ? Components{} : g_current;
  while (!rest.empty()) {
    const auto end = std::find_if(rest.begin(), rest.end(), is_separator);
    const std::string_view part = rest.substr(0, static_cast<std::size_t>(end - rest.begin()));
    rest.remove_prefix(part.size() + (end == rest.end() ? 0 : 1));
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  return parts;
}

// Is this errno the answer "there is no such file" rather than a failure?
bool absent(int cause) { return cause == ENOENT || cause == ENOTDIR; }

// Leaves errno at the cause of a failed call of the host, and nothing
// found: a folder that cannot be read is not an empty one.
std::nullopt_t failed(int cause) {
  errno = cause != 0 ? cause : EIO;
  return std::nullopt;
}

// The host entry of folder `dir` that DOS would take for `name`: the exact
// spelling first, else the first case-insensitive match in sorted order.
// Nothing with errno ENOENT when there is none; nothing with the errno of
// the call when the folder or an entry could not be read.
std::optional<std::string> lookup(const fs::path& dir, std::string_view name) {
  // The exact spelling, when the folder holds it (and not as a link), is the
  // answer without reading the whole folder: most names are found so.
  if (const auto host = host_name(name); host && dos_name(*host) == name) {
    struct stat info {};
    if (::lstat((dir / *host).c_str(), &info) == 0) {
      if (!S_ISLNK(info.st_mode)) return *host;
    } else if (!absent(errno)) {
      return failed(errno);
    }
  }
  std::error_code error;
  std::vector<std::pair<std::string, std::string>> matches;  // host name, DOS name
  fs::directory_iterator it(dir, error), end;
  for (; !error && it != end; it.increment(error)) {
    // A symbolic link may name any host file, outside drive C too: the
    // program never sees one, as DOS had none.
    std::error_code kind;
    const bool link = it->is_symlink(kind);
    if (kind) return failed(kind.value());
    if (link) continue;
    std::string host = it->path().filename().string();
    auto spelled = dos_name(host);
    if (spelled && same_name(*spelled, name)) matches.emplace_back(std::move(host), *spelled);
  }
  if (error) return failed(error.value());
  errno = ENOENT;
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  const auto exact = std::find_if(matches.begin(), matches.end(),
                                  [name](const auto& m) { return m.second == name; });
  return (exact != matches.end() ? *exact : matches.front()).first;
}

struct Found {
  fs::path host;
  Components dos;  // the names as found on the host
};

// The host file of each name in turn; nothing with errno ENOENT (or
// ENOTDIR) when one is not there, or with the errno of the call that failed.
std::optional<Found> resolve(const Components& parts) {
  Found found{g_root, {}};
  auto part_it = parts.begin();
  if (!g_top.empty() && part_it != parts.end() && same_name(*part_it, g_top)) {
    found.dos.push_back(g_top);
    ++part_it;
  }
  for (; part_it != parts.end(); ++part_it) {
    const auto& part = *part_it;
    std::error_code error;
    const bool folder = fs::is_directory(found.host, error);
    if (error && !absent(error.value())) return failed(error.value());
    if (!folder) return failed(ENOTDIR);
    const auto host = lookup(found.host, part);
    if (!host) return std::nullopt;
    found.host /= *host;
    found.dos.push_back(*dos_name(*host));
  }
  return found;
}

std::optional<Found> resolve(const char* path) {
  const auto parts = parse(path);
  if (!parts) return failed(ENOENT);
  return resolve(*parts);
}

// The host path for a name that does not exist yet: its folder must exist
// and the name must be one DOS could create.
std::optional<fs::path> new_path(const char* path) {
  auto parts = parse(path);
  if (!parts || parts->empty() || resolve(*parts)) return std::nullopt;
  // A name whose lookup failed may well exist.
  if (!absent(errno)) return std::nullopt;
  const std::string name = parts->back();
  parts->pop_back();
  const auto folder = resolve(*parts);
  std::error_code error;
  if (!folder || !fs::is_directory(folder->host, error) || !valid_new_name(name)) {
    return std::nullopt;
  }
  const auto host = host_name(name);
  if (!host) return std::nullopt;
  return folder->host / *host;
}

bool is_folder(const fs::path& host) {
  std::error_code error;
  return fs::is_directory(host, error);
}

int retry_open(const fs::path& host, int flags) {
  int fd;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void sync_folder(const fs::path& folder) {
  const int fd = retry_open(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The three modes the programs use, with or without "b": reading only
// (so that a drive that cannot be written can still be read), update and
// append.
enum class Mode { kRead, kUpdate, kAppend };

std::optional<Mode> mode_of(std::string_view mode) {
  struct Spelling {
    std::string_view text;
    Mode mode;
  };
  static constexpr Spelling kModes[] = {
      {"r", Mode::kRead},     {"rb", Mode::kRead},   {"r+", Mode::kUpdate},  {"r+b", Mode::kUpdate},
      {"rb+", Mode::kUpdate}, {"a+", Mode::kAppend}, {"a+b", Mode::kAppend}, {"ab+", Mode::kAppend},
  };
  for (const Spelling& s : kModes) {
    if (s.text == mode) return s.mode;
  }
  return std::nullopt;
}

int open_flags(Mode mode) {
  switch (mode) {
    case Mode::kRead:
      return O_RDONLY;
    case Mode::kUpdate:
      return O_RDWR;
    case Mode::kAppend:
      return O_RDWR | O_APPEND;
  }
  return O_RDONLY;
}

// 0 when this user may write the existing host file or folder, else -1
// with errno saying why (EROFS, EACCES). A rename or a delete needs only
// the folder, but a file the user may not write is not the user's to
// replace or remove: DOS, too, kept a read-only file from being deleted.
// The effective ids and capabilities decide, as they decide an open.
int may_write(const fs::path& host) {
#ifdef __EMSCRIPTEN__
  // The browser's file system has one user and takes no flags here.
  return ::access(host.c_str(), W_OK) == 0 ? 0 : -1;
#else
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : -1;
#endif
}

// May this user put a new file in the place of `host` (existing or not)?
int may_replace(const fs::path& host) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(host, error)) && may_write(host) != 0) return -1;
  return may_write(host.parent_path());
}

// Writes size bytes at `at` (at the end in append mode); false when the
// file took fewer.
bool write_all(int fd, bool append, const char* in, std::size_t size, std::int64_t at) {
  std::size_t done = 0;
  while (done < size) {
    const auto where = static_cast<off_t>(at + static_cast<std::int64_t>(done));
    const ssize_t put =
        append ? ::write(fd, in + done, size - done) : ::pwrite(fd, in + done, size - done, where);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// The bytes of a file of `length` bytes that a write of size bytes at `at`
// would cover.
std::vector<char> bytes_at(int fd, std::int64_t at, std::size_t size, std::int64_t length) {
  if (at >= length) return {};
  std::vector<char> bytes(static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(size), length - at)));
  if (::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)) !=
      static_cast<ssize_t>(bytes.size())) {
    return {};
  }
  return bytes;
}

// Undoes a partial write: the covered bytes back in place (inside the old
// length, so no limit stops it) and the file at its old length.
void restore(int fd, const std::vector<char>& covered, std::int64_t at, std::int64_t length) {
  if (!covered.empty()) write_all(fd, false, covered.data(), covered.size(), at);
  while (::ftruncate(fd, static_cast<off_t>(length)) != 0 && errno == EINTR) {
  }
}

}  // namespace

void set_drive_c(const fs::path& root) {
  fs::create_directories(root);
  g_root = fs::canonical(root);
  g_current.clear();
  g_instead.clear();
  g_top.clear();
  g_kept.clear();
  g_kept_refused = false;
}

void set_folder_at_top(std::string_view name) { g_top = name; }
const std::string& folder_at_top() { return g_top; }

const fs::path& drive_c() { return g_root; }

bool can_create(const char* name) { return name != nullptr && valid_new_name(name); }

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return fold(x) == fold(y); });
}

std::string folded_name(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = fold(c);
  return key;
}

bool is_device(std::string_view base) {
  static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                  "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  return std::any_of(std::begin(kDevices), std::end(kDevices),
                     [base](std::string_view d) { return same_name(base, d); });
}

int mkdir(const char* path) {
  if (refused()) return -1;
  before_change();
  const auto host = new_path(path);
  return changed_if(host && ::mkdir(host->c_str(), 0777) == 0);
}

int chdir(const char* path) {
  const auto found = resolve(path);
  if (!found || !is_folder(found->host)) return -1;
  g_current = found->dos;
  return 0;
}

namespace {

Components folded(Components parts) {
  for (auto& part : parts) part = folded_name(part);
  return parts;
}

// The file a read of the path takes: its own, or the one read instead.
std::optional<Found> resolve_for_reading(const char* path) {
  const auto parts = parse(path);
  if (parts && !g_instead.empty()) {
    const Components key = folded(*parts);
    for (const auto& [from, to] : g_instead) {
      if (from == key) return resolve(to.c_str());
    }
  }
  return resolve(path);
}

// A change of the file at `path`: refused as refused() refuses every
// change, and also when the file, or a folder it is in, is kept unchanged.
bool refused(const char* path) {
  if (refused()) return true;
  const auto parts = g_kept.empty() ? std::nullopt : parse(path);
  if (!parts) return false;
  const Components key = folded(*parts);
  const auto holds = [&key](const Components& kept) {
    return kept.size() <= key.size() && std::equal(kept.begin(), kept.end(), key.begin());
  };
  if (std::none_of(g_kept.begin(), g_kept.end(), holds)) return false;
  g_kept_refused = true;
  errno = EROFS;
  return true;
}

}  // namespace

void read_instead(const char* path, const char* instead) {
  if (const auto parts = parse(path)) g_instead.emplace_back(folded(*parts), instead);
}

void clear_read_instead() { g_instead.clear(); }

void keep_unchanged(const char* path) {
  if (const auto parts = parse(path)) g_kept.push_back(folded(*parts));
}

void clear_kept() { g_kept.clear(); }

bool take_kept_refusal() { return std::exchange(g_kept_refused, false); }

bool absent() { return absent(errno); }

std::optional<fs::path> find(const char* path) {
  const auto found = resolve_for_reading(path);
  if (!found) return std::nullopt;
  return found->host;
}

// ---- Stream -----------------------------------------------------------------

Stream::Stream(Stream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), append_(other.append_), pos_(other.pos_) {}

Stream& Stream::operator=(Stream&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    append_ = other.append_;
    pos_ = other.pos_;
  }
  return *this;
}

Stream::~Stream() { close(); }

// Reads go through pread so that the position is ours alone: in append mode
// the descriptor's own offset belongs to the writes.
std::size_t Stream::read(void* buffer, std::size_t size) {
  if (fd_ < 0) return 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd_, out + done, size - done, static_cast<off_t>(pos_));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
    pos_ += got;
  }
  return done == size ? 1 : 0;
}

// A record lands whole or not at all: when the file takes only part of it
// (a full disk), the bytes it covered are put back and the file is cut to
// its old length, so the records after it stay aligned.
std::size_t Stream::write(const void* buffer, std::size_t size) {
  const std::int64_t before = length();
  if (before < 0) return 0;
  before_change();
  const std::int64_t at = append_ ? before : pos_;
  const std::vector<char> covered = bytes_at(fd_, at, size, before);
  if (!write_all(fd_, append_, static_cast<const char*>(buffer), size, at)) {
    restore(fd_, covered, at, before);
    if (append_) pos_ = before;
    return 0;
  }
  pos_ = at + static_cast<std::int64_t>(size);
  changed_if(true);
  return 1;
}

int Stream::seek(std::int64_t offset) {
  if (fd_ < 0 || offset < 0) return -1;
  pos_ = offset;
  return 0;
}

std::int64_t Stream::length() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return -1;
  return info.st_size;
}

int Stream::sync() { return fd_ >= 0 && ::fsync(fd_) == 0 ? 0 : -1; }

void Stream::start_sync() {
// The browser's file system names the call but has none.
#if defined(SYNC_FILE_RANGE_WRITE) && !defined(__EMSCRIPTEN__)
  if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

int Stream::close() {
  if (fd_ < 0) return 0;
  const int result = ::close(std::exchange(fd_, -1));
  pos_ = 0;
  return result == 0 ? 0 : -1;
}

Stream fopen(const char* path, const char* mode) {
  Stream stream;
  const auto kind = mode ? mode_of(mode) : std::nullopt;
  errno = ENOENT;
  if (!kind) {
    errno = EINVAL;
    return stream;
  }
  if (*kind != Mode::kRead && refused(path)) return stream;
  std::optional<fs::path> host;
  int flags = open_flags(*kind);
  const auto found = *kind == Mode::kRead ? resolve_for_reading(path) : resolve(path);
  if (found) {
    host = found->host;
  } else if (*kind == Mode::kAppend) {
    before_change();
    host = new_path(path);
    flags |= O_CREAT | O_EXCL;
  }
  if (!host) return stream;
  if (is_folder(*host)) {
    errno = EISDIR;
    return stream;
  }
  stream.fd_ = retry_open(*host, flags);
  if (flags & O_CREAT) changed_if(stream.fd_ >= 0);
  stream.append_ = *kind == Mode::kAppend;
  stream.pos_ = 0;
  return stream;
}

int rename(const char* from, const char* to) {
  if (refused(from) || refused(to)) return -1;
  before_change();
  const auto source = resolve(from);
  const auto target = new_path(to);  // fails when `to` exists
  if (!source || !target) return -1;
#ifdef RENAME_NOREPLACE
  // RENAME_NOREPLACE closes the window between the check and the rename.
  if (::renameat2(AT_FDCWD, source->host.c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) ==
      0) {
    return changed_if(true);
  }
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // Where the call is missing (the browser's file system, one program alone
  // in it) the check above stands.
  return changed_if(::rename(source->host.c_str(), target->c_str()) == 0);
}

int unlink(const char* path) {
  if (refused(path)) return -1;
  before_change();
  const auto found = resolve(path);
  if (!found || is_folder(found->host)) return -1;
  if (may_write(found->host) != 0) return -1;
  return changed_if(::unlink(found->host.c_str()) == 0);
}

int unlink_every(const char* path) {
  while (find(path)) {
    if (unlink(path) != 0) return -1;
  }
  return 0;
}

namespace {

struct Move {
  fs::path from, to;
};

// The host paths of a replace, checked: the source a file, the target a
// name DOS could create or an existing file this user may write.
std::optional<Move> replacement(const char* from, const char* to) {
  if (refused(from) || refused(to)) return std::nullopt;
  const auto source = resolve(from);
  if (!source) return std::nullopt;
  if (is_folder(source->host)) return failed(EISDIR);
  const auto existing = resolve(to);
  const auto target = existing ? std::optional<fs::path>(existing->host) : new_path(to);
  if (!target) return std::nullopt;
  if (is_folder(*target)) {
    errno = EISDIR;
    return std::nullopt;
  }
  if (may_replace(*target) != 0) return std::nullopt;
  return Move{source->host, *target};
}

int rename_host(const Move& m) { return ::rename(m.from.c_str(), m.to.c_str()); }

// Swaps two existing files in one step where the system can, so that the
// first of two replaces can be undone should the second fail.
bool exchange(const Move& m) {
#ifdef RENAME_EXCHANGE
  return ::renameat2(AT_FDCWD, m.from.c_str(), AT_FDCWD, m.to.c_str(), RENAME_EXCHANGE) == 0;
#else
  (void)m;
  errno = ENOSYS;
  return false;
#endif
}

}  // namespace

int replace(const char* from, const char* to) {
  before_change();
  const auto move = replacement(from, to);
  if (!move || rename_host(*move) != 0) return -1;
  // The rename is only durable once the folder entry is on the disk. Should
  // that flush fail the rename has still happened, so it is still success.
  sync_folder(move->to.parent_path());
  return changed_if(true);
}

int replace_both(const char* from1, const char* to1, const char* from2, const char* to2) {
  before_change();
  const auto first = replacement(from1, to1);
  const auto second = first ? replacement(from2, to2) : std::nullopt;
  if (!second) return -1;
  // The two renames follow each other with no other file call between, and
  // the folder is flushed once after both.
  const bool swapped = exchange(*first);
  if (!swapped && rename_host(*first) != 0) return -1;
  if (rename_host(*second) != 0) {
    const int cause = errno;
    if (swapped && exchange(*first)) ::unlink(first->from.c_str());
    errno = cause;
    return -1;
  }
  if (swapped) ::unlink(first->from.c_str());  // the old first file
  sync_folder(second->to.parent_path());
  if (first->to.parent_path() != second->to.parent_path()) sync_folder(first->to.parent_path());
  return changed_if(true);
}

int writable(const char* path) {
  if (refused(path)) return -1;
  if (const auto found = resolve(path)) {
    if (is_folder(found->host)) {
      errno = EISDIR;
      return -1;
    }
    return may_replace(found->host);
  }
  if (!absent(errno)) return -1;  // it may be there: not known to be writable
  // A name that does not exist yet: only its folder is asked. Whether DOS
  // could create the name is the create's own question.
  auto parts = parse(path);
  if (parts && !parts->empty()) parts->pop_back();
  const auto folder = parts ? resolve(*parts) : std::nullopt;
  if (!folder || !is_folder(folder->host)) {
    errno = ENOENT;
    return -1;
  }
  return may_write(folder->host);
}

void on_change(void (*hook)()) { g_change_hook = hook; }
void on_before_change(void (*hook)()) { g_before_change_hook = hook; }

void refuse_writes(bool on) { g_refuse_writes = on; }
bool writes_refused() { return g_refuse_writes; }

}  // namespace dos
