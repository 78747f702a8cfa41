// What a listener hears of the pawn board: the board, then whether a drag
// reached the target.
#include "platform/frame/speech.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pawnboard/board.h"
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
    "düğmeyle hedefe sürükleyin";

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

}  // namespace
