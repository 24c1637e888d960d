/*
 * Feeds action strings to the static ActionManager and compares what recording callbacks received
 * with the expected calls. The recorders write each call as text into one list, so a single
 * comparison covers order, repetition and argument splitting. A string is split at semicolons,
 * then placeholders are replaced in each piece, then the piece is split at commas, and the first
 * part is looked up as the action name. An unknown name is logged and its piece goes to the
 * handler registered as DEFAULT, if there is one. The callbacks belong to ActionManager rather
 * than to a test object, so they stay registered between calls of doAction.
 */
#include "engine/core/ActionManager.h"

#include "tests/support/CleanEngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace engine::core {
namespace {

using runtime::core::Log;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ActionManagerTest : public test::CleanEngineTest {
protected:
    // Every call of a recording callback, as "tag(arg|arg)".
    std::vector<std::string> calls;

    // Each call builds a new callback object, even for a tag used before, so keep the returned
    // pointer if the test has to unregister it. The lambda holds the fixture's this pointer and
    // must not run after the fixture is gone.
    ActionCallbackPtr recorder(const std::string& tag, int minArgs = 0, int maxArgs = ActionCallback::OPEN_ENDED) {
        return ActionCallback::make(minArgs, maxArgs, [this, tag](const std::vector<std::string>& args) {
            std::string call = tag + "(";
            // The separator goes before every argument but the first, so "a", "" and "b" become
            // a||b. One empty argument leaves the same text as no argument at all: tag().
            for (size_t i = 0; i < args.size(); ++i) call += (i ? "|" : "") + args[i];
            calls.push_back(call + ")");
        });
    }

    // Uses one string as both action name and tag. The callback pointer isn't returned, so a test
    // that unregisters must call recorder() itself.
    void registerRecorder(const std::string& name, int minArgs = 0, int maxArgs = ActionCallback::OPEN_ENDED) {
        ActionManager::registerAction(name, recorder(name, minArgs, maxArgs));
    }
};

TEST_F(ActionManagerTest, callbacksRunInRegistrationOrderWithTheCommaArguments) {
    auto twice = recorder("twice");
    ActionManager::registerAction("go", recorder("first"));
    ActionManager::registerAction("go", twice);
    ActionManager::registerAction("go", twice);
    // The empty text between the two commas is kept as an argument. Registering the same pointer
    // twice makes two entries, and both run.
    ActionManager::doAction("go,a,,b");
    EXPECT_THAT(calls, ElementsAre("first(a||b)", "twice(a||b)", "twice(a||b)"));
}

TEST_F(ActionManagerTest, namesAndArgumentsKeepTheirWhiteSpaceAndCase) {
    registerRecorder("showMenu");
    registerRecorder("externalAPICall");
    // The space after the comma belongs to the argument and is not trimmed.
    ActionManager::doAction("showMenu, credits");
    // Names are compared exactly: a capital E here, or a leading space in the next call, makes a
    // different name that nothing is registered for.
    ActionManager::doAction("ExternalAPICall,x");
    ActionManager::doAction(" showMenu,x");
    EXPECT_THAT(calls, ElementsAre("showMenu( credits)"));
    EXPECT_TRUE(Log::contains("Unhandled action: ExternalAPICall"));
    EXPECT_TRUE(Log::contains("Unhandled action:  showMenu"));
}

TEST_F(ActionManagerTest, semicolonsSplitPiecesAndEmptyPiecesReachTheDefaultHandler) {
    registerRecorder("stopMusic");
    registerRecorder("stopSounds");
    // The range 1..1 matters: an empty piece arrives as one empty argument, recorded as DEFAULT().
    // If it arrived as no argument, the count check would throw.
    registerRecorder("DEFAULT", 1, 1);
    ActionManager::doAction("stopMusic;;stopSounds");
    EXPECT_THAT(calls, ElementsAre("stopMusic()", "DEFAULT()", "stopSounds()"));

    calls.clear();
    // A trailing semicolon leaves one more, empty piece after it, which is handled like an empty
    // piece in the middle.
    ActionManager::doAction("stopMusic;");
    EXPECT_THAT(calls, ElementsAre("stopMusic()", "DEFAULT()"));

    calls.clear();
    // Splitting an empty string still gives one empty piece, so the default handler runs once.
    ActionManager::doAction("");
    EXPECT_THAT(calls, ElementsAre("DEFAULT()"));
}

TEST_F(ActionManagerTest, theDefaultHandlerGetsTheWholeReplacedPiece) {
    registerRecorder("DEFAULT", 1, 1);
    GameState::set("currentMenuScreen", "credits");
    // The default handler takes exactly one argument, so getting "hideMenu,a,b" without an error
    // shows that the piece is passed on unsplit. The placeholder has already become "credits" by
    // then.
    ActionManager::doAction("showMenu,{currentMenuScreen};hideMenu,a,b");
    EXPECT_THAT(calls, ElementsAre("DEFAULT(showMenu,credits)", "DEFAULT(hideMenu,a,b)"));
    // The log line names just the part before the first comma, while the handler gets the entire
    // piece.
    EXPECT_THAT(Log::lines(), ElementsAre("Unhandled action: showMenu", "Passing to the default handler:",
                                          "Unhandled action: hideMenu", "Passing to the default handler:"));
}

TEST_F(ActionManagerTest, withoutADefaultHandlerAnUnregisteredNameIsOnlyLogged) {
    registerRecorder("other");
    ActionManager::doAction("showMenu,credits");
    EXPECT_TRUE(calls.empty());
    EXPECT_THAT(Log::lines(), ElementsAre("Unhandled action: showMenu"));
}

TEST_F(ActionManagerTest, placeholdersAreReplacedAfterTheSemicolonSplitAndBeforeTheCommaSplit) {
    registerRecorder("setVar");
    registerRecorder("DEFAULT", 1, 1);
    GameState::set("v", "a,b");
    GameState::set("w", "stopMusic;stopSounds");
    // The comma inside the value of v still splits, because replacement comes first: setVar gets
    // two arguments, a and b.
    ActionManager::doAction("setVar,{v}");
    // The semicolon inside the value of w comes too late to split. The text stays one piece, and
    // since it has no comma the whole of it is the action name, which is unregistered.
    ActionManager::doAction("{w}");
    EXPECT_THAT(calls, ElementsAre("setVar(a|b)", "DEFAULT(stopMusic;stopSounds)"));
}

TEST_F(ActionManagerTest, unregisterRemovesTheFirstOccurrenceAndKeepsTheList) {
    auto cont = recorder("continue");
    ActionManager::registerAction("continue", cont);
    ActionManager::registerAction("continue", cont);
    registerRecorder("DEFAULT", 1, 1);

    // Two entries hold the same pointer. One removal takes out one of them, so the action still
    // runs once.
    ActionManager::unregisterAction("continue", cont);
    ActionManager::doAction("continue");
    EXPECT_THAT(calls, ElementsAre("continue()"));

    ActionManager::unregisterAction("continue", cont);
    // Removing a callback that is no longer listed, or from a name that was never registered, has
    // no effect and raises no error.
    ActionManager::unregisterAction("continue", cont); // no longer in the list
    ActionManager::unregisterAction("neverRegistered", cont);
    calls.clear();
    Log::clear();
    // The name stays known with an empty list. That counts as handled, so there is neither an
    // "Unhandled action" line nor a call of DEFAULT, unlike a name that was never registered.
    ActionManager::doAction("continue");
    EXPECT_TRUE(calls.empty()) << "an emptied list neither runs nor reaches the default handler";
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(ActionManagerTest, unregisterMatchesTheCallbackNotAnEqualOne) {
    auto a = recorder("a");
    ActionManager::registerAction("x", a);
    // This recorder has the same tag but is another object, so it matches nothing in the list. The
    // next call has the right pointer under the wrong name and leaves "x" alone too.
    ActionManager::unregisterAction("x", recorder("a"));
    ActionManager::unregisterAction("y", a);
    ActionManager::doAction("x");
    EXPECT_THAT(calls, ElementsAre("a()"));
}

TEST_F(ActionManagerTest, aWrongArgumentCountEndsTheWholeRun) {
    registerRecorder("before");
    registerRecorder("setVar", 2, 2);
    registerRecorder("after");
    // This second callback would accept any number of arguments, but the error raised for the
    // first one ends the run before its turn.
    ActionManager::registerAction("setVar", recorder("secondSetVar"));
    try {
        ActionManager::doAction("before;setVar,text1;after");
        FAIL() << "no ActionError";
    } catch (const ActionError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"setVar\""));
        EXPECT_THAT(e.what(), HasSubstr("takes 2 arguments but was given 1"));
    }
    EXPECT_THAT(calls, ElementsAre("before()"));
    // Text with a comma in it counts as two arguments: "text1", "Hello" and " world" make three
    // where two are allowed.
    EXPECT_THROW(ActionManager::doAction("setVar,text1,Hello, world"), ActionError);
    EXPECT_THAT(calls, ElementsAre("before()"));
}

TEST_F(ActionManagerTest, argumentRangesAreChecked) {
    struct Case {
        int minArgs;
        int maxArgs;
        size_t count;
        bool accepted;
    };
    // Both ends of a range are included. OPEN_ENDED lifts the upper limit alone: with a minimum of
    // 1, 40 arguments pass and 0 still fail. The callbacks are asked for their verdict and not
    // run, so a null function is enough.
    for (const Case& c :
         {Case{0, 0, 0, true}, Case{0, 0, 1, false}, Case{1, 2, 0, false}, Case{1, 2, 2, true}, Case{1, 2, 3, false},
          Case{1, ActionCallback::OPEN_ENDED, 1, true}, Case{1, ActionCallback::OPEN_ENDED, 40, true},
          Case{1, ActionCallback::OPEN_ENDED, 0, false}}) {
        EXPECT_EQ(ActionCallback::make(c.minArgs, c.maxArgs, nullptr)->accepts(c.count), c.accepted)
            << c.minArgs << ".." << c.maxArgs << " given " << c.count;
    }
}

TEST_F(ActionManagerTest, argumentCountMessagesNameTheRange) {
    ActionManager::registerAction("none", recorder("none", 0, 0));
    ActionManager::registerAction("range", recorder("range", 1, 2));
    ActionManager::registerAction("open", recorder("open", 1));
    // Turns the error into its text, so each expectation can compare the full wording. "no error"
    // makes a call that fails to throw show up as a mismatch.
    auto messageOf = [](const char* text) {
        try {
            ActionManager::doAction(text);
        } catch (const ActionError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // One comma followed by text is one argument, while a bare name such as "range" gives none.
    // The wording depends on the range: nothing allowed, two bounds, or a lower bound alone.
    EXPECT_EQ(messageOf("none,x"), "Action \"none\" takes no arguments but was given 1");
    EXPECT_EQ(messageOf("range"), "Action \"range\" takes 1 to 2 arguments but was given 0");
    EXPECT_EQ(messageOf("open"), "Action \"open\" takes at least 1 argument but was given 0");
}

TEST_F(ActionManagerTest, anErrorOfACallbackPassesOutAndStopsLaterPieces) {
    // The exception is no ActionError. It leaves doAction as a runtime_error, and the piece after
    // the semicolon is not started.
    ActionManager::registerAction("fail",
                                  ActionCallback::make(0, 0, [](const auto&) { throw std::runtime_error("broken"); }));
    registerRecorder("after");
    EXPECT_THROW(ActionManager::doAction("fail;after"), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionManagerTest, aRunKeepsToTheListAsItWasWhenItBegan) {
    auto late = recorder("late");
    auto removed = recorder("removed");
    // This callback changes the list it is being run from. The run must therefore work on its own
    // copy of the list: "removed" still gets its turn and "late" has to wait.
    ActionManager::registerAction("go", ActionCallback::make(0, 0, [&](const auto&) {
                                      calls.push_back("changer()");
                                      ActionManager::registerAction("go", late);
                                      ActionManager::unregisterAction("go", removed);
                                  }));
    ActionManager::registerAction("go", removed);
    ActionManager::doAction("go");
    EXPECT_THAT(calls, ElementsAre("changer()", "removed()"));

    calls.clear();
    // By now the list is the changer and one "late". The changer adds "late" a second time during
    // this run, but that entry waits as well, so a single late() is recorded.
    ActionManager::doAction("go");
    EXPECT_THAT(calls, ElementsAre("changer()", "late()")) << "the late callback joins the next run";
}

TEST_F(ActionManagerTest, nestedRunsCompleteBeforeTheOuterRunGoesOn) {
    ActionManager::registerAction("outer", ActionCallback::make(0, 0, [&](const auto&) {
                                      calls.push_back("outer()");
                                      // doAction is entered again while the outer call is still
                                      // running. Both inner pieces finish before "last", so the
                                      // state of the outer run must survive the nested one.
                                      ActionManager::doAction("inner,1;inner,2");
                                  }));
    registerRecorder("inner");
    registerRecorder("last");
    ActionManager::doAction("outer;last");
    EXPECT_THAT(calls, ElementsAre("outer()", "inner(1)", "inner(2)", "last()"));
}

TEST_F(ActionManagerTest, clearKeepsTheDefaultFlagAndResetDropsIt) {
    registerRecorder("DEFAULT", 1, 1);
    registerRecorder("go");
    // clear() drops the callbacks but still remembers that a default handler was registered. The
    // log therefore announces the hand-over although no callback is left to run.
    ActionManager::clear();
    ActionManager::doAction("go");
    EXPECT_TRUE(calls.empty());
    EXPECT_THAT(Log::lines(), ElementsAre("Unhandled action: go", "Passing to the default handler:"));

    Log::clear();
    // After reset() that memory is gone too, and the second log line disappears.
    ActionManager::reset();
    ActionManager::doAction("go");
    EXPECT_THAT(Log::lines(), ElementsAre("Unhandled action: go"));
}

} // namespace
} // namespace engine::core
