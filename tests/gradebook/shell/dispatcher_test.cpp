// Hand-overs between screens do not pile up calls: the stack stays where it
// was after any number of them.
#include "gradebook/shell/dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gradebook/kit/flow.h"
#include "gradebook/shell/menubar.h"
#include "platform/dos/console.h"
#include "tests/gradebook/harness.h"

namespace gbtest {
namespace {

// Each F1 Esc pair is two hand-overs: the main loop to the File menu, and
// the File menu back to the main loop.
constexpr int kPairs = 60000;

[[gnu::noinline]] std::uintptr_t stack_here() {
  volatile char marker = 0;
  return reinterpret_cast<std::uintptr_t>(&marker);
}

TEST_F(GradebookTest, AHundredThousandHandOversKeepTheStackFlat) {
  for (int i = 0; i < kPairs; ++i) backend_.wait(1).ext(dos::kF1).wait(1).key(27);
  std::vector<std::uintptr_t> depth;  // the stack where each key is waited for
  depth.reserve(2 * kPairs + 8);
  backend_.on_pump = [&] { depth.push_back(stack_here()); };
  run_screens_from(gb::menuciz);
  // Every key arrives after a wait, so each is waited for, inside the main
  // loop or the File menu.
  ASSERT_GE(depth.size(), 2u * kPairs);
  const auto [low, high] = std::minmax_element(depth.begin(), depth.end());
  EXPECT_LT(*high - *low, 512u) << "the stack grew by " << *high - *low << " bytes";
  const std::vector<std::uintptr_t> first(depth.begin(), depth.begin() + 4);
  const std::vector<std::uintptr_t> last(depth.end() - 5, depth.end() - 1);
  EXPECT_EQ(first, last) << "the same places at the first and the last hand-overs";
  EXPECT_EQ(px(76, 70), 8) << "the last Esc cleared the File menu away";
}

}  // namespace
}  // namespace gbtest
