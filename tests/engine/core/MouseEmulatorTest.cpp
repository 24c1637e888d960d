// The emulated pointer on the manual clock: its steps and their bounds in a 1024 by 600 game,
// the step setting and its unusable values, "setCursorPosition", the debug lines of a key and
// Enter on the active target.
#include "engine/core/MouseEmulator.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "tests/support/CleanEngineTest.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace engine::core {
namespace {

namespace K = runtime::events::Keyboard;

class MouseEmulatorTest : public engine::test::CleanEngineTest {
protected:
    // The emulator is made last, on the freshly reset loop and with the game size already set, so
    // that keys sent through this loop's stage reach it.
    void SetUp() override {
        CleanEngineTest::SetUp();
        runtime::clock::Loop::reset();
        MouseEmulator::reset();
        GameState::set("nativeGameWidth", 1024);
        GameState::set("nativeGameHeight", 600);
        pointer = std::make_shared<MouseEmulator>();
    }
    void TearDown() override {
        // The emulator goes first, while the loop it was made on still exists.
        pointer.reset();
        runtime::clock::Loop::reset();
        CleanEngineTest::TearDown();
    }
    void press(uint32_t key) { runtime::clock::Loop::instance().stage().keyDown(key, 0); }
    // Places the pointer through the game's own action. The cast to int drops fractions, so the
    // tests can use whole coordinates only.
    void at(double x, double y) {
        ActionManager::doAction("setCursorPosition," + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    // The position is kept in three places, the two numbers, the point and the drawn image, and
    // every move has to change them together.
    void expectAt(double x, double y) {
        EXPECT_EQ(pointer->xPos, x);
        EXPECT_EQ(pointer->yPos, y);
        EXPECT_EQ(pointer->mousePoint.x, x);
        EXPECT_EQ(pointer->mousePoint.y, y);
        EXPECT_EQ(pointer->cursorImage->x(), x);
        EXPECT_EQ(pointer->cursorImage->y(), y);
    }

    std::shared_ptr<MouseEmulator> pointer;
};

// A target that records the clicks it is offered.
class RecordingTarget : public EmulatedMouseClickInterface {
public:
    bool registerClick(double x, double y) override {
        // The click is recorded before the answer is given, so refused clicks are counted too.
        clicks.push_back({x, y});
        return answer;
    }
    std::vector<std::pair<double, double>> clicks;
    bool answer = true;
};

TEST_F(MouseEmulatorTest, ArrowStepsStayInsideTheDesignAreaEndsIncluded) {
    // The step is 25 here. A step that would end outside is dropped whole and not shortened to the
    // edge: from 1000 the pointer stays at 1000, though 1024 would be inside. From 999 it lands
    // exactly on 1024 and is kept.
    struct Case {
        double x, y;
        uint32_t key;
        double toX, toY;
    } cases[] = {
        {0, 0, K::LEFT, 0, 0}, // -25 is taken back
        {0, 0, K::UP, 0, 0},
        {1000, 300, K::RIGHT, 1000, 300}, // 1025 is past 1024
        {1024, 300, K::RIGHT, 1024, 300},
        {999, 300, K::RIGHT, 1024, 300}, // exactly 1024 is allowed
        {500, 575, K::DOWN, 500, 600},
        {500, 600, K::DOWN, 500, 600},
        {500, 300, K::LEFT, 475, 300},
        {500, 300, K::UP, 500, 275},
    };
    for (const auto& c : cases) {
        at(c.x, c.y);
        press(c.key);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " key " + std::to_string(c.key));
        expectAt(c.toX, c.toY);
    }
}

TEST_F(MouseEmulatorTest, APointerOutsideComesInOneStepAtEveryKeyWhateverTheKey) {
    // The action tests no bounds, which is how the pointer gets outside in the first place. Each
    // key then adds 25 to x: -60, -35, -10, 15. Space and A are no arrows and still bring it in.
    at(-60, 0);
    expectAt(-60, 0);
    const uint32_t keys[] = {K::SPACE, uint32_t('A'), K::UP};
    const double xs[] = {-35, -10, 15};
    for (int i = 0; i < 3; ++i) {
        press(keys[i]);
        EXPECT_EQ(pointer->xPos, xs[i]) << i;
    }
    // The up arrow at y 0 was taken back.
    EXPECT_EQ(pointer->yPos, 0);
}

TEST_F(MouseEmulatorTest, AKeyWritesItsCodeItsMoveAndThePointerPosition) {
    at(100, 100);
    // The next check compares the complete log, so the lines written while the pointer was placed
    // must go first.
    runtime::core::Log::clear();
    press(K::RIGHT);
    // The key code comes first, then the move, then the position after it: 100 + 25 = 125.
    EXPECT_EQ(runtime::core::Log::lines(),
              (std::vector<std::string>{"39", "move right", "cursor x:125", "cursor y:100"}));
    const struct {
        uint32_t key;
        const char* line;
    } moves[] = {{K::LEFT, "move left"}, {K::UP, "move up"}, {K::DOWN, "move down"}};
    for (const auto& m : moves) {
        runtime::core::Log::clear();
        press(m.key);
        EXPECT_TRUE(runtime::core::Log::contains(m.line)) << m.line;
    }
}

TEST_F(MouseEmulatorTest, TheStepSettingAndItsUnusableValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Texts and numbers are both accepted, and 0 is a usable step that leaves the pointer where it
    // is. Negative, infinite and non-numeric values fall back to 25.
    struct Case {
        GameValue amount;
        double step;
    } cases[] = {{GameValue("10"), 10}, {GameValue(10.0), 10}, {GameValue(0.0), 0},   {GameValue("abc"), 25},
                 {GameValue(inf), 25},  {GameValue(-inf), 25}, {GameValue(-5.0), 25}, {GameValue(std::nan("")), 25}};
    for (const auto& c : cases) {
        // Set while the emulator already exists, so the step has to be read at the key press and
        // not once at construction.
        GameState::set("mouseEmulatedMoveAmount", c.amount);
        at(500, 300);
        press(K::RIGHT);
        EXPECT_EQ(pointer->xPos, 500 + c.step) << c.amount.toText();
    }
    // Every arrow takes the same step, as "setVar" writes it (a text).
    GameState::set("mouseEmulatedMoveAmount", "10");
    // Down gives 300 + 10 = 310 and left gives 500 - 10 = 490.
    at(500, 300);
    press(K::DOWN);
    press(K::LEFT);
    expectAt(490, 310);
}

TEST_F(MouseEmulatorTest, SetCursorPositionTestsNoBoundsAndKeepsACoordinateThatIsNoNumber) {
    ActionManager::doAction("setCursorPosition,2000,-40");
    expectAt(2000, -40);
    // Each coordinate is judged by itself: x keeps its 2000 while y still moves to 7.
    ActionManager::doAction("setCursorPosition,abc,7");
    expectAt(2000, 7);
    EXPECT_TRUE(runtime::core::Log::contains(
        "MouseEmulator.setCursorPosition: \"abc\" is no number; the pointer keeps x 2000"));
    // The action ends with its emulator.
    pointer.reset();
    EXPECT_EQ(MouseEmulator::REFERENCE, nullptr);
    // Nothing is left to move, so the check is simply that the call returns.
    ActionManager::doAction("setCursorPosition,1,1");
}

TEST_F(MouseEmulatorTest, EnterOffersTheClickAtThePointerToTheActiveTargetOnly) {
    auto target = std::make_shared<RecordingTarget>();
    at(300, 200);
    press(K::ENTER);
    EXPECT_TRUE(target->clicks.empty()) << "no active target yet";
    // The emulator holds the target weakly, as the lock() below shows, so the test must keep its
    // own pointer to it.
    pointer->activeButton = target;
    press(K::SPACE);
    EXPECT_TRUE(target->clicks.empty()) << "only Enter clicks";
    press(K::ENTER);
    ASSERT_EQ(target->clicks.size(), 1u);
    EXPECT_EQ(target->clicks[0], (std::pair<double, double>{300, 200}));
    // A refused click leaves the target active.
    target->answer = false;
    // The second entry shows that a refused click was offered all the same.
    press(K::ENTER);
    EXPECT_EQ(target->clicks.size(), 2u);
    EXPECT_EQ(pointer->activeButton.lock(), target);
}

TEST_F(MouseEmulatorTest, ThePointerTakesNoPointerInput) {
    EXPECT_FALSE(pointer->mouseEnabled());
    EXPECT_FALSE(pointer->mouseChildren());
    EXPECT_FALSE(pointer->cursorImage->graphics().empty()) << "the pointer is drawn";
}

} // namespace
} // namespace engine::core
