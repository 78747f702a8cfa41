#include "platform/backends/speechd_sink.h"

#include <libspeechd.h>

#include <cstdlib>

namespace platform {
namespace {

class SpeechDispatcher : public speech::Sink {
 public:
  explicit SpeechDispatcher(SPDConnection* connection) : connection_(connection) {}
  ~SpeechDispatcher() override { spd_close(connection_); }
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  // Each announcement answers the key just pressed: what is still being
  // said of the one before is stale, and is cut off as a screen reader
  // cuts its speech at a key.
  void stop() override { spd_cancel(connection_); }
  void say(const std::string& utf8) override {
    spd_cancel(connection_);
    spd_say(connection_, SPD_MESSAGE, utf8.c_str());
  }

 private:
  SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<speech::Sink> speech_dispatcher(const std::string& client, std::string& reason) {
  char* error = nullptr;
  SPDConnectionAddress* address = spd_get_default_address(&error);
  std::free(error);
  error = nullptr;
  // Started on demand, as a desktop session's screen reader does, when the
  // address is the session's default; a named socket must already listen.
  SPDConnection* connection =
      spd_open2(client.c_str(), "main", nullptr, SPD_MODE_SINGLE, address, 1, &error);
  if (address) SPDConnectionAddress__free(address);
  if (!connection) {
    reason = error ? error : "no connection";
    std::free(error);
    return nullptr;
  }
  spd_set_language(connection, "tr");
  return std::make_unique<SpeechDispatcher>(connection);
}

}  // namespace platform
