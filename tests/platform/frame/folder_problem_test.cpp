// Why drive C's folder cannot be used, as one line a person understands.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/frame/start.h"
#include "tests/support/temp_dir.h"

namespace {

// The paths are real files, folders and links in a temporary folder. The answer names the part of
// the path that is in the way, not the whole path: asked about file/a/b, it names file. For a link
// to a file it names the link, not its target.
TEST(FolderProblem, NamesThePartThatIsAFile) {
  testsupport::TempDir dir;
  const auto root = dir.path();
  std::ofstream(root / "file") << "a regular file";
  std::filesystem::create_directory(root / "folder");
  std::filesystem::create_symlink(root / "folder", root / "link");
  std::filesystem::create_symlink(root / "file", root / "file-link");
  // The link names itself, so following it never ends and the system gives ELOOP. The message then
  // starts with the whole path asked about, loop/x.
  std::filesystem::create_symlink(root / "loop", root / "loop");
  struct Case {
    std::filesystem::path folder;
    std::string expected;  // "" for no problem
  };
  const Case cases[] = {
      {root / "folder", ""},
      {root / "folder" / "new" / "deeper", ""},  // made when missing
      {root / "link" / "new", ""},               // a link to a folder is one
      {root / "missing", ""},
      {root / "file", (root / "file").string() + " is not a folder"},
      {root / "file" / "sub", (root / "file").string() + " is not a folder"},
      {root / "file" / "a" / "b", (root / "file").string() + " is not a folder"},
      {root / "file-link", (root / "file-link").string() + " is not a folder"},
      {root / "loop" / "x", (root / "loop" / "x").string() + ": Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = platform::folder_problem(c.folder);
    EXPECT_EQ(problem.value_or(""), c.expected) << c.folder;
  }
}

}  // namespace
