/*
 * Drives the static GameState store through its whole life: typed start values, writes, init from
 * an XML configuration, setDefaults, reset, and the setVar and toggleVar actions sent through
 * ActionManager. Two sorts of variable behave differently: a declared one converts what is written
 * to its own type, while a name added by writing keeps the value and its kind. The tests write to
 * one shared store, so a check of a start value holds only while no earlier write is left over.
 * Most tests walk a table of rows, and rows that name the same variable act on it one after the
 * other.
 */
#include "engine/GameState.h"

#include "engine/core/Utility.h"
#include "tests/support/CleanEngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using core::ActionError;
using core::ActionManager;
using runtime::core::Log;
using Kind = GameValue::Kind;

// A value by kind and text form; NaN numbers by their text "NaN".
struct Expected {
    // The kind is compared as well as the text because several kinds share a text form: Boolean
    // true and Text "true" both read "true", and Absent, NoValue and an empty Text all read "".
    Kind kind;
    std::string text;
};

// Reads the variable once and checks kind and text form. The name is streamed into the message
// because the table loops set no trace of their own, so it is what identifies the failing row.
void expectValue(std::string_view name, const Expected& expected) {
    const GameValue v = GameState::get(name);
    EXPECT_EQ(v.kind(), expected.kind) << name;
    EXPECT_EQ(v.toText(), expected.text) << name;
}

class GameStateTest : public test::CleanEngineTest {
protected:
    // The source has to be set before init runs, since init takes the game name out of that
    // configuration.
    void initWith(const std::string& xml) {
        core::DataXML::setSource(xml);
        GameState::init();
    }
};

// Reads the store without calling init, so these are the bare declared values and not the ones
// init writes over them.
TEST_F(GameStateTest, declaredVariablesStartWithTheirTypedStartValues) {
    struct Case {
        const char* name;
        Expected expected;
    };
    for (const Case& c : {
             // Numeric-looking texts stay texts (hint1Power is Text "500"), and param2 holds the
             // literal word "undefined", which is not the same as Absent. A declared variable with
             // nothing in it is NoValue; Absent is kept for names the store does not know, such as
             // neverDeclared.
             Case{"allowResize", {Kind::Boolean, "true"}},       Case{"gameRunning", {Kind::Boolean, "false"}},
             Case{"mobileApp", {Kind::Boolean, "false"}},        Case{"score", {Kind::Number, "NaN"}},
             Case{"currentScene", {Kind::Number, "NaN"}},        Case{"customTransitionTime", {Kind::Number, "1"}},
             Case{"swfLoadingPercent", {Kind::Number, "1"}},     Case{"highestSceneReached", {Kind::Number, "0"}},
             Case{"secondsLeft", {Kind::Number, "20"}},          Case{"timeAllowed", {Kind::Number, "120"}},
             Case{"difficultyLevel", {Kind::Number, "0"}},       Case{"gameName", {Kind::Text, "gameNameNotDefined"}},
             Case{"transitionToUse", {Kind::Text, "crossFase"}}, Case{"hint1Power", {Kind::Text, "500"}},
             Case{"param2", {Kind::Text, "undefined"}},          Case{"menuAppend", {Kind::Text, ""}},
             Case{"controlMode", {Kind::Text, "mouse"}},         Case{"cheatsOn", {Kind::NoValue, ""}},
             Case{"currentMenuName", {Kind::NoValue, ""}},       Case{"text5", {Kind::NoValue, ""}},
             Case{"neverDeclared", {Kind::Absent, ""}},
         }) {
        expectValue(c.name, c.expected);
    }
}

// The type of a declared variable is fixed: the write is converted and the kind does not follow
// the written value, except that a text variable can also hold NoValue.
TEST_F(GameStateTest, declaredVariablesConvertWhatIsWritten) {
    struct Case {
        const char* name;
        GameValue written;
        Expected expected;
    };
    for (const Case& c : {
             // For score, NoValue counts as 0 but Absent as NaN. difficultyLevel is an integer:
             // "2.9" is cut to 2, "abc" becomes 0, and 4294967297, which is 2^32 + 1, wraps to 1.
             // Booleans go by emptiness, so the text "false" turns on and "" turns off, yet an
             // empty configuration text still turns on. A text variable takes both NoValue and
             // Absent as NoValue.
             Case{"score", "120", {Kind::Number, "120"}},
             Case{"score", "abc", {Kind::Number, "NaN"}},
             Case{"score", true, {Kind::Number, "1"}},
             Case{"score", GameValue::none(), {Kind::Number, "0"}},
             Case{"score", GameValue::absent(), {Kind::Number, "NaN"}},
             Case{"difficultyLevel", "2.9", {Kind::Number, "2"}},
             Case{"difficultyLevel", "abc", {Kind::Number, "0"}},
             Case{"difficultyLevel", 4294967297.0, {Kind::Number, "1"}},
             Case{"useCustomTransition", "false", {Kind::Boolean, "true"}},
             Case{"useCustomTransition", "", {Kind::Boolean, "false"}},
             Case{"useCustomTransition", 0, {Kind::Boolean, "false"}},
             Case{"mobileApp", GameValue::fromConfig("false"), {Kind::Boolean, "true"}},
             Case{"mobileApp", GameValue::fromConfig(""), {Kind::Boolean, "true"}},
             Case{"musicOn", false, {Kind::Text, "false"}},
             Case{"musicOn", 0.5, {Kind::Text, "0.5"}},
             Case{"musicOn", GameValue::none(), {Kind::NoValue, ""}},
             Case{"musicOn", GameValue::absent(), {Kind::NoValue, ""}},
         }) {
        GameState::set(c.name, c.written);
        expectValue(c.name, c.expected);
    }
    // The configuration mark matters for truth, as an empty marked text counts as true, so the
    // declared text variable must drop it on writing.
    GameState::set("gameName", GameValue::fromConfig("x"));
    EXPECT_FALSE(GameState::get("gameName").isFromConfig()) << "a text variable holds a plain text";
}

// Counterpart of the declared case: no conversion takes place, so the kind read back is the kind
// written.
TEST_F(GameStateTest, addedNamesKeepWhatIsWritten) {
    EXPECT_FALSE(GameState::isDeclared("myFlag"));
    GameState::set("myFlag", true);
    // Written with an empty configuration text because that is where the mark shows: the text is
    // empty, yet toBoolean below gives true.
    GameState::set("myConfigText", GameValue::fromConfig(""));
    GameState::set("galleryScene", 3);
    expectValue("myFlag", {Kind::Boolean, "true"});
    expectValue("galleryScene", {Kind::Number, "3"});
    EXPECT_TRUE(GameState::get("myConfigText").isFromConfig());
    EXPECT_TRUE(GameState::get("myConfigText").toBoolean());
    // An added name has no fixed type, so a Text may replace the Boolean it held.
    GameState::set("myFlag", "later");
    expectValue("myFlag", {Kind::Text, "later"});
    // Names are case-sensitive: MyFlag is unknown although myFlag was just written.
    expectValue("MyFlag", {Kind::Absent, ""});
}

// The two added names sort far apart, so a list with the additions simply appended after the
// declared names would fail the order check.
TEST_F(GameStateTest, namesListsDeclaredAndAddedNamesSorted) {
    GameState::set("zzAdded", 1);
    GameState::set("aaAdded", 1);
    const auto names = GameState::names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* name : {"zzAdded", "aaAdded", "score", "text3", "useCustomTransitionTime", "nativeGameWidth"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // Sorting alone would allow duplicates, so one declared name is counted as well.
    EXPECT_EQ(std::count(names.begin(), names.end(), "score"), 1);
    for (const auto& name : names) {
        const bool added = name == "zzAdded" || name == "aaAdded";
        // Checks both directions at once: the two added names must not count as declared, and
        // everything else in the list must.
        EXPECT_EQ(GameState::isDeclared(name), !added) << name;
    }
}

// Covers both sorts of variable: declared ones return to their start values, where score goes back
// to NaN and not to 0, and added ones vanish.
TEST_F(GameStateTest, resetRestoresStartValuesAndDropsAddedNames) {
    GameState::set("score", 5);
    GameState::set("allowResize", false);
    GameState::set("extra", "x");
    GameState::reset();
    expectValue("score", {Kind::Number, "NaN"});
    expectValue("allowResize", {Kind::Boolean, "true"});
    expectValue("extra", {Kind::Absent, ""});
    const auto names = GameState::names();
    // Reading Absent would not prove that the name is gone from the listing, so the list is
    // searched too.
    EXPECT_EQ(std::count(names.begin(), names.end(), "extra"), 0);
}

// Init moves several variables away from their declared start values: currentScene goes from NaN
// to 0 and cheatsOn from NoValue to a text.
TEST_F(GameStateTest, initSetsTheStartUpValuesAndTheGameName) {
    initWith(fixture("config-small.xml"));
    struct Case {
        const char* name;
        Expected expected;
    };
    // The switches hold the texts "true" and "false", not Booleans. Since the text "false" counts
    // as true in toBoolean, code reading them has to compare the text. hintPower is still NaN at
    // this point; its 1000 comes from setDefaults.
    for (const Case& c : {
             Case{"gameRunning", {Kind::Boolean, "false"}},
             Case{"currentScene", {Kind::Number, "0"}},
             Case{"playCount", {Kind::Number, "0"}},
             Case{"disableSceneTransitions", {Kind::Text, "false"}},
             Case{"disableMenuTransitions", {Kind::Text, "false"}},
             Case{"controlMode", {Kind::Text, "mouse"}},
             Case{"dragTolerance", {Kind::Text, "20"}},
             Case{"musicOn", {Kind::Text, "true"}},
             Case{"soundsOn", {Kind::Text, "true"}},
             Case{"hintsOn", {Kind::Text, "true"}},
             Case{"cheatsOn", {Kind::Text, "false"}},
             Case{"playerName", {Kind::Text, "playerName"}},
             Case{"highScoresStatus", {Kind::Text, "High Score Status: Waiting"}},
             Case{"fullScreenMode", {Kind::Text, "false"}},
             Case{"showAltWinBox", {Kind::Text, "true"}},
             Case{"bubbleRevealed", {Kind::Text, "false"}},
             Case{"showNext", {Kind::Text, "false"}},
             Case{"text1", {Kind::Text, "false"}},
             Case{"text5", {Kind::Text, "false"}},
             Case{"matchClick", {Kind::Text, "true"}},
             Case{"gameName", {Kind::Text, "fixture game"}},
             Case{"hintPower", {Kind::Number, "NaN"}},
         }) {
        expectValue(c.name, c.expected);
    }
    // The last step loads the saved progress, which gives every loaded scene a score.
    EXPECT_FALSE(GameState::get("scene0score").isAbsent());
}

// A well-formed document lacking the element is no error: the start value gameNameNotDefined is
// replaced by an empty text.
TEST_F(GameStateTest, initWithoutAGameNameElementGivesTheEmptyName) {
    initWith("<difGame><config/></difGame>");
    expectValue("gameName", {Kind::Text, ""});
}

// The element is never closed. The error surfaces from init and not from setSource, which stands
// outside the expectation, and init lets it through to the caller.
TEST_F(GameStateTest, initPassesOnAConfigurationThatIsNoXml) {
    core::DataXML::setSource("<difGame>");
    EXPECT_THROW(GameState::init(), core::ConfigError);
}

// The first three writes move variables off their defaults, so the checks on them prove a real
// reset. hintPower goes from 20 back to 1000, not to 0 like the counters.
TEST_F(GameStateTest, setDefaultsResetsThePerGameCounters) {
    GameState::set("showNext", "true");
    GameState::set("missedClicks", 7);
    GameState::set("hintPower", 20);
    GameState::setDefaults();
    for (const char* name :
         {"differencesNeededToAdvance", "level", "missedClicks", "smallHintsUsed", "mediumHintsUsed", "largeHintsUsed"})
        expectValue(name, {Kind::Number, "0"});
    expectValue("showNext", {Kind::Text, "false"});
    expectValue("hintPower", {Kind::Number, "1000"});
}

// Starts each action test from the state init leaves. The tests lean on it: text1 is Text "false"
// and musicOn Text "true", whereas text5, for one, has no value before init.
class GameStateActionsTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        initWith(fixture("config-small.xml"));
    }
};

// The action passes on a text, so the usual conversion applies: "false" switches a Boolean on, and
// only the empty argument switches it off. Spaces around an argument are kept.
TEST_F(GameStateActionsTest, setVarWritesTheTextConvertedForTheVariable) {
    struct Case {
        const char* action;
        const char* name;
        Expected expected;
    };
    // The order of the rows matters: the last one expands {score}, which reads "NaN" because an
    // earlier row wrote "abc" to score.
    for (const Case& c : {
             Case{"setVar,useCustomTransition,false", "useCustomTransition", {Kind::Boolean, "true"}},
             Case{"setVar,useCustomTransition,", "useCustomTransition", {Kind::Boolean, "false"}},
             Case{"setVar,score,120", "score", {Kind::Number, "120"}},
             Case{"setVar,score,abc", "score", {Kind::Number, "NaN"}},
             Case{"setVar,difficultyLevel,2.9", "difficultyLevel", {Kind::Number, "2"}},
             Case{"setVar,allowResize,false", "allowResize", {Kind::Boolean, "true"}},
             Case{"setVar,newName, spaced ", "newName", {Kind::Text, " spaced "}},
             Case{"setVar,musicVolume,{score}", "musicVolume", {Kind::Text, "NaN"}},
         }) {
        ActionManager::doAction(c.action);
        expectValue(c.name, c.expected);
    }
}

// Placeholders are expanded before the action is split at its commas. "setVar,{v}" becomes
// "setVar,a,b", so the variable a receives "b" and v is only read.
TEST_F(GameStateActionsTest, setVarOfAPlaceholderHoldingACommaSetsTheNamedVariable) {
    GameState::set("v", "a,b");
    ActionManager::doAction("setVar,{v}");
    expectValue("a", {Kind::Text, "b"});
}

// setVar takes exactly two arguments and toggleVar exactly one. "Hello, world" is split at its
// comma and makes three, so a text with a comma cannot be given directly.
TEST_F(GameStateActionsTest, wrongArgumentCountsRaiseAndChangeNothing) {
    for (const char* action :
         {"setVar,text1", "setVar,text1,Hello, world", "setVar", "toggleVar", "toggleVar,text1,x"}) {
        EXPECT_THROW(ActionManager::doAction(action), ActionError) << action;
        // Checked after every action, so a failing call that had already written to text1 would
        // show up at once.
        expectValue("text1", {Kind::Text, "false"});
    }
}

// A value counts as on when it is 1, "1", "true" or Boolean true, and toggling turns it off; the
// others tried here turn on. The result is a Boolean that the variable then converts, so musicOn
// stays a text.
TEST_F(GameStateActionsTest, toggleVarFlipsTextsNumbersAndBooleans) {
    ActionManager::doAction("toggleVar,musicOn");
    expectValue("musicOn", {Kind::Text, "false"});
    ActionManager::doAction("toggleVar,musicOn");
    expectValue("musicOn", {Kind::Text, "true"});

    // Toggling an unknown name creates it, starting from off, so the first toggle gives true.
    ActionManager::doAction("toggleVar,neverWritten");
    expectValue("neverWritten", {Kind::Boolean, "true"});
    EXPECT_EQ(core::Utility::replaceText("{neverWritten}"), "true");
    ActionManager::doAction("toggleVar,neverWritten");
    expectValue("neverWritten", {Kind::Boolean, "false"});

    struct Case {
        GameValue before;
        Expected after;
    };
    // "yes" and 2 would be true in toBoolean but are not on for the toggle, so they become true
    // and not false.
    for (const Case& c : {Case{1, {Kind::Boolean, "false"}}, Case{"1", {Kind::Boolean, "false"}},
                          Case{"true", {Kind::Boolean, "false"}}, Case{"false", {Kind::Boolean, "true"}},
                          Case{"yes", {Kind::Boolean, "true"}}, Case{2, {Kind::Boolean, "true"}},
                          Case{GameValue::fromConfig("true"), {Kind::Boolean, "false"}}}) {
        // Each row overwrites the Boolean that the toggle before it left, so the rows do not
        // depend on each other.
        GameState::set("added", c.before);
        ActionManager::doAction("toggleVar,added");
        expectValue("added", c.after);
    }

    // The declared number stores the toggled Boolean as 0 or 1, and 1 is recognised as on the next
    // time round.
    GameState::set("score", 1);
    ActionManager::doAction("toggleVar,score");
    expectValue("score", {Kind::Number, "0"});
    ActionManager::doAction("toggleVar,score");
    expectValue("score", {Kind::Number, "1"});
}

// The same word gives opposite results by kind: the text "true" compares with Boolean true as NaN
// against 1 and is not equal, while the toggle stores a value that is.
TEST_F(GameStateActionsTest, particleSwitchOnlyCountsTheLooseBooleanTrue) {
    ActionManager::doAction("setVar,disableParticleEffects,true");
    EXPECT_FALSE(GameState::get("disableParticleEffects").looseEquals(true));
    // Needed before the toggle: the text "true" left by setVar counts as on there, so toggling it
    // would switch off.
    GameState::reset();
    ActionManager::doAction("toggleVar,disableParticleEffects");
    EXPECT_TRUE(GameState::get("disableParticleEffects").looseEquals(true));
}

} // namespace
} // namespace engine
