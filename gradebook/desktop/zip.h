// Zip archives of drive C, as the web page's "Download all" makes and takes
// them: one entry a file, its path inside drive C ("zermin/ALI.DAT").
//
// Names are UTF-8 and flagged so (bit 11), and each carries the Info-ZIP
// Unicode Path field (0x7075) as well: Debian's unzip 6.0 takes a name from
// that field and ignores the flag, Python's zipfile and the page's fflate
// read the flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace gb::desktop {

struct ZipEntry {
  std::string path;  // UTF-8, '/' between folders
  std::vector<std::uint8_t> data;
  std::time_t modified = 0;
};

// The archive's bytes, each entry deflated (stored when that is no smaller).
std::vector<std::uint8_t> zip(const std::vector<ZipEntry>& entries);

// The files of an archive (folders left out), stored or deflated; an entry
// larger than `largest` bytes unpacked is refused with the whole archive.
// Nothing, and why in `error`, when it cannot be read.
std::optional<std::vector<ZipEntry>> unzip(const std::vector<std::uint8_t>& bytes,
                                           std::size_t largest, std::string& error);

}  // namespace gb::desktop
