// What a listener hears: the announcements of walks through the screens,
// against the texts the screens draw.
#include "platform/frame/speech.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gradebook/kit/spoken.h"
#include "gradebook/shell/menubar.h"
#include "platform/dos/console.h"
#include "tests/gradebook/class_files.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

struct Heard {
  std::vector<std::string> said;
  std::vector<std::vector<std::string>> screens;
};

class Recorder : public speech::Sink {
 public:
  explicit Recorder(Heard& heard) : heard_(heard) {}
  void say(const std::string& utf8) override { heard_.said.push_back(utf8); }
  void screen(const std::vector<std::string>& lines) override { heard_.screens.push_back(lines); }

 private:
  Heard& heard_;
};

class SpeechTest : public GradebookTest {
 protected:
  void SetUp() override {
    GradebookTest::SetUp();
    std::vector<std::unique_ptr<speech::Sink>> sinks;
    sinks.push_back(std::make_unique<Recorder>(heard_));
    platform::enable_speech(std::move(sinks));
    speech::set_words(gb::spoken_words());
  }

 public:
  // Keys as a person presses them: each one after the program has shown
  // what the one before did and waits again.
  SpeechTest& key(std::uint8_t byte) {
    backend_.wait(kPause).key(byte);
    return *this;
  }
  SpeechTest& ext(std::uint8_t scan) {
    backend_.wait(kPause).ext(scan);
    return *this;
  }
  SpeechTest& keys(std::string_view bytes) {
    for (char b : bytes) key(static_cast<std::uint8_t>(b));
    return *this;
  }
  static constexpr int kPause = 10000;
  Heard heard_;
};

TEST_F(SpeechTest, Explore) {
  put_class(drive_, "sinif.dat", {{73, 0, 0}, {73, 0, 0}, {50, 0, 0}});
  make_active("sinif.dat");
  ext(dos::kF1).ext(dos::kDown).ext(dos::kUp).key(13).keys("ab");
  ext(72).keys("\x08").key(27);
  ext(dos::kF2).ext(dos::kRight).key(27);
  ext(dos::kF3).key(13).ext(dos::kRight).key(27);
  ext(dos::kF4).key(13).key(' ').key(' ');
  ext(dos::kF5).key(' ');
  run_screens_from(gb::menuciz);
  for (auto& s : heard_.said) std::printf("SAID: %s\n", s.c_str());
}

}  // namespace
}  // namespace gbtest
