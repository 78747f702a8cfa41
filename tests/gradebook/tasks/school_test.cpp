// The school's heading: the settings file as people write it, the options
// over it, and where the file is.
#include "gradebook/tasks/school.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gbtest {
namespace {

using gb::tasks::School;

// Gives the five settings in one fixed order, so that a single comparison checks them all and a
// failure shows every value. The expected lists and the `given` options below are in this order
// too.
std::vector<std::string> fields(const School& s) {
  return {s.school, s.lesson, s.teacher, s.term, s.head};
}

struct FileCase {
  const char* name;
  const char* text;
  std::vector<std::string> fields;
  // How many mistakes must be reported; their wording is checked once, after the loop.
  std::size_t notes;
};

TEST(SchoolFile, KeysValuesCommentsAndMistakes) {
  const FileCase cases[] = {
      {"empty", "", {"", "", "", "", ""}, 0},
      {"every key",
       "school = Atatürk Lisesi\nlesson=Tarih\nteacher =  Ayşe Kaya \nterm= 2026-2027 Güz\n"
       "head = Mehmet Demir",
       {"Atatürk Lisesi", "Tarih", "Ayşe Kaya", "2026-2027 Güz", "Mehmet Demir"},
       0},
      {"comments, blank lines, CRLF",
       "# the school\r\n\r\n   \r\nschool = A\r\n  # teacher = no\r\n",
       {"A", "", "", "", ""},
       0},
      {"the last of a key wins, '=' in a value",
       "term = x\nterm = 1=2\n",
       {"", "", "", "1=2", ""},
       0},
      {"an empty value", "school = A\nschool =\n", {"", "", "", "", ""}, 0},
      {"mistakes are said and left out",
       "okul = A\nschool A\n= B\nSchool = C\nlesson = D\n",
       {"", "D", "", "", ""},
       4},
  };
  for (const FileCase& c : cases) {
    // A list for each case, so that the count is that case's alone.
    std::vector<std::string> notes;
    EXPECT_EQ(fields(gb::tasks::read_school(c.text, {}, notes)), c.fields) << c.name;
    EXPECT_EQ(notes.size(), c.notes) << c.name;
  }
  std::vector<std::string> notes;
  gb::tasks::read_school("x\n\nokul = \x01", {}, notes);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1],
            "school.conf line 3: not \"KEY = VALUE\" with KEY school, lesson, teacher, term or "
            "head: \"okul = \\x01\"");
}

TEST(SchoolFile, OptionsOverrideTheFileFieldByField) {
  const School file{"A", "B", "C", "D", ""};
  // An option not given leaves the file's value, while an empty one replaces it: "A" and "D" stay,
  // "C" becomes "".
  const std::optional<std::string> given[5] = {std::nullopt, "b", "", std::nullopt, "h"};
  EXPECT_EQ(fields(gb::tasks::overridden(file, given)),
            (std::vector<std::string>{"A", "b", "", "D", "h"}));
}

TEST(SchoolFile, WhereItIs) {
  EXPECT_EQ(gb::tasks::school_file("/x/conf", "/home/a"), "/x/conf/gradebook/school.conf");
  EXPECT_EQ(gb::tasks::school_file("", "/home/a"), "/home/a/.config/gradebook/school.conf");
  // A relative $XDG_CONFIG_HOME is ignored, as the XDG rules say.
  EXPECT_EQ(gb::tasks::school_file("conf", "/home/a"), "/home/a/.config/gradebook/school.conf");
}

TEST(SchoolFile, AMissingFileIsEmptyAndOneThatCannotBeReadIsSaid) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "school_test";
  // Files left by a run that stopped early would change the results.
  std::filesystem::remove_all(dir);
  // A folder under a file's name is there but cannot be read as text.
  std::filesystem::create_directories(dir / "folder.conf");
  std::vector<std::string> notes;
  EXPECT_EQ(fields(gb::tasks::load_school(dir / "none.conf", notes)), std::vector<std::string>(5));
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(fields(gb::tasks::load_school(dir / "folder.conf", notes)),
            std::vector<std::string>(5));
  // The missing file added nothing, so this one note is the folder's.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("cannot read "), std::string::npos);
  // The unnamed stream closes at the end of this statement, so the text is written out before it
  // is loaded.
  std::ofstream(dir / "school.conf") << "teacher = Ayşe\n";
  notes.clear();
  EXPECT_EQ(gb::tasks::load_school(dir / "school.conf", notes).teacher, "Ayşe");
  EXPECT_TRUE(notes.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gbtest
