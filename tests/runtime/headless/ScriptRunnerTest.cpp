// Running headless script lines against the stage: a move between press and release is a drag
// (the pointer's button stays down), and a move on its own is plain pointer motion.
#include "runtime/headless/ScriptRunner.h"
#include "runtime/events/MouseEvent.h"
#include "tests/support/RuntimeFixture.h"

#include <sstream>
#include <tuple>

namespace runtime::headless {
namespace {

class ScriptRunnerTest : public runtime::testing::RuntimeFixture {};

TEST_F(ScriptRunnerTest, MoveKeepsTheButtonStateBetweenPressAndRelease) {
    std::vector<std::tuple<double, double, bool>> moves;
    stage().addEventListener(events::MouseEvent::MOUSE_MOVE, [&](events::Event& e) {
        const auto& m = static_cast<events::MouseEvent&>(e);
        moves.emplace_back(m.stageX, m.stageY, m.buttonDown);
    });
    std::istringstream script("move 5 5\npress 10 10\nmove 20 30\nmove 25 35\nrelease 25 35\nmove 40 40\n");
    const auto ran = ScriptRunner({}).run(script);
    ASSERT_TRUE(ran) << ran.error();
    const std::vector<std::tuple<double, double, bool>> expected = {{5, 5, false},  {10, 10, false}, {20, 30, true},
                                                                    {25, 35, true}, {25, 35, true},  {40, 40, false}};
    EXPECT_EQ(moves, expected);
}

} // namespace
} // namespace runtime::headless
