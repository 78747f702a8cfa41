// The classes of drive C at a glance (gradebook --list).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gb::tasks {

// One line per class of the data folder, in the order of their names:
// "TARIH: 2 students, weights 30,30,40", "FIZIK: 0 students, no weights
// record"; a weights record whose class file is missing as "KIMYA: no class
// file, weights 50,0,50". A class is a .dat file whose name the program can
// open as a class (any case of A-Z, the program's own files left out); the
// name is shown in Turkish capitals as --export takes it. Reads only. A
// file or folder that cannot be read gives no lines and `error` saying so.
std::vector<std::string> list_classes(std::string& error);

// The class file name ("TARIH.dat") of a host file name (UTF-8) the program
// opens as a class: a .dat file whose name class_file_name gives (which
// leaves out the program's own files), A-Z in any case. Nothing otherwise.
std::optional<std::string> class_file_of(const std::string& host_name);

}  // namespace gb::tasks
