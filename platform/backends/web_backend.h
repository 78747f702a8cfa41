// The display back end of the web build: the page's canvas shows the screen
// scaled to the page, keys arrive as PC BIOS bytes from the shared key
// table, the mouse in screen pixels, and drive C lives in the browser's
// IndexedDB. Only this back end (and the start-up in app.cpp) knows the
// browser; the page's own script is platform/web/page.js.
//
// The program runs as if it owned the machine: a blocked read or a pause
// suspends it (ASYNCIFY) and hands the browser back its event loop until a
// key, a mouse event or the time wakes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/picture/narrator.h"

namespace platform {

class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Mounts the browser's storage on folder (the program's data folder, which
  // holds drive C) and loads what an earlier visit saved there. Before start.
  static void mount_storage(const std::filesystem::path& folder);
  // The program ends with status: what it wrote last is saved, then the page
  // shows the end. The frame calls it at every end of the program.
  static void end(int status);
  // Announcements into the page: its screen-reader text and live region.
  static std::unique_ptr<speech::Sink> speech_sink();

  bool open(const char* title, std::string& reason) override;
  void close() override;
  void present(const gfx::Bitmap& screen) override;
  void pump(Input& input, int timeout_ms) override;
  std::uint64_t now_ms() override;
  void sleep_ms(int ms) override;
  // A page cannot move the real pointer: the program's idea of it moves,
  // and the next real movement takes over.
  void warp_mouse(int x, int y) override;
  void entry_field(bool open, bool digits) override;

 private:
  // Runs wait, which suspends the program while the browser runs its event
  // loop, and notes when the program got back.
  template <typename Wait>
  void hand_over(Wait wait);

  std::vector<std::uint8_t> shown_;  // palette indices of the picture converted last
  double back_from_browser_ = -1e9;  // performance.now() when the program last got back
  std::vector<std::uint32_t> rgba_;  // the canvas's pixels, 640 x 480, R G B A in memory
};

}  // namespace platform
