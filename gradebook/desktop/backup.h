// Drive C as one zip and back: the same archive as the web page's "Download
// all", so that classes move between the page and the desktop both ways.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gradebook/desktop/zip.h"

namespace gb::desktop {

// Every file under drive C's folder, by its path inside it ("zermin/ALI.DAT"),
// in the order of the paths; links are left out, as the program never
// follows one. With a folder at the top (dos::set_folder_at_top), the files
// of the host folder are that folder's: "ZERMIN/ALI.DAT" as well. Nothing,
// with the file and its error, when a file cannot be read whole.
std::optional<std::vector<ZipEntry>> drive_c_files(const std::filesystem::path& root,
                                                   const std::string& top, std::string& error);

// The largest file a restore unpacks: a million students.
std::size_t largest_restored_file();

// What a restore did, in Turkish, for the teacher: one line a file.
struct Restored {
  std::vector<std::string> taken, kept, refused;
  std::vector<std::string> lines;
  std::string summary() const;
};

// The files of an archive into c:\zermin of the bound drive C, as the page's
// import takes them: by their own names (folders inside the archive left
// out); a name the program could not have made is refused; the weights file
// is merged into the one there; a class file of a name already there with
// other bytes replaces it only when `replace(name)` says so.
Restored restore(const std::vector<ZipEntry>& entries,
                 const std::function<bool(const std::string& name)>& replace);

}  // namespace gb::desktop
