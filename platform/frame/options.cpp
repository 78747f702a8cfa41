/*
 * Turns the argument list and a snapshot of the environment into a CommandLine. The parser first
 * fills in default folders, then looks each word up in one table of options, the same table that
 * usage prints, so the help and the parser agree. An entry's apply function writes into the
 * settings or returns an error text, which ends the parse with status 2 and the usage. Only a pass
 * through all words without a mistake sets run, after the drive C remembered from an earlier
 * choice has had its turn.
 */
#include "platform/frame/options.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/frame/messages.h"

namespace platform {
namespace {

using Apply = std::function<std::optional<std::string>(Settings&, const std::string&)>;

struct Option {
  std::string name;
  std::string argument;  // empty: a flag
  std::string help;
  // Null for --help and --version, which the parser answers itself.
  Apply apply;  // returns an error message, or nothing when the value is good
};

std::optional<std::string> set_scale(Settings& s, const std::string& value) {
  // The length is checked first, so an empty value and "10" are refused and value[0] exists; "2"
  // then gives '2' - '0' = 2.
  if (value.size() != 1 || value[0] < '1' || value[0] > '3') {
    return filled("--scale wants 1, 2 or 3, not '%s'", {value});
  }
  s.scale = value[0] - '0';
  return std::nullopt;
}

// The member pointer is captured by value, so one function serves every folder setting and the
// result can outlive this call.
Apply set_path(std::filesystem::path Settings::*field) {
  return [field](Settings& s, const std::string& value) -> std::optional<std::string> {
    if (value.empty()) return _("an empty folder name");
    s.*field = value;
    return std::nullopt;
  };
}

std::optional<std::string> set_console_fonts(Settings& s, const std::string& dir) {
  // The paths are only put together here; a wrong folder shows when the fonts are loaded.
  s.fonts.font8x8 = std::filesystem::path(dir) / "cp857-8x8.psf.gz";
  s.fonts.font8x16 = std::filesystem::path(dir) / "cp857-8x16.psf.gz";
  return std::nullopt;
}

std::optional<std::string> set_hershey_fonts(Settings& s, const std::string& dir) {
  s.fonts.triplex = std::filesystem::path(dir) / "rowmant.jhf";
  s.fonts.gothic = std::filesystem::path(dir) / "gothiceng.jhf";
  return std::nullopt;
}

Apply set_flag(bool Settings::*field) {
  // The value is ignored, since the parser hands every flag the same "1".
  return [field](Settings& s, const std::string&) -> std::optional<std::string> {
    s.*field = true;
    return std::nullopt;
  };
}

std::optional<std::string> set_narration(Settings& s, const std::string& file) {
  if (file.empty()) return _("an empty file name");
  s.narration = file;
  return std::nullopt;
}

std::vector<Option> options_of(const ProgramInfo& info) {
  std::vector<Option> options = {
      {"--help", "", _("show this help and end"), nullptr},
      {"--version", "", _("show the version and end"), nullptr},
      {"--scale", "N",
       _("window size: N x 640 by N x 480 (1-3; default: the largest 4:3 that fits the desktop)"),
       set_scale},
      {"--drive-c", "DIR", _("host folder that stands for drive C"), set_path(&Settings::drive_c)},
      {"--screenshots", "DIR",
       filled("folder where PrintScreen and F12 save PNG files (default: %s in the pictures "
              "folder, XDG_PICTURES_DIR or ~/Pictures)",
              {info.name}),
       set_path(&Settings::screenshots)},
      {"--console-fonts", "DIR",
       _("folder of cp857-8x8.psf.gz and cp857-8x16.psf.gz (console-data)"), set_console_fonts},
      {"--hershey-fonts", "DIR", _("folder of rowmant.jhf and gothiceng.jhf (hershey-fonts-data)"),
       set_hershey_fonts},
      {"--integer-scale", "", _("show the picture in whole-number blocks only, on black around it"),
       set_flag(&Settings::integer_scale)},
      {"--fullscreen", "", _("start in full screen (Alt+Enter gives the window)"),
       set_flag(&Settings::fullscreen)},
      {"--key-strip", "",
       _("show a strip of the keys under the picture, for a touch screen or "
         "the mouse (shown by itself on a touch screen)"),
       set_flag(&Settings::key_strip)},
      {"--speech", "", _("say the screen through speech-dispatcher, in Turkish"),
       set_flag(&Settings::speech)},
      {"--narration", "FILE", _("write every announcement of the screen as a line of FILE"),
       set_narration},
  };
  for (const ExtraOption& extra : info.extra) {
    // The pointer is copied out so that the lambda does not refer to the loop variable; the string
    // it points to must still exist when the options are applied.
    std::string* target = extra.value;
    options.push_back({extra.name, extra.argument, extra.help,
                       [target](Settings&, const std::string& value) -> std::optional<std::string> {
                         *target = value;
                         return std::nullopt;
                       }});
  }
  return options;
}

std::filesystem::path data_home(const Environment& env) {
  // A relative $XDG_DATA_HOME is to be ignored, as the XDG rules say.
  if (!env.xdg_data_home.empty() && env.xdg_data_home[0] == '/') return env.xdg_data_home;
  return std::filesystem::path(env.home.empty() ? "." : env.home) / ".local" / "share";
}

// One line of user-dirs.dirs, KEY="VALUE" as a shell would read it: the
// value, or nothing when the line sets another key.
std::optional<std::string> user_dir_value(std::string_view line, std::string_view key) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // The "=" must follow the key at once, so a longer name such as XDG_PICTURES_DIR2 does not
  // match.
  if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") return std::nullopt;
  line.remove_prefix(key.size() + 1);
  std::string value;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // Quotes only switch the mode and are not kept: "$HOME/My Pictures" # mine gives $HOME/My
      // Pictures, the space kept inside the quotes and the comment cut off outside them. $HOME is
      // left for the caller to replace.
      quoted = !quoted;
    } else if (c == '\\' && i + 1 < line.size()) {
      // The character after a backslash is taken literally, even a quote; a backslash at the very
      // end of the line falls through and is kept.
      value += line[++i];
    } else if (!quoted && (c == ' ' || c == '\t' || c == '#' || c == '\r')) {
      break;
    } else {
      value += c;
    }
  }
  return value;
}

// The drive C chosen from the task list, when it is there: a USB stick
// that is not plugged in leaves the usual folder, with a line saying so
// (the folder is never made where the stick would be).
void take_remembered_drive_c(const Environment& env, const ProgramInfo& info, CommandLine& line) {
  const std::filesystem::path chosen = env.remembered_drive_c;
  if (chosen.empty() || !chosen.is_absolute()) return;
  std::error_code error;
  // With the error code a folder that cannot be examined counts as not there instead of throwing.
  if (!std::filesystem::is_directory(chosen, error)) {
    line.err += info.name + ": " +
                filled("the drive C chosen last, %s, is not there; using %s",
                       {chosen.string(), line.settings.drive_c.string()}) +
                "\n";
    return;
  }
  // Both values come from the same remembered choice, so they are set together and only once the
  // folder is known to exist.
  line.settings.drive_c = chosen;
  line.settings.drive_c_top = env.remembered_top;
  // The document first, as desktops title windows; the name people search
  // for stays at the end.
  line.settings.title = chosen.string() + " \u2013 " + line.settings.title;
}

CommandLine mistake(const ProgramInfo& info, const std::string& message) {
  // Starts from a fresh result, so settings applied before the mistake are dropped, and run is not
  // set.
  CommandLine result;
  result.status = 2;
  result.err = info.name + ": " + message + "\n" + usage(info);
  return result;
}

}  // namespace

std::filesystem::path Environment::config_folder(const std::string& program) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::filesystem::path folder = config && config[0] == '/'
                                           ? std::filesystem::path(config)
                                           : std::filesystem::path(home ? home : ".") / ".config";
  // An empty program asks for the configuration folder itself, where user-dirs.dirs lies.
  return program.empty() ? folder : folder / program;
}

namespace {

// A small text file; anything that cannot be read is an empty text.
std::string text_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  // A stream that failed to open yields the end iterator at once, hence the empty text.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Environment Environment::from_process(const std::string& program) {
  auto get = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  Environment env{get("XDG_DATA_HOME"), get("HOME"), text_of(config_folder("") / "user-dirs.dirs")};
  if (!program.empty()) {
    const std::string remembered = text_of(config_folder(program) / kRememberedDriveC);
    // The first line is the drive C, the second its top. find gives npos without a newline, so the
    // end is clamped to the size: "/media/a" alone gives end 8 and an empty rest, while
    // "/media/a\nTOP\n" gives end 8 and a rest starting at 9.
    const std::size_t end = std::min(remembered.find('\n'), remembered.size());
    env.remembered_drive_c = remembered.substr(0, end);
    const std::string rest = remembered.substr(std::min(end + 1, remembered.size()));
    env.remembered_top = rest.substr(0, rest.find('\n'));
  }
  return env;
}

std::filesystem::path pictures_folder(const Environment& env) {
  const std::filesystem::path home(env.home.empty() ? "." : env.home);
  std::optional<std::string> named;  // the last assignment wins, as in a shell
  std::string_view rest = env.user_dirs;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (auto value = user_dir_value(rest.substr(0, end), "XDG_PICTURES_DIR")) named = value;
    // Steps over the newline too; the clamp lets a last line without one empty the view and end
    // the loop.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::filesystem::path folder;
  if (named && (*named == "$HOME" || named->starts_with("$HOME/"))) {
    // substr(5) cuts off "$HOME", leaving "/Resimler" of "$HOME/Resimler". Its leading slash has
    // to go as well, because joining an absolute path would replace home instead of extending it.
    folder = home / std::filesystem::path(named->substr(5)).relative_path();
  } else if (named && named->starts_with('/')) {
    // A value that is neither under $HOME nor absolute leaves folder empty, and the default below
    // is used.
    folder = *named;
  }
  // The home folder itself (with or without a slash) means none is set.
  if (folder.empty() || folder.lexically_normal() == (home / "").lexically_normal() ||
      folder.lexically_normal() == home.lexically_normal()) {
    return home / "Pictures";
  }
  return folder.lexically_normal();
}

std::string usage(const ProgramInfo& info) {
  std::string text = filled("Usage: %s [OPTION]...", {info.name}) + "\n" + info.summary + "\n\n" +
                     _("Options:") + "\n";
  for (const Option& o : options_of(info)) {
    std::string left = "  " + o.name + (o.argument.empty() ? "" : " " + o.argument);
    // Pads to a column of 24: "  --scale N" has 11 characters and gets 13 spaces. A longer left
    // side is not cut; its help text just starts further right.
    if (left.size() < 24) left.resize(24, ' ');
    text += left + " " + o.help + "\n";
  }
  text += std::string("\n") +
          _("Keys: Alt+Enter switches full screen; PrintScreen or F12 saves the screen as a PNG "
            "file.") +
          "\n";
  text += std::string(_("With --speech or --narration: Ctrl+F11 reads the whole screen, "
                        "Shift+F11 spells the field.")) +
          "\n";
  if (!info.keys.empty()) text += info.keys + "\n";
  return text;
}

CommandLine parse_command_line(int argc, const char* const* argv, const ProgramInfo& info,
                               const Environment& env) {
  CommandLine result;
  // Defaults come before the options are applied, so that an option given by the user overwrites
  // them.
  result.settings.title = info.title.empty() ? info.name : info.title;
  const std::filesystem::path home = data_home(env) / info.name;
  result.settings.drive_c = home / "drive-c";
  result.settings.screenshots = pictures_folder(env) / info.name;
  bool drive_given = false;

  const std::vector<Option> options = options_of(info);
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    std::optional<std::string> inline_value;
    if (auto eq = word.find('='); word.starts_with("--") && eq != std::string_view::npos) {
      // Splits at the first "=" only, so a value may hold further ones: --drive-c=/a=b gives
      // "/a=b".
      inline_value = std::string(word.substr(eq + 1));
      word = word.substr(0, eq);
    }
    auto it = std::find_if(options.begin(), options.end(),
                           [word](const Option& o) { return o.name == word; });
    if (it == options.end()) {
      return mistake(info, filled("unknown option '%s'", {std::string(word)}));
    }
    if (!it->apply) {
      if (inline_value) return mistake(info, filled("%s takes no value", {it->name}));
      result.out = it->name == "--help" ? usage(info) : info.name + " " VELKORA_VERSION "\n";
      // Ends the parse with run not set; the words after this one are not looked at, but a mistake
      // before it has already been reported.
      return result;
    }
    if (it->argument.empty()) {
      if (inline_value) return mistake(info, filled("%s takes no value", {it->name}));
      inline_value = "1";  // a flag (an extra option without argument) is set to "1"
    } else if (!inline_value) {
      if (i + 1 >= argc) return mistake(info, filled("%s needs %s", {it->name, it->argument}));
      // The next word is taken as the value whatever it looks like, and the increment keeps the
      // loop from reading it as an option.
      inline_value = argv[++i];
    }
    if (auto error = it->apply(result.settings, *inline_value)) return mistake(info, *error);
    drive_given = drive_given || it->name == "--drive-c";
  }
  // Waits for the end of the loop because --drive-c may stand anywhere; by then drive_c still
  // holds the usual folder, which the warning names.
  if (!drive_given) take_remembered_drive_c(env, info, result);
  result.run = true;
  return result;
}

}  // namespace platform
