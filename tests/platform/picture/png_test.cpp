#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backends/sdl_backend.h"
#include "platform/picture/png.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
 protected:
  testsupport::TempDir temp{"velkora-png"};
  std::filesystem::path dir = temp.path();
};

// Every palette colour, exactly, in its place: reading the file back to
// palette indices fails on any other RGB value.
TEST_F(PngTest, SavesTheScreenInThePalettesColours) {
  gfx::Bitmap screen;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      screen.set(x, y, static_cast<std::uint8_t>((x + 3 * y) % 16));
  const auto path = dir / "s.png";
  ASSERT_TRUE(platform::save_png(screen, path));
  const auto back = platform::load_png(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(std::equal(screen.data(), screen.data() + gfx::kWidth * gfx::kHeight, back->data()));
}

TEST_F(PngTest, FailuresAreReported) {
  std::string reason;
  EXPECT_FALSE(platform::save_png(gfx::Bitmap{}, dir / "missing" / "s.png", &reason));
  EXPECT_NE(reason.find("missing"), std::string::npos);
  std::ofstream(dir / "junk.png") << "not a picture";
  EXPECT_FALSE(platform::load_png(dir / "junk.png").has_value());
  EXPECT_FALSE(platform::load_png(dir / "none.png").has_value());
}

// Folders that cannot be searched, each for a reason that stops root too
// (tests run as root in CI), and one closed by permissions for everyone
// else. Naming a screenshot there must not throw; the write fails with one
// line naming the file.
TEST_F(PngTest, AFolderThatCannotBeSearchedGivesAOneLineFailure) {
  std::ofstream(dir / "file") << "a regular file";
  fs::create_directory_symlink(dir / "loop", dir / "loop");  // stat gives ELOOP
  std::vector<fs::path> folders = {dir / "file" / "shots", dir / "loop" / "shots",
                                   dir / std::string(300, 'n')};  // ENAMETOOLONG
  const fs::path closed = dir / "closed";
  fs::create_directories(closed / "shots");
  fs::permissions(closed, fs::perms::none);
  if (geteuid() != 0) folders.push_back(closed / "shots");
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.string());
    fs::path path;
    EXPECT_NO_THROW(path = platform::screenshot_path(folder, "gradebook", std::time(nullptr)));
    EXPECT_EQ(path.parent_path(), folder);
    std::string reason;
    EXPECT_FALSE(platform::save_png(gfx::Bitmap{}, path, &reason));
    EXPECT_NE(reason.find(path.string()), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
  }
  fs::permissions(closed, fs::perms::owner_all);
}

// A disk that fills up while the picture is written: no file is left, not
// even an empty or a partial one, and an older file of that name stays.
TEST_F(PngTest, APictureThatCannotBeWrittenWholeLeavesNoFile) {
  gfx::Bitmap screen;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x) screen.set(x, y, static_cast<std::uint8_t>(x * y % 16));
  std::ofstream(dir / "old.png") << "older";
  bool saved_new = true, saved_old = true;
  std::string reason;
  {
    const testsupport::FullDisk full(1000);
    ASSERT_TRUE(full.set());
    saved_new = platform::save_png(screen, dir / "new.png", &reason);
    saved_old = platform::save_png(screen, dir / "old.png");
  }
  EXPECT_FALSE(saved_new);
  EXPECT_FALSE(saved_old);
  EXPECT_NE(reason.find("new.png"), std::string::npos) << reason;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"old.png"});
  std::ifstream in(dir / "old.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older");
  // With room again the picture lands whole.
  ASSERT_TRUE(platform::save_png(screen, dir / "new.png"));
  EXPECT_TRUE(platform::load_png(dir / "new.png").has_value());
}

TEST_F(PngTest, ScreenshotNamesCountUpWithinASecond) {
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 3;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const auto first = platform::screenshot_path(dir, "gradebook", t);
  EXPECT_EQ(first, dir / "gradebook-20240305-090703.png");
  std::ofstream(first) << "x";
  const auto second = platform::screenshot_path(dir, "gradebook", t);
  EXPECT_EQ(second, dir / "gradebook-20240305-090703-1.png");
  std::ofstream(second) << "x";
  EXPECT_EQ(platform::screenshot_path(dir, "gradebook", t),
            dir / "gradebook-20240305-090703-2.png");
}

TEST(PresentConversion, IndicesBecomeOpaquePaletteColours) {
  gfx::Bitmap screen;
  for (int c = 0; c < 16; ++c) screen.set(c, 479, static_cast<std::uint8_t>(c));
  const std::size_t pitch = gfx::kWidth + 16;  // a texture row may be longer
  std::vector<std::uint32_t> out(pitch * gfx::kHeight, 0x12345678);
  platform::indices_to_argb(screen, out.data(), pitch);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(out[479 * pitch + c], 0xFF000000u | gfx::kPalette[c]) << c;
  }
  EXPECT_EQ(out[0], 0xFF000000u);
  EXPECT_EQ(out[gfx::kWidth], 0x12345678u);  // the padding is left alone
}

}  // namespace
