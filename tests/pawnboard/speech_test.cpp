// What a listener hears of the pawn board: the board, then whether a drag
// reached the target.
#include "platform/frame/speech.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pawnboard/board.h"
#include "platform/dos/console.h"
#include "tests/pawnboard/session.h"

namespace {

using pawnboard_test::Session;

constexpr int kLeft = 0;
constexpr int kStep = 100;

class Recorder : public speech::Sink {
 public:
  explicit Recorder(std::vector<std::string>& said) : said_(said) {}
  void say(const std::string& utf8) override { said_.push_back(utf8); }

 private:
  std::vector<std::string>& said_;
};

constexpr const char* kBoard =
    "Press Any Key To EXIT. Piyon sağdaki siyah karede. Hedef soldaki kırmızı kare. Piyonu sol "
    "düğmeyle hedefe sürükleyin ya da oklarla taşıyıp Enter ile bırakın";

struct DragCase {
  const char* name;
  bool drag;
  gfx::Point drop;
  std::vector<std::string> said;
};

const DragCase kDrags[] = {
    {"NoDrag", false, {}, {kBoard}},
    {"OntoTheTarget", true, {80, 90}, {kBoard, "Piyon kırmızı karede: hedefe ulaşıldı"}},
    {"Elsewhere", true, {250, 200}, {kBoard, "Piyon hedefe ulaşmadı, siyah karede duruyor"}},
};

class PawnboardSpeech : public ::testing::TestWithParam<DragCase> {};

TEST_P(PawnboardSpeech, SaysTheBoardAndTheDrop) {
  const DragCase& c = GetParam();
  Session s;
  std::vector<std::string> said;
  std::vector<std::unique_ptr<speech::Sink>> sinks;
  sinks.push_back(std::make_unique<Recorder>(said));
  platform::enable_speech(std::move(sinks));
  platform::TestBackend& b = s.backend;
  b.mouse_move(500, 80).wait(kStep);
  if (c.drag) {
    b.mouse_down(kLeft).wait(kStep);
    for (int i = 1; i <= 4; ++i)
      b.mouse_move(500 + (c.drop.x - 500) * i / 4, 80 + (c.drop.y - 80) * i / 4).wait(kStep);
    b.mouse_up(kLeft).wait(kStep);
  }
  b.wait(kStep).key('a');
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  EXPECT_EQ(said, c.said);
}

INSTANTIATE_TEST_SUITE_P(Drags, PawnboardSpeech, ::testing::ValuesIn(kDrags),
                         [](const auto& p) { return std::string(p.param.name); });

// The pawn by keys: each arrow carries it a step and says where it is,
// Enter drops it; any other key still ends the board, left waiting.
struct KeyWalk {
  const char* name;
  std::vector<int> keys;  // arrows by their scan codes, other keys as bytes
  bool on_target;
  std::vector<std::string> said;  // after the board's words
};

constexpr int kEnterKey = 13;
const std::string kMissed = "Piyon hedefe ulaşmadı, siyah karede duruyor";

const KeyWalk kKeyWalks[] = {
    {"LeftSevenStepsAndEnter",
     {dos::kUp, dos::kDown, dos::kUp, dos::kLeft, dos::kLeft, dos::kLeft, dos::kLeft, dos::kLeft,
      dos::kLeft, dos::kLeft, kEnterKey},
     true,
     {"Piyon hedefin 7 adım sağında", "Piyon hedefin 7 adım sağında, 1 adım aşağısında",
      "Piyon hedefin 7 adım sağında", "Piyon hedefin 6 adım sağında",
      "Piyon hedefin 5 adım sağında", "Piyon hedefin 4 adım sağında",
      "Piyon hedefin 3 adım sağında", "Piyon hedefin 2 adım sağında",
      "Piyon hedefin 1 adım sağında", "Piyon hedefin üzerinde: Enter ile bırakın",
      "Piyon kırmızı karede: hedefe ulaşıldı"}},
    {"DroppedShort", {dos::kLeft, kEnterKey}, false, {"Piyon hedefin 6 adım sağında", kMissed}},
    {"PastTheLeftEdgeStaysOnTheScreen",
     std::vector<int>(10, dos::kLeft),
     false,
     {"Piyon hedefin 6 adım sağında", "Piyon hedefin 5 adım sağında",
      "Piyon hedefin 4 adım sağında", "Piyon hedefin 3 adım sağında",
      "Piyon hedefin 2 adım sağında", "Piyon hedefin 1 adım sağında",
      "Piyon hedefin üzerinde: Enter ile bırakın", "Piyon hedefin 1 adım solunda",
      "Piyon hedefin 1 adım solunda", "Piyon hedefin 1 adım solunda"}},
    {"EnterWithoutAPawnEndsIt", {kEnterKey}, false, {}},
};

class PawnboardKeys : public ::testing::TestWithParam<KeyWalk> {};

TEST_P(PawnboardKeys, ArrowsCarryThePawnAndEnterDropsIt) {
  const KeyWalk& c = GetParam();
  Session s;
  std::vector<std::string> said;
  std::vector<std::unique_ptr<speech::Sink>> sinks;
  sinks.push_back(std::make_unique<Recorder>(said));
  platform::enable_speech(std::move(sinks));
  platform::TestBackend& b = s.backend;
  for (int k : c.keys) {
    b.wait(kStep);
    if (k == kEnterKey) {
      b.key(std::uint8_t(k));
    } else {
      b.ext(std::uint8_t(k));
    }
  }
  b.wait(kStep).key('a');
  ASSERT_EQ(pawnboard::pawnboard_main(), 0);
  std::vector<std::string> expected{kBoard};
  expected.insert(expected.end(), c.said.begin(), c.said.end());
  EXPECT_EQ(said, expected);
  // The pawn's head on the target square, white on red, once it was dropped there.
  EXPECT_EQ(Session::pixel(85, 85) == 15, c.on_target);
  EXPECT_EQ(Session::pixel(70, 80), 4);  // the target square's red
  // The key that ended it is the first that was no board key, still waiting.
  EXPECT_EQ(dos::getch(), c.keys.back() == kEnterKey && c.said.empty() ? kEnterKey : 'a');
}

INSTANTIATE_TEST_SUITE_P(Keys, PawnboardKeys, ::testing::ValuesIn(kKeyWalks),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
