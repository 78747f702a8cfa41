#include "gradebook/tasks/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "gradebook/store/files.h"
#include "gradebook/tasks/text.h"
#include "platform/files/cp857.h"
#include "platform/files/dosfs.h"
#include "platform/files/host_file.h"
#include "platform/frame/messages.h"

namespace gb {
namespace {

namespace fs = std::filesystem;
using platform::filled;

// The host folder of c:\zermin, resolved; where it would be made when it
// is not there yet.
fs::path data_folder() {
  std::error_code code;
  const fs::path folder = data_folder_host();
  const fs::path resolved = fs::weakly_canonical(folder, code);
  return code ? folder : resolved;
}

bool inside(const fs::path& path, const fs::path& folder) {
  const auto [left, right] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return left == folder.end();
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Is the file at `path` (what a link names) the folder itself or one of its
// files, whatever the name it is reached by: another spelling on a disk
// that ignores case, a bind mount, a hard link, a link? Its device and inode
// decide, as they decide which file a write changes.
bool is_in_folder(const fs::path& path, const fs::path& folder) {
  struct stat target {
  }, dir{};
  if (::stat(path.c_str(), &target) != 0 || ::stat(folder.c_str(), &dir) != 0) return false;
  if (same_file(target, dir)) return true;
  std::error_code code;
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    struct stat entry {};
    if (::stat(it->path().c_str(), &entry) == 0 && same_file(entry, target)) return true;
  }
  return false;
}

// Would a new file at `path` be made in the folder? Its folder (through
// links) is the folder, by device and inode.
bool made_in_folder(const fs::path& path, const fs::path& folder) {
  std::error_code code;
  const fs::path resolved = fs::weakly_canonical(path, code);
  const fs::path parent = (code ? path : resolved).parent_path();
  struct stat at {
  }, dir{};
  return ::stat(parent.c_str(), &at) == 0 && ::stat(folder.c_str(), &dir) == 0 &&
         same_file(at, dir);
}

// The file DOS would take for a path that lies in drive C, whatever the
// case of A-Z of its names (drive C ignores it, as DOS did): the folder of
// the path that is drive C's root, by device and inode, and the rest looked
// up as drive C looks names up; the path itself when no part of it is drive
// C. For a name not there yet, its folder so found and the name.
fs::path as_drive_c_finds(const fs::path& path) {
  struct stat root {};
  if (::stat(dos::drive_c().c_str(), &root) != 0) return path;
  fs::path rest;
  for (fs::path at = path; at.has_relative_path(); at = at.parent_path()) {
    struct stat here {};
    if (::stat(at.c_str(), &here) == 0 && same_file(here, root)) {
      const std::string name = cp857::from_utf8(rest.string());
      if (const auto found = dos::find(("\\" + name).c_str())) return *found;
      const std::string folder = cp857::from_utf8(rest.parent_path().string());
      if (const auto found = dos::find(("\\" + folder).c_str())) return *found / rest.filename();
      return path;
    }
    rest = rest.empty() ? at.filename() : at.filename() / rest;
  }
  return path;
}

int write_error(const std::string& output, const std::string& cause) {
  std::cerr << "gradebook: " << filled("cannot write %s: %s", {tasks::shown(output, 200), cause})
            << "\n";
  return 1;
}

// A device, a pipe or the like is written as it is; it cannot be replaced.
int write_in_place(const std::string& output, const std::string& text) {
  const int fd = ::open(output.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return write_error(output, std::strerror(errno));
  const bool written = platform::write_all(fd, text.data(), text.size());
  const int cause = errno;
  if (::close(fd) != 0 || !written)
    return write_error(output, std::strerror(written ? errno : cause));
  return 0;
}

// The permissions a new file gets, or those of the file it replaces.
mode_t mode_for(const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  return platform::new_file_mode();
}

}  // namespace

std::optional<std::string> refuse_output(const std::string& output) {
  std::error_code code;
  const fs::path folder = data_folder();
  const fs::path target = fs::weakly_canonical(fs::absolute(output, code), code);
  // What cannot be resolved cannot be shown to lie outside the folder.
  if (code) return filled("cannot write %s: %s", {tasks::shown(output, 200), code.message()});
  const fs::path found = as_drive_c_finds(target);
  bool refused = false;
  for (const fs::path& path : {target, found}) {
    refused = refused || inside(path, folder) || is_in_folder(path, folder) ||
              made_in_folder(path, folder);
  }
  if (!refused) return std::nullopt;
  return filled("cannot write %s: it is a file of the data folder %s, which holds the classes",
                {tasks::shown(output, 200), tasks::shown(folder.string(), 200)});
}

int write_output(const std::string& output, const std::string& text) {
  if (const auto refusal = refuse_output(output)) {
    std::cerr << "gradebook: " << *refusal << "\n";
    return 1;
  }
  std::error_code code;
  fs::path target(output);
  const auto status = fs::status(target, code);  // of what a link names
  if (fs::exists(status) && !fs::is_regular_file(status)) return write_in_place(output, text);
  if (fs::is_symlink(target, code)) {
    target = fs::canonical(target, code);
    if (code) return write_error(output, code.message());
  }
  const int error = platform::replace_file(target, text, mode_for(target));
  return error == 0 ? 0 : write_error(output, std::strerror(error));
}

}  // namespace gb
