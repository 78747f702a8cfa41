// The listener's keys (Ctrl+F11, Shift+F11) through the console: taken by
// the runtime while speech is on, the program's own keys while it is off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/graphics.h"
#include "platform/frame/speech.h"
#include "tests/support/runtime_fixture.h"

namespace {

class Recorder : public speech::Sink {
 public:
  explicit Recorder(std::vector<std::string>& said) : said_(said) {}
  void say(const std::string& utf8) override { said_.push_back(utf8); }
  void stop() override { said_.push_back("<stop>"); }

 private:
  std::vector<std::string>& said_;
};

class SpeechKeysTest : public testsupport::RuntimeTest {
 protected:
  void speak() {
    std::vector<std::unique_ptr<speech::Sink>> sinks;
    sinks.push_back(std::make_unique<Recorder>(said));
    platform::enable_speech(std::move(sinks));
  }
  // The bytes getch gives until the script runs out.
  static std::vector<int> read_all() {
    std::vector<int> bytes;
    try {
      for (;;) bytes.push_back(dos::getch());
    } catch (const platform::ScriptEnded&) {
    }
    return bytes;
  }
  std::vector<std::string> said;
};

TEST_F(SpeechKeysTest, AreTheProgramsKeysWhileSpeechIsOff) {
  backend.key('a').ext(speech::kReadScreenScan).ext(speech::kSpellFieldScan).ext(59);
  EXPECT_EQ(read_all(), (std::vector<int>{'a', 0, 137, 0, 135, 0, 59}));
}

TEST_F(SpeechKeysTest, AreTakenWhileSpeechIsOn) {
  open_graphics();
  speak();
  bgi::outtextxy(10, 10, "Merhaba");
  // Another extended key and the plain byte 137 (a letter of the code page,
  // not a key's scan code) reach the program; the listener's keys, in a
  // burst of keys or alone, do not.
  backend.key('a').ext(speech::kReadScreenScan).ext(136).wait(10).ext(speech::kSpellFieldScan);
  backend.wait(10).key(137);
  EXPECT_EQ(read_all(), (std::vector<int>{'a', 0, 136, 137}));
  // The screen, read again on Ctrl+F11; the keys the program took and
  // answered with nothing, as refused; the field spelled on Shift+F11.
  EXPECT_EQ(said, (std::vector<std::string>{"Merhaba", "Merhaba", "geçersiz tuş", "alan yok",
                                            "geçersiz tuş"}));
}

// Ctrl alone stops the speech and is no key of the program's; with speech
// off it is nothing at all.
TEST_F(SpeechKeysTest, CtrlAloneStopsTheSpeech) {
  backend.key('a').ctrl_alone().wait(10).key('b');
  EXPECT_EQ(read_all(), (std::vector<int>{'a', 'b'}));
  open_graphics();
  speak();
  bgi::outtextxy(10, 10, "Merhaba");
  backend.wait(10).ctrl_alone().wait(10).key('c');
  EXPECT_EQ(read_all(), (std::vector<int>{'c'}));
  // Ctrl is no refused key; "c", which the program answers with nothing, is.
  EXPECT_EQ(said, (std::vector<std::string>{"Merhaba", "<stop>", "geçersiz tuş"}));
}

}  // namespace
