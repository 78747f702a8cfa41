// Announcements in the page: the screen's texts mirrored for a screen
// reader, and each announcement into the page's live region.
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/backends/web_backend.h"

EM_JS(void, js_say, (const char* text), { Module.velkora.speech.say(UTF8ToString(text)); });

// The lines in reading order, one per "\n".
EM_JS(void, js_screen_text, (const char* lines),
      { Module.velkora.speech.screen(UTF8ToString(lines)); });

namespace platform {
namespace {

class PageSpeech : public speech::Sink {
 public:
  void say(const std::string& utf8) override { js_say(utf8.c_str()); }
  bool wants_screen() const override { return true; }
  void screen(const std::vector<std::string>& lines) override {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    js_screen_text(joined.c_str());
  }
};

}  // namespace

std::unique_ptr<speech::Sink> WebBackend::speech_sink() { return std::make_unique<PageSpeech>(); }

}  // namespace platform
