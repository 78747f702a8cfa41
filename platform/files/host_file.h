// Files of the host (not of drive C) written whole or not at all: the
// screenshots and the CSV export; and room for a whole file made at once.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace platform {

// The permissions a new file of the user gets: 0666 less the umask.
mode_t new_file_mode();

// Writes all size bytes to fd, going on after an interruption; false when
// the file takes fewer (errno says why).
bool write_all(int fd, const void* bytes, std::size_t size);

// Puts bytes in the file path in one step: a temporary file beside it gets
// them and the mode, is flushed to the disk and takes path's name. A failure
// (a full disk, a folder that cannot be written) leaves path as it was and
// no temporary file behind. 0, or the errno of the step that failed.
int replace_file(const std::filesystem::path& path, std::string_view bytes, mode_t mode);

// The pages of room the program is about to fill, mapped by one call: a
// first write to each page one at a time costs several times more (a
// roster and its class file are a megabyte each). Only a hint.
void prefault(void* room, std::size_t size);

}  // namespace platform
