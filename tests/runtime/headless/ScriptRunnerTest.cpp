// Running headless script lines against the stage: a move between press and release is a drag
// (the pointer's button stays down), and a move on its own is plain pointer motion.
#include "runtime/headless/ScriptRunner.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "tests/support/RuntimeFixture.h"

#include <sstream>
#include <tuple>

namespace runtime::headless {
namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class ScriptRunnerTest : public runtime::testing::RuntimeFixture {};

TEST_F(ScriptRunnerTest, MoveKeepsTheButtonStateBetweenPressAndRelease) {
    // Stage x, stage y and whether the button was down, in the order the moves arrived.
    std::vector<std::tuple<double, double, bool>> moves;
    stage().addEventListener(events::MouseEvent::MOUSE_MOVE, [&](events::Event& e) {
        const auto& m = static_cast<events::MouseEvent&>(e);
        moves.emplace_back(m.stageX, m.stageY, m.buttonDown);
    });
    // Press and release each bring the pointer to their point first, so six lines give six moves.
    // The one of "press 10 10" still has the button up, and the one of "release 25 35" still has
    // it down, even though the pointer was already there.
    std::istringstream script("move 5 5\npress 10 10\nmove 20 30\nmove 25 35\nrelease 25 35\nmove 40 40\n");
    const auto ran = ScriptRunner({}).run(script);
    ASSERT_TRUE(ran) << ran.error();
    const std::vector<std::tuple<double, double, bool>> expected = {{5, 5, false},  {10, 10, false}, {20, 30, true},
                                                                    {25, 35, true}, {25, 35, true},  {40, 40, false}};
    EXPECT_EQ(moves, expected);
}

TEST_F(ScriptRunnerTest, KeyHoldsItsModifiersDuringDownAndUp) {
    // type, key code, character code, Control, Shift
    using Seen = std::tuple<std::string, uint32_t, uint32_t, bool, bool>;
    std::vector<Seen> keys;
    // Both listeners append to the same list, so the order of down and up is checked too.
    for (const char* type : {events::KeyboardEvent::KEY_DOWN, events::KeyboardEvent::KEY_UP})
        stage().addEventListener(type, [&](events::Event& e) {
            const auto& k = static_cast<events::KeyboardEvent&>(e);
            keys.emplace_back(k.type(), k.keyCode, k.charCode, k.ctrlKey, k.shiftKey);
        });
    std::istringstream script("key c\nkey CTRL+C\nkey SHIFT+X\nkey CTRL+SHIFT+X\n");
    const auto ran = ScriptRunner({}).run(script);
    ASSERT_TRUE(ran) << ran.error();
    // The key code is the capital letter in every row, while the character code follows Shift: 'c'
    // for both "key c" and "key CTRL+C", 'X' once SHIFT is held. The flags are the same on the up
    // event as on the down event, so the modifiers are let go only after the key.
    const std::vector<Seen> expected = {{"keyDown", 'C', 'c', false, false}, {"keyUp", 'C', 'c', false, false},
                                        {"keyDown", 'C', 'c', true, false},  {"keyUp", 'C', 'c', true, false},
                                        {"keyDown", 'X', 'X', false, true},  {"keyUp", 'X', 'X', false, true},
                                        {"keyDown", 'X', 'X', true, true},   {"keyUp", 'X', 'X', true, true}};
    EXPECT_EQ(keys, expected);
}

} // namespace
} // namespace runtime::headless
