// Announcements in the page: the screen's texts mirrored for a screen
// reader, and each announcement into the page's live region.
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/backends/web_backend.h"

EM_JS(void, js_say, (const char* text), { Module.velkora.speech.say(UTF8ToString(text)); });

// An announcement in runs: their languages and texts, one per "\n" each.
EM_JS(void, js_say_runs, (const char* languages, const char* texts), {
  Module.velkora.speech.sayRuns(UTF8ToString(languages).split("\n"),
                                UTF8ToString(texts).split("\n"));
});

// The lines in reading order, one per "\n".
EM_JS(void, js_screen_text, (const char* lines),
      { Module.velkora.speech.screen(UTF8ToString(lines)); });

namespace platform {
namespace {

class PageSpeech : public speech::Sink {
 public:
  void say(const std::string& utf8) override { js_say(utf8.c_str()); }
  void say_runs(const Runs& runs) override {
    std::string languages, texts;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (i > 0) languages += '\n', texts += '\n';
      languages += runs[i].first;
      texts += runs[i].second;
    }
    js_say_runs(languages.c_str(), texts.c_str());
  }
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
