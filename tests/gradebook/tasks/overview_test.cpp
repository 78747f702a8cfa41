// Which host files --list (and the web page's import) take for classes.
#include "gradebook/tasks/overview.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gbtest {
namespace {

TEST(OverviewTest, AHostNameIsAClassWhenTheProgramWouldHaveMadeIt) {
  const struct {
    const char* host;
    std::optional<std::string> file;
  } cases[] = {
      {"TARIH.dat", "TARIH.dat"},         {"tarih.DAT", "TARIH.dat"},  // A-Z in any case
      {"\xc5\x9fule.dat", "\x9fULE.dat"},  // şule: ş as the name field stores it
      {"\xc5\x9eULE.dat", std::nullopt},   // Ş: the field stores ş, DOS would not find it
      {"YUZDE1.DAT", std::nullopt},        // the program's own files
      {"degisim.dat", std::nullopt},      {"CLOCK$.DAT", std::nullopt},   {"CON.DAT", std::nullopt},
      {"ALI.TXT", std::nullopt},          {"ALI VELI.DAT", std::nullopt}, {".DAT", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(gb::tasks::class_file_of(c.host), c.file) << c.host;
}

}  // namespace
}  // namespace gbtest
