#include "platform/backends/speechd_sink.h"

#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long the service may take to answer: to open the connection, to take
// an announcement, to close. A service that takes longer (stopped, or a
// socket that accepts and never answers) is dropped.
constexpr auto kAnswerTime = std::chrono::seconds(2);

// The narrator's own language; a run in another names its own.
constexpr const char* kOwnLanguage = "tr";

// What the program and the thread that talks to speech-dispatcher share.
// The thread alone calls the client library, whose calls wait for the
// service's answer; the program only hands it the newest announcement.
struct Line {
  std::mutex mutex;
  std::condition_variable to_thread, to_program;
  std::optional<speech::Sink::Runs> next;  // the newest announcement not yet taken
  bool stopping = false;                   // the speech is to stop (the stop key)
  bool opened = false, closing = false, closed = false;
  std::string reason;                           // why the connection could not be opened
  std::optional<Clock::time_point> busy_since;  // a call waiting for its answer
};

SPDConnection* open_connection(const std::string& client, std::string& reason) {
  char* error = nullptr;
  SPDConnectionAddress* address = spd_get_default_address(&error);
  std::free(error);
  error = nullptr;
  // Started on demand, as a desktop session's screen reader does, when the
  // address is the session's default; a named socket must already listen.
  SPDConnection* connection =
      spd_open2(client.c_str(), "main", nullptr, SPD_MODE_SINGLE, address, 1, &error);
  if (address) SPDConnectionAddress__free(address);
  if (!connection) reason = error ? error : "no connection";
  std::free(error);
  if (connection) spd_set_language(connection, kOwnLanguage);
  return connection;
}

// Each announcement answers the key just pressed: what is still being said
// of the one before is stale, and is cut off as a screen reader cuts its
// speech at a key. Each run goes out in its own language (a message takes
// the language set when it is handed over), then the connection is back in
// the program's own.
void speak(SPDConnection* connection, const speech::Sink::Runs& runs) {
  spd_cancel(connection);
  std::string current = kOwnLanguage;
  for (const auto& [language, text] : runs) {
    const std::string wanted = language.empty() ? kOwnLanguage : language;
    if (wanted != current && spd_set_language(connection, wanted.c_str()) == 0) current = wanted;
    spd_say(connection, SPD_MESSAGE, text.c_str());
  }
  if (current != kOwnLanguage) spd_set_language(connection, kOwnLanguage);
}

// The thread's life: open, say what it is handed, close when asked.
void talk(std::shared_ptr<Line> line, std::string client) {
  std::string reason;
  SPDConnection* connection = open_connection(client, reason);
  std::unique_lock lock(line->mutex);
  line->opened = connection != nullptr;
  line->reason = reason;
  line->busy_since.reset();
  line->to_program.notify_all();
  while (connection) {
    line->to_thread.wait(lock, [&] { return line->next || line->stopping || line->closing; });
    if (line->closing) break;
    if (std::exchange(line->stopping, false)) {
      line->busy_since = Clock::now();
      lock.unlock();
      spd_cancel(connection);
      lock.lock();
      line->busy_since.reset();
      continue;
    }
    const speech::Sink::Runs runs = std::move(*line->next);
    line->next.reset();
    line->busy_since = Clock::now();
    lock.unlock();
    speak(connection, runs);
    lock.lock();
    line->busy_since.reset();
  }
  lock.unlock();
  if (connection) spd_close(connection);
  lock.lock();
  line->closed = true;
  line->to_program.notify_all();
}

class SpeechDispatcher : public speech::Sink {
 public:
  SpeechDispatcher(std::shared_ptr<Line> line, std::thread thread, std::string client)
      : line_(std::move(line)), thread_(std::move(thread)), client_(std::move(client)) {}
  ~SpeechDispatcher() override {
    std::unique_lock lock(line_->mutex);
    line_->closing = true;
    line_->to_thread.notify_all();
    const bool closed =
        line_->to_program.wait_for(lock, kAnswerTime, [&] { return line_->closed; });
    lock.unlock();
    // A thread still waiting for a service that does not answer is left to
    // it: the program's end ends it.
    if (closed) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  // Never waits for the service: the announcement replaces any not yet
  // taken, and a service that has not answered a call for kAnswerTime is
  // dropped with one line.
  void say(const std::string& utf8) override { say_runs({{"", utf8}}); }
  void say_runs(const Runs& runs) override {
    std::lock_guard lock(line_->mutex);
    if (dropped_) return;
    if (line_->busy_since && Clock::now() - *line_->busy_since > kAnswerTime) {
      dropped_ = true;
      std::fprintf(stderr, "%s: speech-dispatcher stopped answering: speech is off\n",
                   client_.c_str());
      return;
    }
    line_->next = runs;
    line_->to_thread.notify_all();
  }
  // What is being said, and what waits to be, stops at once.
  void stop() override {
    std::lock_guard lock(line_->mutex);
    if (dropped_) return;
    line_->next.reset();
    line_->stopping = true;
    line_->to_thread.notify_all();
  }

 private:
  std::shared_ptr<Line> line_;
  std::thread thread_;
  std::string client_;
  bool dropped_ = false;
};

}  // namespace

std::unique_ptr<speech::Sink> speech_dispatcher(const std::string& client, std::string& reason) {
  auto line = std::make_shared<Line>();
  line->busy_since = Clock::now();
  std::thread thread(talk, line, client);
  std::unique_lock lock(line->mutex);
  const bool answered =
      line->to_program.wait_for(lock, kAnswerTime, [&] { return !line->busy_since.has_value(); });
  if (!answered || !line->opened) {
    reason = answered ? line->reason : "no answer within 2 s";
    line->closing = true;
    line->to_thread.notify_all();
    lock.unlock();
    thread.detach();  // it closes what it opens, whenever the service answers
    return nullptr;
  }
  lock.unlock();
  return std::make_unique<SpeechDispatcher>(line, std::move(thread), client);
}

}  // namespace platform
