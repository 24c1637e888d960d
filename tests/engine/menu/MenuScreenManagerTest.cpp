// The menu manager and its screens: lookup by id then label with the layout prefix, the order
// of effects of render, hide and re-render, the game-state keys every render writes, exit
// actions that render or hide on the same manager, screens disposed while they are built.
#include "tests/engine/menu/MenuFixture.h"

#include "engine/GameState.h"
#include "runtime/core/Log.h"

namespace engine::menu::test {

using core::ActionCallback;
using core::ActionManager;

// Two records serve these tests. The fixture's `actions` holds the texts of arriving actions, and
// `reactions` lets a test run code inside one, such as a nested render or a throw. `seen` adds the
// state of the manager at that moment, for names passed to watch(), so a test can tell how far a
// render had come.
class ManagerTest : public MenuFixture {
protected:
    // Records what stood when an action arrived: the action, the current name, how many items
    // and timers the shown screen held.
    void watch(std::shared_ptr<MenuScreenManager> m, const std::string& name) {
        // The handler captures the manager by shared pointer, so a registered name keeps it alive.
        // It also captures `this`, so it must not be called once the test object is gone.
        ActionManager::registerAction(name,
                                      ActionCallback::make(0, 4, [this, m, name](const std::vector<std::string>& a) {
                                          // For the action "load,a" with two items built and no
                                          // timers yet, the text becomes "load,a | a items 2
                                          // timers 0".
                                          std::string s = name;
                                          for (auto& x : a) s += "," + x;
                                          // On a first render the menu sound arrives before there
                                          // are items to count. A null screen counts as 0 items
                                          // and 0 timers, so the handler works at that point too.
                                          auto screen = m->currentMenu();
                                          s += " | " + GameState::getText("currentMenuName");
                                          s += " items " + std::to_string(screen ? screen->menuList().size() : 0);
                                          s += " timers " + std::to_string(screen ? screen->timerList().size() : 0);
                                          seen.push_back(s);
                                      }));
    }
    std::vector<std::string> seen;
};

// One menu with every effect the order tests look for. Two items and one timer give counts that
// tell a full screen from a half-built one, and the two enter actions differ in their argument so
// that their order shows. The expected texts below hold these counts, so a change here must be
// carried over to them.
const char* FULL_MENU = R"(
  <menu id="a" transition="slideLeftSplit" transitionTime="2" menuAudio="tune" onLoadAction="load,a">
    <item type="static" medium="rect" width="10" height="10"/>
    <item type="static" medium="rect" width="10" height="10"/>
    <timer time="100" action="tick,a"/>
    <enterAction action="enter,a"/>
    <enterAction action="enter,b"/>
    <exitAction action="exit,a"/>
  </menu>)";

// The counts in the expected texts mark the stages: no items at the sound, two items but no timer
// at the load action, and the timer in place by the first enter action. "exit" is watched as well,
// and its absence shows that a first render has nothing to leave.
TEST_F(ManagerTest, RenderBuildsItemsThenLoadActionThenTimersThenEnterActions) {
    load(FULL_MENU);
    auto m = manager();
    EXPECT_FALSE(m->visible()); // hidden until the first render
    for (auto n : {"playMenuAudio", "load", "enter", "exit"}) watch(m, n);
    m->renderMenu("a");
    EXPECT_EQ(seen, (std::vector<std::string>{"playMenuAudio,tune | a items 0 timers 0", "load,a | a items 2 timers 0",
                                              "enter,a | a items 2 timers 1", "enter,b | a items 2 timers 1"}));
    EXPECT_TRUE(m->visible());
    EXPECT_EQ(m->alpha(), 1);
    EXPECT_TRUE(m->currentMenu()->active());
    EXPECT_EQ(m->currentMenu()->numChildren(), 2u);
    // Later items lie on top of earlier ones.
    EXPECT_EQ(m->currentMenu()->getChildAt(1), m->currentMenu()->menuList()[1]);
}

// The counts show which screen stands at each step. The sound and the exit action still see the
// old one whole, with 2 items and 1 timer. At the load action the timer count is 0 again, so the
// old screen has gone and the new one has its items but not yet its timer.
TEST_F(ManagerTest, RenderingTheShownMenuAgainRunsTheOldExitActionsBetweenSoundAndNewItems) {
    load(FULL_MENU);
    auto m = manager();
    for (auto n : {"playMenuAudio", "load", "enter", "exit"}) watch(m, n);
    m->renderMenu("a");
    auto first = m->currentMenu();
    // Drops the texts of the first render, so the comparison below covers the second one alone.
    seen.clear();
    m->renderMenu("a");
    EXPECT_EQ(seen, (std::vector<std::string>{"playMenuAudio,tune | a items 2 timers 1", "exit,a | a items 2 timers 1",
                                              "load,a | a items 2 timers 0", "enter,a | a items 2 timers 1",
                                              "enter,b | a items 2 timers 1"}));
    EXPECT_NE(m->currentMenu(), first);
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(first->menuList().empty());
    // The replaced screen is taken out of the manager and does not stay underneath the new one.
    EXPECT_EQ(m->numChildren(), 1u);
}

// Disposal can be reached by hide, cleanUp and the next render, but the exit actions belong to the
// first of them. The count stays at 1 through a second hide, a cleanUp and a render that replaces
// the disposed screen.
TEST_F(ManagerTest, HideDisposesOnceAndTheNextRenderDoesNotRunTheExitActionsAgain) {
    load(FULL_MENU);
    auto m = manager();
    watch(m, "exit");
    m->renderMenu("a");
    auto first = m->currentMenu();
    m->hide();
    EXPECT_FALSE(m->visible());
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(first->parent(), m.get()); // stays in place, hidden
    EXPECT_EQ(seen.size(), 1u);
    m->update(); // nothing left to update
    m->hide();
    m->cleanUp();
    m->renderMenu("a");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(m->visible());
    // The hidden screen keeps its place until the next render removes it.
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(ManagerTest, TimersStopWithTheirScreen) {
    load(FULL_MENU);
    auto m = manager();
    m->renderMenu("a");
    loop().advance(250);
    EXPECT_EQ(count("tick,a"), 1u); // once, no repeat
    // This render starts a fresh timer of 100, and the hide comes before it is due. The advance by
    // 500 would let it fire if it had outlived its screen, so the count staying at 1 shows that it
    // was stopped.
    m->renderMenu("a");
    m->hide();
    loop().advance(500);
    EXPECT_EQ(count("tick,a"), 1u);
}

// The ids of the whole document are tried before any label. The first menu carries the label
// "options", yet the second one is shown because that is its id. No id is "credits", so the label
// decides there, and of two equal labels the earlier in the document wins.
TEST_F(ManagerTest, AnIdAnywhereWinsOverAnEarlierLabel) {
    load(R"(<menu label="options" id="x"><item type="static" medium="rect" width="1" height="1"/></menu>
            <menu id="options"/>
            <menu label="credits" id="c1"/><menu label="credits" id="c2"/>)");
    auto m = manager();
    m->renderMenu("options");
    EXPECT_EQ(m->currentMenu()->renderData().attribute("id").as_string(), std::string("options"));
    m->renderMenu("credits");
    EXPECT_EQ(m->currentMenu()->renderData().attribute("id").as_string(), std::string("c1"));
}

// The prefix is read once, at construction, so clearing the key afterwards changes nothing. It
// goes in front of ids and labels alike: "root" finds "wide_root" although a plain "root" exists,
// and "credits" finds the menu labelled "wide_credits".
TEST_F(ManagerTest, ThePrefixIsTheOneStandingWhenTheManagerWasMade) {
    load(R"(<menu id="root"/><menu id="wide_root"/><menu label="wide_credits" id="wc"/>)");
    GameState::set("menuAppend", "wide_");
    auto m = manager();
    GameState::set("menuAppend", "");
    m->renderMenu("root");
    EXPECT_EQ(m->menuAppend(), "wide_");
    EXPECT_EQ(m->currentMenu()->renderData().attribute("id").as_string(), std::string("wide_root"));
    EXPECT_EQ(GameState::getText("currentMenuName"), "root"); // the name asked for
    m->renderMenu("credits");
    EXPECT_EQ(m->currentMenu()->renderData().attribute("id").as_string(), std::string("wc"));
}

// One row: the attributes of a menu and the four transition keys expected after its render. Where
// an attribute is missing, the expected text or time is the value the test put there beforehand.
struct KeysCase {
    const char* name;
    const char* attributes;
    bool useTransition;
    const char* transition; // what transitionToUse then holds
    bool useTime;
    double time; // what customTransitionTime then holds (NaN compared as NaN)
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeysCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class TransitionKeysTest : public MenuFixture, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(TransitionKeysTest, EveryRenderWritesTheKeys) {
    const KeysCase& c = GetParam();
    load(std::string("<menu id=\"m\" ") + c.attributes + "/>");
    // The keys start with values that a render must either overwrite or leave. "before" and 7
    // survive when the attribute is missing, while both flags start as true so that a render which
    // failed to write false would be noticed.
    GameState::set("transitionToUse", "before");
    GameState::set("customTransitionTime", 7);
    GameState::set("useCustomTransition", true);
    GameState::set("useCustomTransitionTime", true);
    manager()->renderMenu("m");
    EXPECT_EQ(GameState::get("useCustomTransition").toBoolean(), c.useTransition);
    // toBoolean() would also accept a value that merely converts to the right answer, so the
    // stored type is checked separately.
    EXPECT_TRUE(GameState::get("useCustomTransition").isBoolean());
    EXPECT_EQ(GameState::getText("transitionToUse"), c.transition);
    EXPECT_EQ(GameState::get("useCustomTransitionTime").toBoolean(), c.useTime);
    double t = GameState::getNumber("customTransitionTime");
    // NaN is not equal to itself, so EXPECT_EQ could never pass for the "soon" case.
    if (std::isnan(c.time))
        EXPECT_TRUE(std::isnan(t));
    else
        EXPECT_EQ(t, c.time);
}

// What turns a flag on is that the attribute is present, not that it has a usable value. An empty
// transition gives true with an empty name, an empty time gives true with 0, and "soon" gives true
// with NaN. The case names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Attributes, TransitionKeysTest,
                         ::testing::Values(KeysCase{"none", "", false, "before", false, 7},
                                           KeysCase{"named", "transition=\"pageTurn\"", true, "pageTurn", false, 7},
                                           KeysCase{"emptyName", "transition=\"\"", true, "", false, 7},
                                           KeysCase{"timeOnly", "transitionTime=\"2\"", false, "before", true, 2},
                                           KeysCase{"emptyTime", "transitionTime=\"\"", false, "before", true, 0},
                                           KeysCase{"timeNoNumber", "transitionTime=\"soon\"", false, "before", true,
                                                    NAN}),
                         [](const auto& info) { return std::string(info.param.name); });

// The third argument decides about the sound. The second render passes true as the second argument
// and still plays it.
TEST_F(ManagerTest, SkipAudioLeavesOutTheMenuSound) {
    load(FULL_MENU);
    auto m = manager();
    m->renderMenu("a", false, true);
    EXPECT_EQ(count("playMenuAudio,tune"), 0u);
    m->renderMenu("a", true, false);
    EXPECT_EQ(count("playMenuAudio,tune"), 1u);
}

TEST_F(ManagerTest, AnUnknownNameDisposesTheOldScreenAndShowsAnEmptyOne) {
    load(FULL_MENU);
    auto m = manager();
    m->renderMenu("a");
    auto first = m->currentMenu();
    actions.clear();
    m->renderMenu("nowhere");
    EXPECT_TRUE(runtime::core::Log::contains(
        "MenuScreenManager.renderMenu: no menu has the id or label \"nowhere\"; an empty screen is shown"));
    EXPECT_TRUE(first->disposed());
    // The old menu's exit action is the whole list, so the empty screen brings no sound, load
    // action or enter action.
    EXPECT_EQ(actions, (std::vector<std::string>{"exit,a"}));
    ASSERT_NE(m->currentMenu(), nullptr);
    EXPECT_TRUE(m->currentMenu()->menuList().empty());
    EXPECT_TRUE(m->currentMenu()->active());
    EXPECT_EQ(GameState::getText("currentMenuName"), "nowhere");
    // Menu "a" had set this flag through its transition, so false shows that a render without a
    // matching menu writes the key as well.
    EXPECT_FALSE(GameState::get("useCustomTransition").toBoolean());
}

// Rendering "c" disposes "a", whose exit action renders "b" before the outer call has finished.
// The outer call then has to dispose "b" too before it puts "c" in place, or the repeating timer
// of "b" would go on running under a screen it does not belong to.
TEST_F(ManagerTest, AnExitActionThatRendersHereLeavesNoScreenAliveUnderTheNewOne) {
    load(R"(<menu id="a"><exitAction action="nested"/></menu>
            <menu id="b" transition="ripple" menuAudio="bTune"><timer time="10" repeat="true" action="tick,b"/>
              <exitAction action="exit,b"/></menu>
            <menu id="c"><item type="static" medium="rect" width="5" height="5"/></menu>)");
    auto m = manager();
    m->renderMenu("a");
    auto a = m->currentMenu();
    reactions["nested"] = [&] { m->renderMenu("b"); };
    m->renderMenu("c");
    // The nested screen "b" was built and disposed again before "c" came.
    EXPECT_EQ(actions, (std::vector<std::string>{"nested", "playMenuAudio,bTune", "exit,b"}));
    EXPECT_EQ(m->numChildren(), 1u);
    EXPECT_EQ(m->getChildAt(0), m->currentMenu());
    EXPECT_EQ(m->currentMenu()->renderData().attribute("id").as_string(), std::string("c"));
    // Long enough for a repeating timer of 10 to come up several times, had it survived.
    loop().advance(100);
    EXPECT_EQ(count("tick,b"), 0u);
    // What the nested render wrote stands.
    EXPECT_EQ(m->currentMenuName(), "b");
    // The outer render writes its keys before the exit actions run and does not write them again.
    // So "b" and "ripple" remain although "c" is on show and has no transition.
    EXPECT_EQ(GameState::getText("currentMenuName"), "b");
    EXPECT_TRUE(GameState::get("useCustomTransition").toBoolean());
    EXPECT_EQ(GameState::getText("transitionToUse"), "ripple");
}

// An exception from an exit action must not leave the manager between two screens. The old screen
// is still disposed and the new one is built through to its enter action, and then the exception
// reaches the caller of renderMenu.
TEST_F(ManagerTest, AnExitActionThatRaisesStillShowsTheNewScreenAndTheErrorPassesOn) {
    load(R"(<menu id="a"><exitAction action="fail"/><exitAction action="exit,a"/></menu>
            <menu id="b"><item type="button" medium="rect" x="0" y="0" width="50" height="50" action="clicked"/>
              <enterAction action="enter,b"/></menu>)");
    reactions["fail"] = [] { throw std::runtime_error("exit action failed"); };
    auto m = manager();
    m->renderMenu("a");
    auto a = m->currentMenu();
    EXPECT_THROW(m->renderMenu("b"), std::runtime_error);
    EXPECT_TRUE(a->disposed());
    EXPECT_EQ(count("exit,a"), 0u) << "the exit actions after the failing one do not run";
    ASSERT_EQ(m->numChildren(), 1u);
    auto b = m->currentMenu();
    EXPECT_EQ(m->getChildAt(0), b);
    EXPECT_EQ(b->renderData().attribute("id").as_string(), std::string("b"));
    EXPECT_TRUE(b->active());
    EXPECT_EQ(count("enter,b"), 1u);
    // The point lies inside the button of 50 by 50 at the origin, so the screen that came up
    // despite the exception also takes clicks.
    EXPECT_TRUE(b->registerClick(10, 10));
    EXPECT_EQ(count("clicked"), 1u);
    // cleanUp disposes as well, and passes the error on after.
    m->renderMenu("a");
    EXPECT_THROW(m->cleanUp(), std::runtime_error);
    EXPECT_TRUE(m->currentMenu()->disposed());
}

// Covers two ways in which disposal creates more screens: an exit action that renders during
// cleanUp, and a menu whose exit action renders itself again, which would never end without a
// limit.
TEST_F(ManagerTest, EveryScreenItsExitActionsRenderIsDisposedOnceAlsoAtCleanUpAndPastTheLimit) {
    load(R"(<menu id="a"><exitAction action="toB"/></menu>
            <menu id="b"><timer time="10" repeat="true" action="tick,b"/><exitAction action="exit,b"/></menu>
            <menu id="loop"><timer time="10" repeat="true" action="tick,loop"/><enterAction action="made"/>
              <exitAction action="again"/></menu>
            <menu id="end"/>)");
    auto m = manager();
    reactions["toB"] = [&] { m->renderMenu("b"); };
    reactions["again"] = [&] { m->renderMenu("loop"); };
    m->renderMenu("a");
    // Disposing "a" renders "b" in the middle of the clean-up, so cleanUp has to dispose "b" as
    // well. Its exit action and its silent timer show that it did.
    m->cleanUp();
    EXPECT_EQ(count("exit,b"), 1u);
    loop().advance(100);
    EXPECT_EQ(count("tick,b"), 0u);

    // Each "loop" screen renders the next from its exit action: past the limit no more come.
    m->renderMenu("loop");
    // Replacing the first "loop" screen starts the chain: its exit action renders another, whose
    // disposal renders the next, until the limit stops it.
    m->renderMenu("end");
    const size_t made = count("made");
    // The extra one is the screen rendered directly, before the chain began. With the 16 named in
    // the logged message, that makes 17.
    EXPECT_EQ(made, size_t(MenuScreenManager::MAX_NESTED_REPLACEMENTS) + 1);
    EXPECT_EQ(count("again"), made) << "every screen made was disposed once";
    loop().advance(100);
    EXPECT_EQ(count("tick,loop"), 0u);
    ASSERT_EQ(m->numChildren(), 1u);
    // The menu asked for by the outermost call is shown in the end, even when the limit was
    // reached on the way.
    EXPECT_EQ(m->currentMenu()->renderData().attribute("id").as_string(), std::string("end"));
    EXPECT_TRUE(runtime::core::Log::contains(
        "MenuScreenManager: exit actions kept rendering menus; after 16 screens no more are shown here"));
    // Renders are taken again afterwards.
    m->renderMenu("b");
    EXPECT_EQ(m->currentMenuName(), "b");
}

// A render normally makes the manager visible, but a hide that arrives during it wins. The new
// screen is still built and active, so visibility and the state of the screen must be judged
// separately.
TEST_F(ManagerTest, AHideFromAnExitActionLeavesTheManagerHidden) {
    load(R"(<menu id="a"><exitAction action="hideIt"/></menu><menu id="c"/>)");
    auto m = manager();
    m->renderMenu("a");
    reactions["hideIt"] = [&] { m->hide(); };
    m->renderMenu("c");
    EXPECT_FALSE(m->visible());
    EXPECT_EQ(m->currentMenu()->renderData().attribute("id").as_string(), std::string("c"));
    EXPECT_TRUE(m->currentMenu()->active());
}

// The load action runs after the items and before the timers, so a hide from it disposes a
// half-built screen. The build has to notice this and stop. Otherwise the timer of 0 would fire at
// the next advance and the enter action would run for a screen that is already gone.
TEST_F(ManagerTest, AScreenHiddenWhileItIsBuiltStopsBuilding) {
    load(R"(<menu id="a" onLoadAction="hideIt">
              <item type="static" medium="rect" width="5" height="5"/>
              <timer time="0" action="tick,a"/>
              <enterAction action="enter,a"/>
            </menu>)");
    auto m = manager();
    reactions["hideIt"] = [&] { m->hide(); };
    m->renderMenu("a");
    loop().advance(100);
    EXPECT_EQ(actions, (std::vector<std::string>{"hideIt"}));
    EXPECT_TRUE(m->currentMenu()->timerList().empty());
    EXPECT_TRUE(m->currentMenu()->disposed());
}

TEST_F(ManagerTest, UpdateRebuildsEveryItemButPictures) {
    load(R"(<menu id="a"><item type="static" medium="text" text="t" width="50" height="20"/>
                         <item type="static" medium="bitmap" id="nothing.png"/></menu>)");
    auto m = manager();
    m->renderMenu("a");
    // Holding the old widgets keeps them alive past the update. That allows the check of
    // disposed() and rules out a new widget at the same address passing for the old one.
    auto text = widget(*m, 0), picture = widget(*m, 1);
    m->update();
    EXPECT_NE(widget(*m, 0), text);
    EXPECT_TRUE(text->disposed());
    // The picture item remains the same object, although this test registers no picture under its
    // id.
    EXPECT_EQ(widget(*m, 1), picture);
    EXPECT_FALSE(picture->disposed());
}

TEST_F(ManagerTest, ACleanedUpManagerDisposesItsScreen) {
    load(FULL_MENU);
    auto m = manager();
    m->renderMenu("a");
    m->cleanUp();
    // The screen stays reachable through currentMenu() after the clean-up, but in its disposed
    // state.
    EXPECT_TRUE(m->currentMenu()->disposed());
    EXPECT_EQ(count("exit,a"), 1u);
    m->cleanUp();
    EXPECT_EQ(count("exit,a"), 1u);
}

// The point (40, 40) lies in both buttons, which span 10 to 60 and 30 to 80, and in the static
// item between them. A hit does not end the search: both buttons act, in document order, and the
// static item adds no action. The result is true when a button took the click, and false at (5,
// 5), which is outside all three.
TEST_F(ManagerTest, ClicksAreOfferedToEveryItemOfAScreen) {
    load(R"(<menu id="a">
              <item type="button" medium="rect" x="10" y="10" width="50" height="50" action="first"/>
              <item type="static" medium="rect" x="10" y="10" width="50" height="50"/>
              <item type="button" medium="rect" x="30" y="30" width="50" height="50" action="second"/>
            </menu>)");
    auto m = manager();
    m->renderMenu("a");
    EXPECT_TRUE(m->currentMenu()->registerClick(40, 40));
    EXPECT_EQ(actions, (std::vector<std::string>{"buttonClickSound", "first", "buttonClickSound", "second"}));
    actions.clear();
    EXPECT_FALSE(m->currentMenu()->registerClick(5, 5));
    EXPECT_TRUE(actions.empty());
}

// A default pugi::xml_node is a null handle whose attributes and children read as empty. Rendering
// and disposing must therefore work without a menu element, and also without a manager around the
// screen.
TEST_F(ManagerTest, AScreenWithoutElementIsEmptyAndDisposesQuietly) {
    auto screen = std::make_shared<MenuScreen>(pugi::xml_node());
    screen->renderMenu();
    EXPECT_TRUE(screen->active());
    EXPECT_TRUE(screen->menuList().empty());
    screen->dispose();
    EXPECT_FALSE(screen->active());
    EXPECT_TRUE(actions.empty());
}

// The document is swapped after the manager was made and before its first render. Menu "b" exists
// in the new document alone, so its enter action shows that the lookup reads from there.
TEST_F(ManagerTest, SetXmlReplacesTheDocumentLaterRendersRead) {
    load("<menu id=\"a\"/>");
    auto doc = std::make_shared<pugi::xml_document>();
    doc->load_string("<difGame><menu id=\"b\"><enterAction action=\"fromOwn\"/></menu></difGame>");
    auto m = manager();
    m->setXML(doc);
    m->renderMenu("b");
    EXPECT_EQ(actions, (std::vector<std::string>{"fromOwn"}));
}

} // namespace engine::menu::test
