// Buttons: the hover look and sounds, clicks by the pointer (a press that began elsewhere
// counts, the topmost button takes it), action pieces and action2 even after the button's
// screen went, the emulated pointer's clicks and hover, and the state buttons.
#include "tests/engine/menu/MenuFixture.h"

#include "engine/GameState.h"
#include "engine/core/MouseEmulator.h"
#include "engine/menu/CustomButton.h"
#include "engine/menu/CustomButtonWithStates.h"
#include "engine/menu/CustomStateButton.h"
#include "runtime/events/Keyboard.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/filters/DropShadowFilter.h"

namespace engine::menu::test {

using core::ActionCallback;
using core::ActionManager;
using runtime::filters::DropShadowFilter;
namespace ev = runtime::events;

class ButtonTest : public MenuFixture {
protected:
    // Beside the tested menu there is an empty one, "other", to which some tests switch in the
    // middle of a click. Calling this again builds a new manager from the new text.
    std::shared_ptr<MenuScreenManager> show(const std::string& items, const std::string& config = "") {
        load("<menu id=\"m\">" + items + "</menu><menu id=\"other\"/>", config);
        auto m = manager();
        m->renderMenu("m");
        return m;
    }
    // No move is sent before the press. The hover sound recorded ahead of the click sound shows
    // that the pointer event itself brings the button into its hover state.
    void click(double x, double y) {
        stage().mouseDown(x, y);
        stage().mouseUp(x, y);
    }
};

// The button covers x 100 to 300 and y 100 to 140, so (150, 120) hits it and (10, 10) does not.
// "one;two" runs as two pieces, and the rollover opacity is worked out as 0.5 + 0.25 = 0.75.
const char* TEXT_BUTTON = R"(<item type="button" medium="text" text="Play" x="100" y="100" width="200" height="40"
    color="0x112233" rollover="0xffc436" alpha="0.9" action="one;two" action2="three">
    <rollover alpha="0.5+0.25"/>
    <filter type="dropShadow" distance="0"><rollover distance="5"/></filter>
  </item>)";

TEST_F(ButtonTest, HoverChangesSoundColourOpacityAndShadowAndLeavingRestoresThem) {
    auto m = show(TEXT_BUTTON);
    auto b = widget<CustomButton>(*m);
    EXPECT_EQ(b->alpha(), 0.9);
    EXPECT_TRUE(stage().hitTarget(150, 120) == b);
    stage().mouseMove(150, 120);
    EXPECT_TRUE(b->mouseIsOver());
    EXPECT_EQ(actions, (std::vector<std::string>{"mouseOverSound"}));
    EXPECT_EQ(b->textField()->textFormat().color, 0xffc436u);
    EXPECT_EQ(b->alpha(), 0.75);
    // The cast to a reference throws if the first filter is no drop shadow, so a wrong filter
    // fails the test here instead of being misread.
    EXPECT_EQ(dynamic_cast<const DropShadowFilter&>(*b->filters()[0]).distance, 5);
    EXPECT_TRUE(stage().wantsHandCursor());
    stage().mouseMove(10, 10);
    EXPECT_FALSE(b->mouseIsOver());
    EXPECT_EQ(b->textField()->textFormat().color, 0x112233u);
    EXPECT_EQ(b->alpha(), 0.9);
    EXPECT_EQ(dynamic_cast<const DropShadowFilter&>(*b->filters()[0]).distance, 0);
    EXPECT_FALSE(stage().wantsHandCursor());
}

TEST_F(ButtonTest, TheRolloverTextColourAlsoHoldsForTextsDrawnLater) {
    GameState::set("label", "Play");
    auto m = show(R"(<item type="button" medium="text" text="{label}" width="200" height="40" rollover="0x00ff00"/>)");
    auto b = widget<CustomButton>(*m);
    stage().mouseMove(20, 20);
    // The text is drawn again while the pointer still rests on the button. The new drawing must
    // start from the rollover colour, not from the normal one.
    GameState::set("label", "Go");
    loop().nextFrame();
    EXPECT_EQ(b->textField()->text(), "Go");
    EXPECT_EQ(b->textField()->textFormat().color, 0x00ff00u);
}

TEST_F(ButtonTest, AReleaseOverTheButtonRunsItsPiecesThenAction2EvenWhenPressedElsewhere) {
    auto m = show(TEXT_BUTTON);
    stage().mouseDown(10, 10);
    // The release alone moves the pointer onto the button, so the hover sound comes first, then
    // the click sound, the two pieces and at last action2.
    stage().mouseUp(150, 120);
    EXPECT_EQ(actions, (std::vector<std::string>{"mouseOverSound", "buttonClickSound", "one", "two", "three"}));
    actions.clear();
    // A press on the button released elsewhere runs nothing.
    stage().mouseDown(150, 120);
    // The pointer was still over the button after the first click, so the press adds no second
    // hover sound and the list stays empty.
    stage().mouseUp(10, 10);
    EXPECT_TRUE(actions.empty());
}

TEST_F(ButtonTest, TheRestOfAClickRunsAfterAnActionReplacedTheButtonsScreen) {
    auto m = show(TEXT_BUTTON);
    auto b = widget<CustomButton>(*m);
    // The screen is replaced during the first piece, while "two" and "three" are still to come.
    // The pointer held in b keeps the button readable afterwards.
    reactions["one"] = [&] { m->renderMenu("other"); };
    click(150, 120);
    EXPECT_EQ(actions, (std::vector<std::string>{"mouseOverSound", "buttonClickSound", "one", "two", "three"}));
    EXPECT_TRUE(b->disposed());
    // The disposed button takes no further pointer input: the pointer's events reach it and
    // change nothing, neither its hover state and look nor what it runs.
    actions.clear();
    // The test compares with the state found after disposal and does not ask which state that is.
    const bool over = b->mouseIsOver();
    const uint32_t color = b->textField()->textFormat().color;
    for (const char* type : {ev::MouseEvent::ROLL_OUT, ev::MouseEvent::ROLL_OVER, ev::MouseEvent::MOUSE_UP}) {
        ev::MouseEvent e(type, false, 150, 120, false);
        b->dispatchEvent(e);
        EXPECT_EQ(b->mouseIsOver(), over) << type;
        EXPECT_EQ(b->textField()->textFormat().color, color) << type;
    }
    EXPECT_TRUE(actions.empty());
}

TEST_F(ButtonTest, AButtonWithoutActionRunsUndefinedAndDisableSoundSilencesIt) {
    auto m = show(R"(<item type="button" medium="rect" width="50" height="50"/>
                     <item type="button" medium="rect" x="100" width="50" height="50" disableSound="true" action="quiet"/>)");
    // The first button has no action and so runs the text "undefined". From the second button only
    // "quiet" is recorded, neither hover nor click sound.
    click(10, 10);
    click(110, 10);
    EXPECT_EQ(actions, (std::vector<std::string>{"mouseOverSound", "buttonClickSound", "undefined", "quiet"}));
}

TEST_F(ButtonTest, ADisabledButtonPlaysOnlyTheClickSoundAndKeepsItsLook) {
    GameState::set("canPlay", "false");
    auto m = show(R"(<item type="button" medium="text" text="Play" width="200" height="40" color="0x000000"
                       rollover="0xff0000" enableVar="canPlay" action="play"/>)");
    auto b = widget<CustomButton>(*m);
    EXPECT_FALSE(b->active());
    // The same click would play two sounds on an enabled button. Here the hover part is missing:
    // no hover sound and no rollover colour.
    click(20, 20);
    EXPECT_EQ(actions, (std::vector<std::string>{"buttonClickSound"}));
    EXPECT_EQ(b->textField()->textFormat().color, 0u);
    // An emulated click does nothing at all.
    actions.clear();
    EXPECT_FALSE(b->registerClick(20, 20));
    EXPECT_TRUE(actions.empty());
}

TEST_F(ButtonTest, ARealClickGoesToTheTopmostButtonOnly) {
    auto m = show(R"(<item type="button" medium="rect" width="50" height="50" action="under"/>
                     <item type="button" medium="rect" width="50" height="50" action="over"/>)");
    // Both buttons cover the same square. The later item lies on top and takes the click, and
    // nothing reaches the one below.
    click(10, 10);
    EXPECT_EQ(actions, (std::vector<std::string>{"mouseOverSound", "buttonClickSound", "over"}));
}

TEST_F(ButtonTest, RegisterClickTakesPointsStrictlyInsideThePlacedItemBox) {
    GameState::set("half", 100);
    // x is worked out as 100 / 2 = 50, so the box runs from 50 to 90 and from 20 to 50. Points on
    // an edge, such as (50, 30) or (60, 50), are refused; (51, 21) and (89, 49) are one pixel
    // inside.
    auto m = show(R"(<item type="button" medium="rect" x="{half}/2" y="20" width="40" height="30" action="hit"/>)");
    auto b = widget<CustomButton>(*m);
    struct Case {
        double x, y;
        bool taken;
    } cases[] = {{51, 21, true},  {89, 49, true},  {50, 30, false}, {90, 30, false},
                 {60, 20, false}, {60, 50, false}, {0, 0, false}};
    for (auto c : cases) EXPECT_EQ(b->registerClick(c.x, c.y), c.taken) << c.x << "," << c.y;
    // Two of the seven points were taken, and a refused point must not run the action.
    EXPECT_EQ(count("hit"), 2u);
}

TEST_F(ButtonTest, RegisterClickRefusesInvisibleButtonsButARealClickStillReachesTransparentOnes) {
    // An opacity that is no number is no opacity at all.
    for (const char* alpha : {"none", "0"}) {
        SCOPED_TRACE(alpha);
        auto m =
            show(std::string(R"(<item type="button" medium="rect" width="40" height="40" action="clear" alpha=")") +
                 alpha + "\"/>");
        auto b = widget<CustomButton>(*m);
        EXPECT_EQ(b->alpha(), 0);
        EXPECT_FALSE(b->registerClick(10, 10));
        // The menu passes the point on to its buttons and reports false when none of them takes
        // it.
        EXPECT_FALSE(m->currentMenu()->registerClick(10, 10));
    }
    auto m = show(R"(<item type="button" medium="rect" width="40" height="40" alpha="0" action="clear"/>)");
    auto b = widget<CustomButton>(*m);
    // The stage finds the button by its shape, not its opacity, so a pointer click works where
    // registerClick refused.
    click(10, 10);
    EXPECT_EQ(count("clear"), 1u);
    // Made opaque again, so that the hidden manager is the one reason left for the refusal.
    b->setAlpha(1);
    m->hide(); // the screen is hidden with its manager
    EXPECT_FALSE(b->registerClick(10, 10));
}

TEST_F(ButtonTest, OverlappingButtonsBothActOnRegisterClick) {
    auto m = show(R"(<item type="button" medium="rect" width="50" height="50" action="first"/>
                     <item type="button" medium="rect" x="20" y="20" width="50" height="50" action="second"/>)");
    // The point lies in both boxes, 0 to 50 and 20 to 70. The menu does not stop at the first
    // button that takes it, unlike a pointer click on the stage.
    EXPECT_TRUE(m->currentMenu()->registerClick(30, 30));
    EXPECT_EQ(count("first"), 1u);
    EXPECT_EQ(count("second"), 1u);
}

TEST_F(ButtonTest, AButtonWithAMissingPictureStillPollsAndTakesClicksInItsBox) {
    GameState::set("on", "true");
    auto m = show(
        R"(<item type="button" medium="bitmap" id="gone.png" width="40" height="40" visibleVar="on" action="hit"/>)");
    auto b = widget<CustomButton>(*m);
    // There is no picture to give the button a size; the width and height of the item make the
    // box.
    EXPECT_TRUE(b->registerClick(10, 10));
    GameState::set("on", "false");
    loop().nextFrame();
    EXPECT_FALSE(b->visible());
}

class EmulatedPointerTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Created before any menu is shown. The tests move it through xPos and yPos, and the
        // buttons find it without being handed it.
        pointer = std::make_shared<core::MouseEmulator>();
    }
    // The switch in the configuration that makes buttons follow the emulated pointer; the tests
    // pass it to show().
    static std::string enabled() { return R"(<mouseEmulation enabled="true"/>)"; }
    std::shared_ptr<core::MouseEmulator> pointer;
};

TEST_F(EmulatedPointerTest, ThePointerInsideMakesTheButtonActiveAndHovered) {
    auto m = show(TEXT_BUTTON, enabled());
    auto b = widget<CustomButton>(*m);
    EXPECT_TRUE(b->emulatedMouse());
    pointer->xPos = 150;
    pointer->yPos = 120;
    // Setting the position raises no event. The button compares it with its own box in the frame
    // step, so a frame has to pass first.
    loop().nextFrame();
    EXPECT_TRUE(b->mouseIsOver());
    // The pointer holds the button weakly and through its click interface. The cast gives the
    // address of that same interface part, so that the two can be compared.
    EXPECT_EQ(pointer->activeButton.lock().get(), static_cast<core::EmulatedMouseClickInterface*>(b.get()));
    EXPECT_EQ(count("mouseOverSound"), 1u);
    // Enter: the button clicks, leaves its hover, and is hovered again on the next frame.
    EXPECT_TRUE(pointer->activeButton.lock()->registerClick(pointer->xPos, pointer->yPos));
    EXPECT_EQ(count("three"), 1u);
    EXPECT_FALSE(b->mouseIsOver());
    EXPECT_EQ(pointer->activeButton.lock(), nullptr);
    loop().nextFrame();
    EXPECT_TRUE(b->mouseIsOver());
    // The click ended the hover, so the pointer, which has not moved, counts as arriving anew and
    // the sound plays a second time.
    EXPECT_EQ(count("mouseOverSound"), 2u);
    // Leaving clears it.
    pointer->xPos = 10;
    // Leaving is noticed in the frame step too, just like entering.
    loop().nextFrame();
    EXPECT_FALSE(b->mouseIsOver());
    EXPECT_EQ(pointer->activeButton.lock(), nullptr);
}

TEST_F(EmulatedPointerTest, EnterOnTheStageClicksTheActiveButtonOnce) {
    auto m = show(TEXT_BUTTON, enabled());
    auto b = widget<CustomButton>(*m);
    // The pointer is moved by an action this time, as a menu would do it. The frame after it makes
    // the button active; without it Enter would have no target.
    core::ActionManager::doAction("setCursorPosition,150,120");
    loop().nextFrame();
    ASSERT_EQ(pointer->activeButton.lock().get(), static_cast<core::EmulatedMouseClickInterface*>(b.get()));
    // Enter goes to the stage, not to the button: the pointer passes it on to its active button,
    // and that click clears the active button again.
    loop().stage().keyDown(runtime::events::Keyboard::ENTER, '\r');
    EXPECT_EQ(count("three"), 1u);
    EXPECT_EQ(pointer->activeButton.lock(), nullptr);
    // Until the next frame hovers it again, a second Enter has no target.
    loop().stage().keyDown(runtime::events::Keyboard::ENTER, '\r');
    EXPECT_EQ(count("three"), 1u);
}

TEST_F(EmulatedPointerTest, APointerWhereTheButtonIsNotPlacedNeverHoversIt) {
    // Inside the box the button would have at 0,0, outside the one where it is placed.
    pointer->xPos = 10;
    // The pointer is put there before the button exists, so the check right after show() also
    // covers the time of construction. Unplaced, the box would reach from (0, 0) to (200, 40) and
    // contain this point.
    pointer->yPos = 10;
    auto m = show(TEXT_BUTTON, enabled());
    auto b = widget<CustomButton>(*m);
    EXPECT_FALSE(b->mouseIsOver());
    loop().nextFrame();
    EXPECT_FALSE(b->mouseIsOver());
    EXPECT_EQ(count("mouseOverSound"), 0u);
    EXPECT_EQ(pointer->activeButton.lock(), nullptr);
}

TEST_F(EmulatedPointerTest, WithoutTheSwitchButtonsIgnoreThePointer) {
    auto m = show(TEXT_BUTTON);
    auto b = widget<CustomButton>(*m);
    pointer->xPos = 150;
    pointer->yPos = 120;
    // Position and frame are the same as in the hover test above; the missing switch in the
    // configuration makes the difference.
    loop().nextFrame();
    EXPECT_FALSE(b->mouseIsOver());
    EXPECT_EQ(pointer->activeButton.lock(), nullptr);
}

TEST_F(ButtonTest, ButtonsExportPicturesOfThemselvesForAnAuthoringTool) {
    auto m = show(R"(<item type="button" medium="text" text="Play" width="120" height="40" color="0x000000"
                       rollover="0xff0000" src="play.png" srcOver="playOver.png"/>
                     <item type="button" medium="rect" width="10" height="10"/>)");
    // The first button names a file for its normal look and one for its hover look, so it gives
    // two pictures in that order. The second names none and gives nothing.
    auto exports = m->exportPNGs();
    ASSERT_EQ(exports.size(), 2u);
    EXPECT_EQ(exports[0].imagePath, "play.png");
    EXPECT_EQ(exports[1].imagePath, "playOver.png");
    EXPECT_EQ(exports[0].imageData->width(), 120);
    EXPECT_EQ(exports[0].imageData->height(), 40);
    // The shown look is back afterwards.
    EXPECT_EQ(widget(*m)->textField()->textFormat().color, 0u);
}

// ---- state buttons ----

TEST_F(ButtonTest, AStateButtonShowsTheTrueTextForLooselyTrueValues) {
    // Only the number 1, the Boolean true and the texts "1" and "true" count as true. Other
    // values, even 2 or "yes", show the false text, and so does a variable that is not set.
    struct Case {
        GameValue value;
        const char* text;
    } cases[] = {{GameValue("true"), "On"}, {GameValue(true), "On"},     {GameValue(1), "On"},
                 {GameValue("1"), "On"},    {GameValue("yes"), "Off"},   {GameValue(false), "Off"},
                 {GameValue(2), "Off"},     {GameValue::absent(), "Off"}};
    for (auto& c : cases) {
        // The button picks its text while it is built, so the value is set before show().
        GameState::set("flag", c.value);
        auto m = show(R"(<item type="stateButton" medium="text" varName="flag" trueStateText="On" falseStateText="Off"
                           width="100" height="30"/>)");
        EXPECT_EQ(widget(*m)->textField()->text(), c.text) << c.value.toText();
    }
}

TEST_F(ButtonTest, ToggleVarFlipsBetweenTheTextsShowsTheNewTextAtOnceAndPlaysTheClickSound) {
    // Only the text "true" flips to "false". Whatever else is stored becomes the text "true", even
    // the Boolean true.
    struct Case {
        GameValue before;
        const char* after;
    } cases[] = {{GameValue("true"), "false"},
                 {GameValue("false"), "true"},
                 {GameValue(true), "true"},
                 {GameValue("x"), "true"}};
    for (auto& c : cases) {
        actions.clear();
        GameState::set("hint", c.before);
        auto m = show(R"(<item type="stateButton" medium="text" varName="hint" action="toggleVar" action2="never"
                           trueStateText="Hints on" falseStateText="Hints off" width="100" height="30"/>)");
        auto b = widget<CustomStateButton>(*m);
        b->registerClick(10, 10);
        EXPECT_TRUE(GameState::get("hint").isText(c.after)) << c.before.toText();
        // No frame is run between the click and this check, so the click itself must have changed
        // the text.
        EXPECT_EQ(b->textField()->text(), std::string(c.after) == "true" ? "Hints on" : "Hints off");
        // Neither toggleVar nor action2 appears among the recorded actions: the button does the
        // toggling by itself and leaves action2 out.
        EXPECT_EQ(actions, (std::vector<std::string>{"buttonClickSound"}));
    }
}

TEST_F(ButtonTest, AStateButtonRunsAnyOtherActionAsWrittenAndFinishesAfterItsScreenWent) {
    GameState::set("musicOn", "true");
    auto m = show(R"(<item type="stateButton" medium="text" varName="musicOn" action="toggleMusic" action2="never"
                       trueStateText="Music on" falseStateText="Music off" width="100" height="30">
                       <state varName="musicOn" varValue="true" action="stateAction"/></item>)");
    auto b = widget<CustomStateButton>(*m);
    // The action changes the variable and then replaces the screen. The button still has to read
    // the new value and finish its click.
    reactions["toggleMusic"] = [&] {
        GameState::set("musicOn", "false");
        m->renderMenu("other");
    };
    b->registerClick(10, 10);
    // Here the action comes before the click sound, the other way round than on a plain button.
    // Neither action2 nor the action of the nested state is run.
    EXPECT_EQ(actions, (std::vector<std::string>{"toggleMusic", "buttonClickSound"}));
    EXPECT_EQ(b->textField()->text(), "Music off");
}

TEST_F(ButtonTest, StateTextsKeepTheirPlaceholdersWhenTranslationsAreSkipped) {
    GameState::set("n", 3);
    GameState::set("flag", "true");
    auto m = show(
        R"(<item type="stateButton" medium="text" varName="flag" trueStateText="Level {n}" width="100" height="30"/>)");
    EXPECT_EQ(widget(*m)->textField()->text(), "Level 3");
    GameState::set("skipTranslations", "true");
    // Built anew with the same item, so the switch set just above is the one difference between
    // the two texts.
    auto m2 = show(
        R"(<item type="stateButton" medium="text" varName="flag" trueStateText="Level {n}" width="100" height="30"/>)");
    EXPECT_EQ(widget(*m2)->textField()->text(), "Level {n}");
}

TEST_F(ButtonTest, ADisabledStateButtonOnlyPlaysTheClickSound) {
    GameState::set("flag", "true");
    GameState::set("can", "false");
    auto m = show(R"(<item type="stateButton" medium="text" varName="flag" action="toggleVar" enableVar="can"
                       trueStateText="On" falseStateText="Off" width="100" height="30"/>)");
    // The click lands on the button and its sound is recorded, but the variable keeps its text, so
    // nothing was toggled.
    click(10, 10);
    EXPECT_TRUE(GameState::get("flag").isText("true"));
    EXPECT_EQ(actions, (std::vector<std::string>{"buttonClickSound"}));
}

TEST_F(ButtonTest, AStateButton2RepaintsWhenItsVariableChanges) {
    GameState::set("mode", "false");
    auto m = show(R"(<item type="stateButton2" medium="text" varName="mode" text="Normal" color="0x000000"
                       action="normal" width="100" height="30">
                       <state varValue="true" text="Hard" color="0xff0000" action="hard"/></item>)");
    auto b = widget<CustomButtonWithStates>(*m);
    // The value seen during construction is remembered as text; later frames compare the variable
    // with it to notice a change.
    EXPECT_EQ(b->myVarValue(), "false");
    GameState::set("mode", "true");
    loop().nextFrame();
    EXPECT_EQ(b->textField()->textFormat().color, 0xff0000u); // the colour from the first frame
    EXPECT_EQ(b->textField()->text(), "Normal");
    loop().nextFrame();
    EXPECT_EQ(b->textField()->text(), "Hard"); // the text from the next one
    // The state that is now shown also supplies the action: "hard" runs in place of the item's own
    // "normal".
    b->registerClick(10, 10);
    EXPECT_EQ(count("hard"), 1u);
}

TEST_F(ButtonTest, AStateButton2RepaintsInItsNormalLookAlreadyDuringCreate) {
    // create's first state check runs the subclass's own check, which still remembers
    // "undefined": it repaints at once (opacity back to alpha, over the fade-in's 0), and only
    // the construction step after create remembers the value.
    GameState::set("mode", 5);
    auto m = show(R"(<item type="stateButton2" medium="rect" varName="mode" fadeInAfter="1" width="100" height="30"/>
                     <item type="stateButton2" medium="rect" varName="unsetKey" fadeInAfter="1" width="100" height="30"/>)");
    auto repainted = widget<CustomButtonWithStates>(*m, 0), unchanged = widget<CustomButtonWithStates>(*m, 1);
    EXPECT_EQ(repainted->myVarValue(), "5");
    EXPECT_EQ(repainted->alpha(), 1);
    // An unset variable reads as "undefined", the same text the button starts with. No change is
    // seen, so nothing repaints and the fade-in's opacity of 0 stays.
    EXPECT_EQ(unchanged->myVarValue(), "undefined");
    EXPECT_EQ(unchanged->alpha(), 0);
    EXPECT_EQ(CustomButtonWithStates::valueText(GameValue(true)), "true");
    // An empty value turns into "null" and so differs from an unset one, which gives "undefined".
    EXPECT_EQ(CustomButtonWithStates::valueText(GameValue::none()), "null");
}

} // namespace engine::menu::test
