/*
 * Gives argument lists and a made-up environment to platform::parse_command_line and checks the
 * settings, texts and exit status that come back. The tests go through the fixture's parse(),
 * which puts the program's name in front and hands over the fixture's ProgramInfo, so a test that
 * changes info must do so before it parses. A result with run set carries settings to use; one
 * without it carries status 0 for help and version, or 2 for a mistake.
 */
#include "platform/frame/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using platform::CommandLine;

// Google Test makes a new fixture for each test, so a changed title or contact does not reach the
// next one.
class OptionsTest : public ::testing::Test {
 protected:
  // The list is taken by value because the program's name goes in at index 0, where main's argv
  // has it. Unlike that argv, the array has no null pointer after its last entry, so the parser
  // must stop at the count. The default environment has no data folder and the home folder
  // /home/t.
  CommandLine parse(std::vector<const char*> args, platform::Environment env = {"", "/home/t"}) {
    args.insert(args.begin(), "gradebook");
    return platform::parse_command_line(static_cast<int>(args.size()), args.data(), info, env);
  }

  // Starts with a text no test passes, so a changed value shows that the parser wrote through the
  // pointer in info.
  std::string contact = "unset";
  platform::ProgramInfo info{
      "gradebook", "A grade book.", {{"--contact", "TEXT", "contact line", &contact}}};
};

TEST_F(OptionsTest, DefaultsFollowTheXdgFolders) {
  CommandLine line = parse({});
  ASSERT_TRUE(line.run);
  EXPECT_EQ(line.settings.title, "gradebook");
  // 0 stands for no scale asked for; it lies outside the 1 to 3 that --scale takes.
  EXPECT_EQ(line.settings.scale, 0);
  EXPECT_EQ(line.settings.drive_c, "/home/t/.local/share/gradebook/drive-c");
  EXPECT_EQ(line.settings.screenshots, "/home/t/Pictures/gradebook");  // no user-dirs.dirs
  EXPECT_FALSE(line.settings.integer_scale);
  EXPECT_FALSE(line.settings.fullscreen);
  EXPECT_EQ(line.settings.fonts.font8x16, gfx::FontPaths{}.font8x16);

  // A data folder that is given replaces /home/t/.local/share, and the rest of the path stays the
  // same.
  line = parse({}, {"/data", "/home/t"});
  EXPECT_EQ(line.settings.drive_c, "/data/gradebook/drive-c");
  line = parse({}, {"relative/data", "/home/t"});  // ignored, as XDG says
  EXPECT_EQ(line.settings.drive_c, "/home/t/.local/share/gradebook/drive-c");
}

TEST_F(OptionsTest, ValuesSeparateOrAfterAnEqualsSign) {
  // Both forms are mixed in one list, so a separate value must be stepped over before the next
  // option is read.
  CommandLine line =
      parse({"--scale", "2", "--drive-c=/tmp/c", "--screenshots", "/tmp/s", "--console-fonts",
             "/f/con", "--hershey-fonts=/f/her", "--contact", "orvek@example.com"});
  ASSERT_TRUE(line.run) << line.err;
  EXPECT_EQ(line.settings.scale, 2);
  EXPECT_EQ(line.settings.drive_c, "/tmp/c");
  EXPECT_EQ(line.settings.screenshots, "/tmp/s");
  // One folder option fills several font paths, each made of the folder and a fixed file name.
  EXPECT_EQ(line.settings.fonts.font8x8, "/f/con/cp857-8x8.psf.gz");
  EXPECT_EQ(line.settings.fonts.font8x16, "/f/con/cp857-8x16.psf.gz");
  EXPECT_EQ(line.settings.fonts.triplex, "/f/her/rowmant.jhf");
  EXPECT_EQ(line.settings.fonts.gothic, "/f/her/gothiceng.jhf");
  EXPECT_EQ(contact, "orvek@example.com");
  EXPECT_TRUE(line.out.empty());
  EXPECT_TRUE(line.err.empty());
}

TEST_F(OptionsTest, ScaleBounds) {
  for (const char* good : {"1", "2", "3"}) {
    CommandLine line = parse({"--scale", good});
    EXPECT_TRUE(line.run) << good;
    EXPECT_EQ(line.settings.scale, good[0] - '0');
  }
  // "2x" and "12" begin with a good digit, so the whole text has to count, not just its start.
  // "-1" is refused as a value out of range.
  for (const char* bad : {"0", "4", "-1", "", "2x", "12", "two"}) {
    CommandLine line = parse({"--scale", bad});
    EXPECT_FALSE(line.run) << bad;
    EXPECT_EQ(line.status, 2) << bad;
  }
}

TEST_F(OptionsTest, MistakesPrintTheUsageAndGiveStatusTwo) {
  // An empty value is as much a mistake as a missing one. --help=yes is here too: a flag given a
  // value fails, even where the bare flag would end with status 0.
  const std::vector<std::vector<const char*>> mistakes = {
      {"--bogus"},    {"-h"},          {"file.dat"},        {"--scale"},
      {"--drive-c"},  {"--contact"},   {"--drive-c", ""},   {"--help=yes"},
      {"--speech=1"}, {"--narration"}, {"--narration", ""},
  };
  for (const auto& args : mistakes) {
    CommandLine line = parse(args);
    EXPECT_FALSE(line.run) << args[0];
    EXPECT_EQ(line.status, 2) << args[0];
    EXPECT_TRUE(line.out.empty()) << args[0];
    EXPECT_NE(line.err.find("Usage: gradebook"), std::string::npos) << args[0];
  }
  EXPECT_NE(parse({"--bogus"}).err.find("'--bogus'"), std::string::npos);
}

TEST_F(OptionsTest, HelpAndVersionEndAtOnceWithStatusZero) {
  // --help comes first and ends the parsing, so the unknown option after it is never reported.
  CommandLine help = parse({"--help", "--bogus"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.err.empty());
  for (const char* option :
       {"--scale N", "--drive-c DIR", "--screenshots DIR", "--console-fonts DIR",
        "--hershey-fonts DIR", "--speech", "--narration FILE", "Ctrl+F11", "Shift+F11",
        "--contact TEXT", "--version", "A grade book.", "--integer-scale", "--fullscreen", "F12"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }

  CommandLine version = parse({"--version"});
  EXPECT_FALSE(version.run);
  EXPECT_EQ(version.status, 0);
  // The three literals are joined at compile time, so VELKORA_VERSION must be a string literal.
  EXPECT_EQ(version.out, "gradebook " VELKORA_VERSION "\n");
}

TEST_F(OptionsTest, WindowFlags) {
  struct Case {
    std::vector<const char*> args;
    bool integer_scale, fullscreen;
    int scale;
  };
  const Case cases[] = {
      {{"--integer-scale"}, true, false, 0},
      {{"--fullscreen"}, false, true, 0},
      {{"--fullscreen", "--scale", "2", "--integer-scale"}, true, true, 2},
      {{"--scale=3", "--fullscreen"}, false, true, 3},
  };
  for (const Case& c : cases) {
    CommandLine line = parse(c.args);
    ASSERT_TRUE(line.run) << c.args[0] << ": " << line.err;
    EXPECT_EQ(line.settings.integer_scale, c.integer_scale) << c.args[0];
    EXPECT_EQ(line.settings.fullscreen, c.fullscreen) << c.args[0];
    EXPECT_EQ(line.settings.scale, c.scale) << c.args[0];
  }
  for (const char* bad : {"--fullscreen=1", "--integer-scale=yes"}) {
    CommandLine line = parse({bad});
    EXPECT_FALSE(line.run) << bad;
    EXPECT_EQ(line.status, 2) << bad;
    EXPECT_NE(line.err.find("takes no value"), std::string::npos) << bad;
  }
}

TEST_F(OptionsTest, TitleHoldsTheProgramsName) {
  EXPECT_EQ(parse({}).settings.title, "gradebook");  // no title of its own
  info.title = "Sınıf Not Defteri (gradebook)";
  EXPECT_EQ(parse({}).settings.title, "Sınıf Not Defteri (gradebook)");
}

// Screenshots go to the desktop's pictures folder, as user-dirs.dirs names
// it, in a folder of the program's name.
// The drive C chosen from the task list is the default when it is there;
// --drive-c still decides, and a stick that is not plugged in leaves the
// usual folder with a line saying so.
TEST_F(OptionsTest, TheRememberedDriveCIsTheDefaultWhenItIsThere) {
  testsupport::TempDir temp{"velkora-options"};
  const std::string stick = (temp.path() / "STICK").string();
  std::filesystem::create_directory(stick);
  info.title = "Sınıf Not Defteri (gradebook)";
  // The third field is the text of user-dirs.dirs, the fourth the remembered folder. That folder
  // must really exist here, since the parser looks for it.
  platform::Environment env{"", "/home/t", "", stick};
  CommandLine line = parse({}, env);
  EXPECT_EQ(line.settings.drive_c, stick);
  EXPECT_EQ(line.settings.drive_c_top, "");
  env.remembered_top = "zermin";
  EXPECT_EQ(parse({}, env).settings.drive_c_top, "zermin");
  line = parse({}, env);
  // The title gets the folder's path in front when the remembered drive is used. The remembered
  // top is set by now and does not show in it.
  EXPECT_EQ(line.settings.title, stick + " \u2013 Sınıf Not Defteri (gradebook)");
  EXPECT_EQ(line.err, "");

  // The remembered folder is still there, yet the option wins, and the title goes back to the
  // plain one.
  line = parse({"--drive-c", "/tmp/c"}, env);
  EXPECT_EQ(line.settings.drive_c, "/tmp/c");
  EXPECT_EQ(line.settings.title, "Sınıf Not Defteri (gradebook)");

  env.remembered_drive_c = stick + "/gone";
  line = parse({}, env);
  // A missing folder is no mistake: the program still runs, so text in err alone does not mean
  // that parsing failed.
  ASSERT_TRUE(line.run);
  EXPECT_EQ(line.settings.drive_c, "/home/t/.local/share/gradebook/drive-c");
  EXPECT_EQ(line.err, "gradebook: the drive C chosen last, " + stick +
                          "/gone, is not there; using /home/t/.local/share/gradebook/drive-c\n");
  env.remembered_drive_c = "relative/STICK";  // never taken
  EXPECT_EQ(parse({}, env).settings.drive_c, "/home/t/.local/share/gradebook/drive-c");
}

TEST_F(OptionsTest, ScreenshotsInThePicturesFolder) {
  struct Case {
    const char* user_dirs;
    const char* expected;
  };
  // $HOME becomes /home/t, so "$HOME/Resimler" gives /home/t/Resimler/gradebook. Of two lines for
  // the same name the last one counts, and carriage returns at line ends are dropped. Dots are
  // resolved in the text: /home/t/../../etc/./x comes out as /etc/x.
  const Case cases[] = {
      {"", "/home/t/Pictures/gradebook"},
      {"XDG_PICTURES_DIR=\"$HOME/Resimler\"\n", "/home/t/Resimler/gradebook"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Masaüstü\"\n  XDG_PICTURES_DIR=\"$HOME/Resimler\"\n",
       "/home/t/Resimler/gradebook"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics/gradebook"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/t/My \"Pics\"/gradebook"},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\r\nXDG_PICTURES_DIR=\"$HOME/b\"\r\n", "/home/t/b/gradebook"},
      {"XDG_PICTURES_DIR=$HOME/Bare # a note\n", "/home/t/Bare/gradebook"},
      // The home folder itself is how a desktop says "none".
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/t/Pictures/gradebook"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/t/Pictures/gradebook"},
      {"XDG_PICTURES_DIR=\"/home/t\"\n", "/home/t/Pictures/gradebook"},
      // Neither $HOME nor absolute: not a folder the file may name.
      {"XDG_PICTURES_DIR=\"Pictures2\"\n", "/home/t/Pictures/gradebook"},
      {"XDG_PICTURES_DIRS=\"$HOME/x\"\n#XDG_PICTURES_DIR=\"$HOME/y\"\n",
       "/home/t/Pictures/gradebook"},
      {"XDG_PICTURES_DIR=\"$HOME/../../etc/./x\"\n", "/etc/x/gradebook"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse({}, {"", "/home/t", c.user_dirs});
    EXPECT_EQ(line.settings.screenshots, c.expected) << c.user_dirs;
  }
  // --screenshots still wins.
  EXPECT_EQ(parse({"--screenshots", "/tmp/s"}, {"", "/home/t", "XDG_PICTURES_DIR=\"/p\"\n"})
                .settings.screenshots,
            "/tmp/s");
}

TEST_F(OptionsTest, SpeechIsOffUnlessAsked) {
  const CommandLine plain = parse({});
  EXPECT_FALSE(plain.settings.speech);
  EXPECT_TRUE(plain.settings.narration.empty());
  const CommandLine asked = parse({"--speech", "--narration", "/tmp/said.txt"});
  ASSERT_TRUE(asked.run);
  EXPECT_TRUE(asked.settings.speech);
  EXPECT_EQ(asked.settings.narration, "/tmp/said.txt");
  // A narration file does not turn speech on, and its relative path is kept as given.
  const CommandLine file_only = parse({"--narration=said.txt"});
  EXPECT_FALSE(file_only.settings.speech);
  EXPECT_EQ(file_only.settings.narration, "said.txt");
}

}  // namespace
