#include "gradebook/shell/one_writer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/files/dosfs.h"
#include "platform/files/drive_lock.h"
#include "platform/frame/messages.h"
#include "platform/frame/question.h"

namespace gb {
namespace {

dos::WriterLock g_lock;

// A command (--import) holds the lock for as long as it writes: the window
// waits that long before it takes the lock for another window's.
constexpr std::chrono::milliseconds kCommandsMoment{1500};

constexpr char kElsewhere[] = "gradebook bu C sürücüsünde başka bir pencerede açık";

}  // namespace

bool ask_read_only(const std::string& folder) {
  const platform::Question question = {
      // Not the window's title, so that nobody takes the dialog for the window.
      "Sınıf Not Defteri",
      std::string(kElsewhere) + ".\n\nC sürücüsü: " + folder +
          "\n\nSınıfları aynı anda tek pencere değiştirir. Burada salt okunur açılırsa sınıflar "
          "okunur, hiçbir şey yazılmaz.",
      "Salt okunur aç", "Çık"};
  const platform::Answer answer = platform::ask_on_desktop(question);
  if (answer != platform::Answer::kUnasked) return answer == platform::Answer::kYes;
  std::fprintf(stderr, "gradebook: %s (%s)\n", kElsewhere, folder.c_str());
  return platform::ask_on_terminal("Salt okunur açılsın mı? [e/h] ", 'e') == platform::Answer::kYes;
}

ReadOnlyQuestion read_only_question = ask_read_only;

bool take_drive_c() {
  let_go_of_drive_c();
  g_lock = dos::WriterLock::wait(kCommandsMoment);
  switch (g_lock.state()) {
    case dos::WriterLock::State::kHeld:
      return true;
    case dos::WriterLock::State::kTaken:
      if (!read_only_question(dos::drive_c().string())) return false;
      dos::refuse_writes(true);
      return true;
    case dos::WriterLock::State::kUnlockable:
      // A drive C that cannot be written needs no lock: every write fails
      // there anyway. Any other cause is worth a line.
      if (g_lock.cause() != EROFS) {
        const std::string line = platform::filled(
            "drive C cannot be locked (%s): a second gradebook on it would not "
            "be noticed",
            {std::strerror(g_lock.cause())});
        std::fprintf(stderr, "gradebook: %s\n", line.c_str());
      }
      return true;
  }
  return true;
}

void let_go_of_drive_c() {
  g_lock.release();
  dos::refuse_writes(false);
}

}  // namespace gb
