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
#include "platform/files/dosfs.h"
#include "platform/files/host_file.h"

namespace gb {
namespace {

namespace fs = std::filesystem;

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

// Another name (a hard link) of a file of the folder.
bool same_file_as_one_in(const fs::path& path, const fs::path& folder) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode) || target.st_nlink < 2) {
    return false;
  }
  std::error_code code;
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    struct stat entry {};
    if (::stat(it->path().c_str(), &entry) == 0 && entry.st_dev == target.st_dev &&
        entry.st_ino == target.st_ino) {
      return true;
    }
  }
  return false;
}

int write_error(const std::string& output, const std::string& cause) {
  std::cerr << "gradebook: cannot write " << tasks::shown(output, 200) << ": " << cause << "\n";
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
  if (code) return "cannot write " + tasks::shown(output, 200) + ": " + code.message();
  if (!inside(target, folder) && !same_file_as_one_in(target, folder)) return std::nullopt;
  return "cannot write " + tasks::shown(output, 200) + ": it is a file of the data folder " +
         tasks::shown(folder.string(), 200) + ", which holds the classes";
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
