// The sample game played in touch mode by the real DESKTOP host without a window: --config gives
// the generated configuration with the control mode "touch". A touch find is a drag and a tap:
// a press away from the crosshairs, moves with the button held and a release put them on the
// difference (they click nothing), then a tap on the left picture's crosshair clicks the right
// picture at that spot. Played with the finger alone, and with the emulated pointer on, where
// the crosshairs of a drag go to the emulated pointer that the arrow keys steer. Scene 0 is
// completed by touch finds alone; a screenshot shows the crosshairs on the first difference.
#include "tests/endtoend/support/TouchPlay.h"
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/endtoend/support/Shots.h"
#include "tests/support/EmulationConfig.h"
#include "tests/support/PointerPath.h"

#include <gtest/gtest.h>

namespace endtoend {
namespace {

struct TouchCase {
    const char* name;
    bool emulatedPointer;
    const char* shot; // the reference picture of the crosshairs on the first difference
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class TouchPlayTest : public ::testing::TestWithParam<TouchCase> {
protected:
    GameContent game;
    HeadlessHost host;
};

TEST_P(TouchPlayTest, SceneZeroIsCompletedByDragsAndTaps) {
    const TouchCase& c = GetParam();
    TouchPlay touch(game);
    runtime::testing::PointerPath pointer;
    Shots shots(host);
    // The menus are tapped as a touch player taps them.
    std::string script = HeadlessHost::toMainMenu() + GameContent::startEasyGame() + "state start.json\n";
    const auto targets = game.centres(0, "normal");
    std::vector<GameContent::Point> tapped;
    for (size_t i = 0; i < targets.size(); ++i) {
        script += c.emulatedPointer ? touch.steerTo(targets[i], pointer) : touch.dragTo(targets[i]);
        script += "wait 100\nstate drag-" + std::to_string(i) + ".json\n";
        if (i == 0) script += shots.take(c.shot);
        tapped.push_back(touch.crosshair());
        script += touch.tap() + "wait 100\nstate tap-" + std::to_string(i) + ".json\n";
    }
    script += "wait " + std::to_string(game.sceneChangeMs(1) + 1000) + "\nstate next.json\nquit\n";
    ASSERT_EQ(script.find("key ENTER"), std::string::npos) << "no click but the taps";
    HeadlessHost::Options options;
    options.arguments = {"--config",
                         runtime::testing::EmulationConfig::write(host.dir(), "touch", c.emulatedPointer).string()};
    ASSERT_EQ(host.run("touch", script, options), 0) << host.errors();

    const auto start = host.state("start.json");
    ASSERT_EQ(start["gameRunning"], true);
    EXPECT_EQ(start["controlMode"], "touch");
    EXPECT_EQ(start["currentScene"], 0);
    const double needed = start["differencesNeededToAdvance"].get<double>();
    ASSERT_GT(needed, 1);
    // Every drag clicks nothing, every tap clicks once: a find or a miss, shown on the right
    // picture at the tapped spot. The taps after the scene's last find are not looked at.
    auto before = start;
    double finds = 0;
    for (size_t i = 0; i < targets.size() && finds < needed; ++i) {
        const auto drag = host.state("drag-" + std::to_string(i) + ".json"),
                   tap = host.state("tap-" + std::to_string(i) + ".json");
        EXPECT_EQ(drag["differencesNeededToAdvance"], before["differencesNeededToAdvance"]) << "drag " << i;
        EXPECT_EQ(drag["missedClicks"], before["missedClicks"]) << "drag " << i;
        const double found = drag["differencesNeededToAdvance"].get<double>() -
                             tap["differencesNeededToAdvance"].get<double>(),
                     missed = tap["missedClicks"].get<double>() - drag["missedClicks"].get<double>();
        EXPECT_EQ(found + missed, 1) << "tap " << i;
        if (found == 1) {
            EXPECT_GT(tap["score"].get<double>(), drag["score"].get<double>()) << "tap " << i;
        }
        EXPECT_DOUBLE_EQ(tap["popupTextX"].get<double>(), game.onRightPicture(tapped[i]).first) << "tap " << i;
        EXPECT_DOUBLE_EQ(tap["popupTextY"].get<double>(), tapped[i].second) << "tap " << i;
        finds += found;
        before = tap;
    }
    EXPECT_EQ(finds, needed) << "every difference of scene 0 was found by a tap";
    EXPECT_EQ(before["differencesNeededToAdvance"], 0);
    EXPECT_GT(before["score"].get<double>(), 0);
    EXPECT_EQ(host.state("next.json")["currentScene"], 1) << "the touch finds completed scene 0";
    shots.expectReferences();
}

INSTANTIATE_TEST_SUITE_P(Pointers, TouchPlayTest,
                         ::testing::Values(TouchCase{"Finger", false, "touch-crosshairs"},
                                           TouchCase{"EmulatedPointer", true, "touch-crosshairs-emulated"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace endtoend
