// The game's action table on the real game: every case on both roads (the registry's default
// handler and direct calls), the four names that act differently on the two, the parameters
// of every call, the menu cases, "setScene", the key N and full screen.
#include "tests/engine/GameFlowFixture.h"

#include "engine/FullScreenDisabledPopup.h"
#include "engine/menu/MenuItemBase.h"

#include <set>

namespace engine::test {

using Trace = std::vector<std::string>;

// Adds to the flow fixture a standard game in play and a way to send one action down either road.
// The tests then read what happened from the game state, the shown menu and the log, mostly from a
// mark taken just before the action.
class ActionTableTest : public GameFlowFixture {
protected:
    // BUS sends the action through the registry, DIRECT calls the action table itself.
    enum class Road { BUS, DIRECT };

    // The in-game bar shows a text built once, from the game-state key "word".
    static std::string wordBar() {
        // Because the text is built once, a later change of "word" does not show by itself. The
        // "setTranslation" row uses this to prove that the action rebuilds it.
        return "<menu id=\"interface\" sceneX=\"10\" sceneY=\"10\" sceneWidth=\"202\" sceneHeight=\"100\">"
               "<item type=\"static\" medium=\"text\" text=\"{word}\" width=\"100\" height=\"20\"/></menu>";
    }
    // A started game at scene 0 (whose scene audio is "voice"), the change into it over.
    void play() {
        // The game started here counts as the first play, so a row that starts another one expects
        // a "playCount" of 2. The final settle() lets the scene change end, so that a row does not
        // see its leftovers.
        registerPictures();
        start(document("sceneAudio=\"voice\"", TIME_BONUS, wordBar()), [] { GameState::set("word", "old"); });
        bus("startGame");
        settle();
    }
    void run(Road road, const std::string& action) {
        if (road == Road::BUS)
            bus(action);
        else
            direct(action);
    }
    // A stage that takes full screen when asked.
    void allowFullScreen() {
        // The handler reports the change to the stage before it returns true. Without a handler
        // the stage refuses, which other tests use.
        stage().setFullScreenHandler([this](bool want) {
            stage().fullScreenChanged(want);
            return true;
        });
    }
    // A hidden manager gives an empty name, so a comparison with a menu name also proves that the
    // menu is visible.
    std::string shownMenu() const {
        return game_->menuScreenManager->visible() ? game_->menuScreenManager->currentMenuName() : "";
    }
    // `from` is a log position taken with logSize(); lines before it are left out.
    Trace sounds(size_t from) const { return trace({"playing sound:"}, from); }
    Trace events(size_t from) const { return trace({"event "}, from); }
};

// Runs each row twice, once per road, on a freshly started game each time, and checks the row list
// against the table's own list of names.
TEST_F(ActionTableTest, EveryCaseActsOnBothRoads) {
    using Check = std::function<void(Road road, size_t mark)>;
    // Declared outside the rows because the arrange step of "checkMusic" writes it and its check
    // reads it.
    size_t voiceStarts = 0;
    struct Row {
        std::string action;
        std::function<void()> arrange;
        Check check;
        // False for the four names that something other than the table handles on the bus:
        // "externalAPICall", "setVar", "openURL" and "playSound". The log must then show no table
        // line for the bus call.
        bool busReachesTable = true;
    };
    // Checks the screen and the recorded state separately, since a menu could be shown without
    // being recorded.
    auto menuShown = [this](const char* menu) {
        return [this, menu](Road, size_t) {
            EXPECT_EQ(shownMenu(), menu);
            EXPECT_EQ(text("currentMenuScreen"), menu);
        };
    };
    // The whole list is compared, so a second sound, or a different one, fails the row as well.
    auto soundPlayed = [this](const char* sound) {
        return
            [this, sound](Road, size_t mark) { EXPECT_EQ(sounds(mark), Trace{std::string("playing sound:") + sound}); };
    };
    auto eventSent = [this](const std::string& line) {
        return [this, line](Road, size_t mark) { EXPECT_EQ(events(mark), Trace{line}); };
    };
    // Shared by "cheatWin", "gotoWin" and "showWin", which all have to end the game, show the won
    // menu and unlock hard mode.
    auto won = [this](Road, size_t) {
        EXPECT_EQ(shownMenu(), "won");
        EXPECT_FALSE(GameState::get("gameRunning").toBoolean());
        EXPECT_EQ(text("hardModeUnlocked"), "true");
    };
    auto sceneShown = [this](int n) { return [this, n](Road, size_t) { EXPECT_EQ(screen().currentSceneNumber, n); }; };
    // Only the first event is compared, because more may follow it. The allowed time falls with
    // the level: 150 at 0, 120 at 1 and 90 at 2. "startGameEasy" is arranged with level 2 first,
    // so that the return to 0 is visible.
    auto newGame = [this](int level, double allowed) {
        return [this, level, allowed](Road, size_t mark) {
            EXPECT_EQ(events(mark).front(), "event newGameStarted \"null\"");
            EXPECT_EQ(number("playCount"), 2);
            EXPECT_EQ(number("difficultyLevel"), level);
            EXPECT_EQ(number("timeAllowed"), allowed);
        };
    };
    // The toggles start from "true" in a new game, so one call must leave "false".
    auto flipped = [](const char* key) { return [key](Road, size_t) { EXPECT_EQ(text(key), "false"); }; };
    auto fullScreen = [this](Road, size_t) {
        EXPECT_EQ(text("fullScreenMode"), "true");
        EXPECT_EQ(stage().displayState(), runtime::display::StageDisplayState::FULL_SCREEN);
    };
    // Each row gives the action, what to arrange after play() (null for nothing), the check and,
    // where needed, the false for the bus. The gallery rows show the wrap over scenes 0 to 2:
    // advancing from 2 gives 0, retreating from 0 gives 2.
    const std::vector<Row> rows = {
        {"externalAPICall,moreGames", nullptr,
         [this](Road road, size_t mark) {
             EXPECT_EQ(events(mark),
                       Trace{road == Road::DIRECT ? "event moreGames \"\"" : "event moreGames \"undefined\""});
         },
         false},
        {"hideMenu",
         [this] {
             // This menu stops the scene timer and the hint timer, as its own row checks, so
             // finding both running afterwards shows that "hideMenu" started them again.
             bus("showOptionsFromGame");
             settle();
         },
         [this](Road, size_t mark) {
             EXPECT_EQ(text("currentMenuScreen"), "none");
             EXPECT_FALSE(game_->menuScreenManager->visible());
             EXPECT_TRUE(game_->transitionManager()->playing());
             EXPECT_TRUE(screen().curScene->timer.running());
             EXPECT_TRUE(screen().hintTimer->running());
             EXPECT_EQ(trace({"ActionManager:gamersafeCheckMenu"}, mark).size(), 1u);
         }},
        {"showMenu,credits", nullptr,
         [this](Road, size_t mark) {
             EXPECT_EQ(shownMenu(), "credits");
             // The game start left "none" as the current menu, and that is what gets recorded as
             // the previous one.
             EXPECT_EQ(text("previousMenu"), "none");
             EXPECT_TRUE(game_->transitionManager()->playing());
             EXPECT_EQ(trace({"ActionManager:gamersafeCheckMenu"}, mark).size(), 1u);
         }},
        {"advanceGame", nullptr,
         [this](Road, size_t mark) {
             EXPECT_EQ(screen().currentSceneNumber, 1);
             EXPECT_EQ(events(mark).front(), "event sceneAdvanceRuzu \"null\"");
         }},
        {"setTranslation", [] { GameState::set("word", "new"); },
         [this](Road, size_t) {
             // The arrange step changed "word" after the bar was built with "old", so "new" can
             // only come from the rebuilt text.
             auto widget = screen().hudMenuManager()->currentMenu()->menuList().at(0)->myItem();
             EXPECT_EQ(widget->textField()->text(), "new");
         }},
        {"setVar,word,{gameName}", nullptr,
         [](Road road, size_t) { EXPECT_EQ(text("word"), road == Road::DIRECT ? "{gameName}" : "flow test"); }, false},
        {"setVariable,word,{gameName}", nullptr,
         [](Road road, size_t) { EXPECT_EQ(text("word"), road == Road::DIRECT ? "{gameName}" : "flow test"); }},
        {"openURL,https://example.com/?game={gameName}", nullptr,
         [this](Road road, size_t) {
             // The placeholder is filled in on both roads here, unlike in the "setVar" rows, where
             // a direct call keeps the braces. The roads differ in the music, which only the
             // direct call turns off.
             EXPECT_EQ(opener_->opened(), Trace{"https://example.com/?game=flow test"});
             EXPECT_EQ(text("musicOn"), road == Road::DIRECT ? "false" : "true");
         },
         false},
        {"submitScore", nullptr, eventSent("event submitScore \"buttonTrigger\"")},
        {"openFriends", nullptr, eventSent("event openFriends \"openFriends\"")},
        {"viewScores", nullptr, eventSent("event viewScores \"buttonTrigger\"")},
        {"showCredits", nullptr, menuShown("credits")},
        {"showMainMenu", nullptr, menuShown("root")},
        {"showOptions", nullptr,
         [&, this](Road road, size_t mark) {
             menuShown("optionsFromGame")(road, mark);
             // Here the scene goes on behind the menu. "showOptionsFromGame" shows the same menu
             // but stops both timers.
             EXPECT_TRUE(screen().curScene->timer.running());
         }},
        {"showOptionsFromGame", nullptr,
         [&, this](Road road, size_t mark) {
             menuShown("optionsFromGame")(road, mark);
             EXPECT_FALSE(screen().curScene->timer.running());
             EXPECT_FALSE(screen().hintTimer->running());
         }},
        {"quitAndSubmit", nullptr,
         [this](Road, size_t mark) {
             EXPECT_EQ(sounds(mark), Trace{"playing sound:gameWin"});
             EXPECT_EQ(events(mark), Trace{"event autoSubmitScore \"quitAndSubmit\""});
             EXPECT_EQ(number("currentScene"), 0);
             EXPECT_EQ(shownMenu(), "won");
             EXPECT_FALSE(GameState::get("gameRunning").toBoolean());
             // The type is checked first, so that a value which merely converts to false does not
             // pass.
             EXPECT_TRUE(GameState::get("showHardWinScreen").isBoolean());
             EXPECT_FALSE(GameState::get("showHardWinScreen").toBoolean());
         }},
        {"playFullScreen", [this] { allowFullScreen(); },
         [&, this](Road road, size_t mark) {
             // Both halves are checked: the stage is in full screen, and a new game has begun.
             fullScreen(road, mark);
             EXPECT_EQ(events(mark).front(), "event newGameStarted \"null\"");
         }},
        {"setNextScene,2", nullptr,
         [](Road, size_t) {
             // The action only notes the next scene here; both the flag and the number have to be
             // set.
             EXPECT_TRUE(GameState::get("customNextSceneFlag").toBoolean());
             EXPECT_EQ(number("nextSceneNumber"), 2);
         }},
        {"setScene,2", nullptr, sceneShown(2)},
        {"advanceGallery", [] { GameState::set("galleryScene", 2); },
         [](Road, size_t) { EXPECT_EQ(number("galleryScene"), 0); }},
        {"retreatGallery", nullptr,
         [](Road, size_t) { EXPECT_EQ(number("galleryScene"), 2) << "from no number, i.e. 0"; }},
        {"exitFullScreen",
         [this] {
             // Full screen has to be entered first, otherwise the normal state expected below
             // would prove nothing.
             allowFullScreen();
             direct("goFullscreen");
         },
         [this](Road, size_t) {
             EXPECT_EQ(text("fullScreenMode"), "false");
             EXPECT_EQ(stage().displayState(), runtime::display::StageDisplayState::NORMAL);
         }},
        {"goFullscreen", [this] { allowFullScreen(); }, fullScreen},
        {"fullScreenSelector", [this] { allowFullScreen(); },
         [&, this](Road road, size_t mark) {
             fullScreen(road, mark);
             EXPECT_EQ(shownMenu(), "sceneSelect");
         }},
        {"startGame", nullptr, newGame(0, 150)},
        {"startGameEasy", [] { GameState::set("difficultyLevel", 2); }, newGame(0, 150)},
        {"startGameMedium", nullptr, newGame(1, 120)},
        {"startGameHard", nullptr, newGame(2, 90)},
        {"gotoSceneName,b", nullptr,
         [this](Road, size_t mark) {
             EXPECT_EQ(screen().currentSceneNumber, 2);
             EXPECT_EQ(sounds(mark), Trace{"playing sound:sceneAdvance"});
         }},
        {"cheatWin", nullptr, won},
        {"gotoWin", nullptr, won},
        {"showWin", nullptr, won},
        {"setFullScreen", [this] { allowFullScreen(); }, fullScreen},
        {"toggleFullScreen", [this] { allowFullScreen(); }, fullScreen},
        {"showFullscreenDisabled", nullptr,
         [this](Road, size_t) {
             const auto& layers = game_->overlayLayer->children();
             // The notice must be the topmost child of the overlay; the cast gives null for any
             // other type.
             EXPECT_NE(std::dynamic_pointer_cast<FullScreenDisabledPopup>(layers.back()), nullptr);
         }},
        {"showNextScene", nullptr, sceneShown(1)},
        {"showPreviousScene", [] { bus("setScene,2"); }, sceneShown(1)},
        {"showHint1", nullptr,
         [this](Road, size_t mark) {
             EXPECT_EQ(number("smallHintsUsed"), 1);
             // The small hint is silent, while the two larger ones each play their own sound.
             // Those two rows set "hintPower" beforehand, to 1000 and 2000.
             EXPECT_EQ(sounds(mark), Trace{});
         }},
        {"showHint2", [] { GameState::set("hintPower", 1000); },
         [&](Road road, size_t mark) {
             EXPECT_EQ(number("mediumHintsUsed"), 1);
             soundPlayed("hintShake")(road, mark);
         }},
        {"showHint3", [] { GameState::set("hintPower", 2000); },
         [&](Road road, size_t mark) {
             EXPECT_EQ(number("largeHintsUsed"), 1);
             soundPlayed("hintReveal")(road, mark);
         }},
        {"toggleMusic", nullptr,
         [this](Road, size_t) {
             // The variable and the channel are both checked, as a changed setting alone would not
             // stop the music.
             EXPECT_EQ(text("musicOn"), "false");
             EXPECT_FALSE(sound_->musicChannel()->isPlaying());
         }},
        {"toggleSounds", nullptr, flipped("soundsOn")},
        {"foundDifferenceSound", nullptr, soundPlayed("foundObject")},
        {"missedClickSound", nullptr, soundPlayed("missedClick")},
        {"nextSceneSound", nullptr, soundPlayed("sceneAdvance")},
        {"winSound", nullptr, soundPlayed("gameWin")},
        {"playBubbleSound", nullptr, soundPlayed("bubble")},
        {"buttonClickSound", nullptr, soundPlayed("buttonClick")},
        {"playMenuAudio,voice", nullptr, soundPlayed("voice")},
        {"playSceneAudio", nullptr, soundPlayed("voice")},
        {"playSound,voice", nullptr, soundPlayed("voice"), false},
        {"playHintSound", nullptr, [this](Road, size_t mark) { EXPECT_EQ(sounds(mark), Trace{}); }},
        {"mouseOverSound", nullptr, soundPlayed("mouseOver")},
        {"checkMusic",
         [&, this] {
             GameState::set("currentMusic", "voice");
             // "voice" is also the scene audio and may have started before, so the check compares
             // with this count instead of expecting exactly one start.
             voiceStarts = starts("voice");
         },
         [&, this](Road, size_t) {
             EXPECT_EQ(starts("voice"), voiceStarts + 1) << "the music changed to the track asked for";
         }},
        {"toggleCheats", nullptr, flipped("cheatsOn")},
        {"toggleHints", nullptr, flipped("hintsOn")},
    };

    // Every name of the table has its row.
    std::set<std::string> named;
    // The name is the part before the first comma: "showMenu,credits" gives "showMenu". Without a
    // comma find() returns npos and substr() keeps the whole text.
    for (const auto& r : rows) named.insert(r.action.substr(0, r.action.find(',')));
    for (std::string_view name : ActionManagerPellory::caseNames()) EXPECT_TRUE(named.count(std::string(name))) << name;
    // With every table name found above, equal sizes also rule out a row whose name the table does
    // not have. A new case in the table therefore needs a row here.
    EXPECT_EQ(named.size(), ActionManagerPellory::caseNames().size());

    for (const auto& r : rows)
        for (Road road : {Road::BUS, Road::DIRECT}) {
            SCOPED_TRACE(r.action + (road == Road::BUS ? " on the bus" : " given directly"));
            // The game is rebuilt for each road, so what one action leaves behind cannot help or
            // spoil the next.
            restart();
            play();
            if (r.arrange) r.arrange();
            // Taken after the arrange step, whose own actions would otherwise show up in the
            // checks.
            const size_t mark = logSize();
            run(road, r.action);
            const std::string name = r.action.substr(0, r.action.find(','));
            const bool reached = road == Road::DIRECT || r.busReachesTable;
            // The table logs a line for every call that reaches it, so an empty trace means that
            // the action was handled elsewhere.
            EXPECT_EQ(trace({("ActionManager:" + name).c_str()}, mark).empty(), !reached);
            r.check(road, mark);
        }
}

// "param1" and "param2" are game-state keys, which later actions can read. A third argument is not
// kept: "noSuchCase,a,b,c" leaves a and b.
TEST_F(ActionTableTest, EveryCallWritesItsFirstTwoArguments) {
    play();
    struct Case {
        const char* action;
        const char* param1; // null: no value
        const char* param2;
    } cases[] = {{"noSuchCase,a,b,c", "a", "b"},
                 {"noSuchCase,a", "a", nullptr},
                 {"noSuchCase", nullptr, nullptr},
                 {"noSuchCase,,", "", ""},
                 {"playHintSound,x,y", "x", "y"},
                 // A case that runs more actions: the arguments of the last one that reached the table.
                 {"showCredits,x,y", nullptr, nullptr},
                 {"hideMenu,x,y", nullptr, nullptr},
                 {"startGame,x,y", nullptr, nullptr},
                 {"showMenu,root,x", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        for (Road road : {Road::BUS, Road::DIRECT}) {
            // Each menu case then shows a menu that is not shown yet.
            direct("hideMenu");
            run(road, c.action);
            // Both are read right after the run, because the next action that reaches the table
            // writes them again.
            const GameValue p1 = GameState::get("param1"), p2 = GameState::get("param2");
            if (c.param1)
                EXPECT_TRUE(p1.isText(c.param1));
            else
                EXPECT_TRUE(p1.isNoValue());
            if (c.param2)
                EXPECT_TRUE(p2.isText(c.param2));
            else
                EXPECT_TRUE(p2.isNoValue());
        }
    }
    // Without a case the table reports nothing but its own line.
    const size_t mark = logSize();
    // An unknown name raises no error; its line in the log carries the full action with the
    // argument.
    direct("noSuchCase,1");
    EXPECT_EQ(trace({""}, mark), Trace{"ActionManager:noSuchCase,1"});
}

// Gives the same action on both roads one after the other in a single game, so the order of the
// recorded lines tells the roads apart. "setVar", the fourth name, is compared in the rows of
// EveryCaseActsOnBothRoads.
TEST_F(ActionTableTest, TheFourNamesRegisteredElsewhereActOnTheirOwnRoad) {
    play();
    // "playSound": the sound manager plays unless sounds are "false"; the table only when "true".
    GameState::set("soundsOn", "maybe");
    size_t mark = logSize();
    bus("playSound,voice");
    direct("playSound,voice");
    // Two calls, one sound: the value "maybe" is neither "true" nor "false" and so separates the
    // two conditions.
    EXPECT_EQ(sounds(mark), Trace{"playing sound:voice"});
    // "externalAPICall": a missing argument is "undefined" on the bus, the empty text given directly.
    mark = logSize();
    bus("externalAPICall,quitGame");
    direct("externalAPICall,quitGame");
    direct("externalAPICall");
    EXPECT_EQ(events(mark), (Trace{"event quitGame \"undefined\"", "event quitGame \"\"", "event  \"\""}));
    // "openURL": the third part is the source on the bus, only param2 given directly.
    bus("openURL,https://example.com/a,menu");
    direct("openURL,https://example.com/b,menu");
    EXPECT_EQ(opener_->opened(), (Trace{"https://example.com/a", "https://example.com/b"}));
    EXPECT_EQ(text("param2"), "menu");
    // The direct call came last, so its entry is at the back, with "undefined" as the source. The
    // bus call's entry before it has "menu".
    EXPECT_EQ(metrics().back(), "undefined/https://example.com/b");
    EXPECT_EQ(metrics().at(metrics().size() - 2), "menu/https://example.com/a");
}

// Follows "previousMenu" through root, credits and root again, then asks for the menu that is
// already on the screen.
TEST_F(ActionTableTest, ShowMenuOfTheMenuShownChangesNothingButThePictureBefore) {
    registerPictures();
    start(document());
    // The first menu, rendered by the game object itself, is not recorded.
    EXPECT_TRUE(GameState::get("currentMenuScreen").isNoValue());
    // Nothing was recorded as current before this call, so the previous menu comes out as an empty
    // text.
    bus("showMenu,root");
    EXPECT_EQ(text("previousMenu"), "");
    settle();
    bus("showMenu,credits");
    settle();
    EXPECT_EQ(text("previousMenu"), "root");
    bus("showMenu,root");
    settle();
    EXPECT_EQ(text("previousMenu"), "root") << "a return to the menu recorded as previous keeps it";
    EXPECT_EQ(shownMenu(), "root");

    const size_t mark = logSize();
    // The object is kept, not just its name, so that a menu rebuilt under the same name would be
    // noticed.
    const auto shownScreen = game_->menuScreenManager->currentMenu();
    // The placeholder becomes "root", which is the menu shown now. The call must then start no
    // transition and run no menu check.
    bus("showMenu,{previousMenu}");
    EXPECT_EQ(game_->menuScreenManager->currentMenu(), shownScreen);
    EXPECT_FALSE(game_->captureFirst()) << "the picture before is taken";
    EXPECT_FALSE(game_->transitionManager()->playing());
    EXPECT_TRUE(trace({"ActionManager:gamersafeCheckMenu"}, mark).empty());
}

// No game is started beforehand, so "setScene" itself has to start one. The cases give the scene
// as a plain number, a placeholder and a sum: "{two}" and "1+1" both lead to scene 2.
TEST_F(ActionTableTest, SetSceneStartsAGameThereWhileNoneRuns) {
    struct Case {
        const char* argument;
        int scene;
        bool fromStart;
    } cases[] = {{"0", 0, true}, {"2", 2, false}, {"{two}", 2, false}, {"1+1", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        restart();
        registerPictures();
        // The two saved scores differ, so the score after the start tells which scene's value was
        // taken: 40 for scene 0, 70 for scene 2.
        start(document(), [] {
            GameState::set("scene0score", 40);
            GameState::set("scene2score", 70);
            GameState::set("two", "2");
        });
        bus(std::string("setScene,") + c.argument);
        EXPECT_TRUE(GameState::get("gameRunning").toBoolean());
        EXPECT_EQ(screen().currentSceneNumber, c.scene);
        EXPECT_EQ(number("score"), c.scene == 0 ? 40 : 70) << "the score saved for that scene";
        const GameValue fromStart = GameState::get("playedFromStart");
        EXPECT_TRUE(fromStart.isBoolean());
        // Of these cases only scene 0 counts as played from the start.
        EXPECT_EQ(fromStart.toBoolean(), c.fromStart);
    }
}

// Tries the right key with cheats off, then the next key code with cheats on, and last both
// together. The first two must leave scene 0 in place, so neither condition is enough alone.
TEST_F(ActionTableTest, TheKeyNCompletesTheSceneOnlyWithCheatsOn) {
    play();
    GameState::set("cheatsOn", "false");
    stage().keyDown(ActionManagerPellory::CHEAT_KEY);
    EXPECT_EQ(screen().currentSceneNumber, 0);
    GameState::set("cheatsOn", "true");
    stage().keyDown(ActionManagerPellory::CHEAT_KEY + 1);
    EXPECT_EQ(screen().currentSceneNumber, 0);
    const size_t mark = logSize();
    // Has the same effect as "advanceGame": scene 1 is shown and the same event comes first.
    stage().keyDown(ActionManagerPellory::CHEAT_KEY);
    EXPECT_EQ(screen().currentSceneNumber, 1);
    EXPECT_EQ(events(mark).front(), "event sceneAdvanceRuzu \"null\"");
}

// Covers the toggle in both directions, then a stage that refuses. A refusal leaves the mode
// "false", sets "fullScreenDisabled" and adds one notice to the overlay.
TEST_F(ActionTableTest, FullScreenGoesBackAndARefusalOpensTheNotice) {
    play();
    allowFullScreen();
    direct("toggleFullScreen");
    EXPECT_EQ(stage().displayState(), runtime::display::StageDisplayState::FULL_SCREEN);
    direct("toggleFullScreen");
    EXPECT_EQ(stage().displayState(), runtime::display::StageDisplayState::NORMAL);
    EXPECT_EQ(text("fullScreenMode"), "false");

    // No handler: the stage refuses, as the headless runner does.
    stage().setFullScreenHandler(nullptr);
    // Counted before the first refusal, since the overlay may hold other children; the tests below
    // look at the growth.
    const size_t popups = game_->overlayLayer->numChildren();
    direct("toggleFullScreen");
    EXPECT_EQ(text("fullScreenMode"), "false");
    EXPECT_EQ(text("fullScreenDisabled"), "true");
    EXPECT_EQ(game_->overlayLayer->numChildren(), popups + 1);
    EXPECT_NE(std::dynamic_pointer_cast<FullScreenDisabledPopup>(game_->overlayLayer->children().back()), nullptr);
    // A refused "playFullScreen" still starts the game.
    const size_t mark = logSize();
    direct("playFullScreen");
    // The second refusal adds a notice of its own on top of the first, hence 2 more than at the
    // start.
    EXPECT_EQ(game_->overlayLayer->numChildren(), popups + 2);
    EXPECT_EQ(events(mark).front(), "event newGameStarted \"null\"");
}

// "playFullScreen" does two things that can fail. An error from the start of the game has to reach
// the caller and must not be taken for the stage's refusal.
TEST_F(ActionTableTest, AnErrorOfTheGameStartIsNoFullScreenRefusal) {
    registerPictures();
    // The in-game bar's load action has the wrong argument count: rendering it fails.
    start(document("", TIME_BONUS,
                   "<menu id=\"interface\" sceneX=\"10\" sceneY=\"10\" sceneWidth=\"202\" sceneHeight=\"100\" "
                   "onLoadAction=\"setVar,onlyOne\"/>"));
    // The stage accepts here, so a notice could come only from misreading the error.
    allowFullScreen();
    EXPECT_THROW(direct("playFullScreen"), core::ActionError);
    // Full screen was entered before the game start failed, and the error does not undo it.
    EXPECT_EQ(text("fullScreenMode"), "true");
    // Compared as unequal because the key need not have been set at all.
    EXPECT_NE(text("fullScreenDisabled"), "true");
    for (const auto& layer : game_->overlayLayer->children())
        EXPECT_EQ(std::dynamic_pointer_cast<FullScreenDisabledPopup>(layer), nullptr) << "no notice";
}

// Guards against a menu being treated as still shown after a game start has put it away: the same
// name must open again, first for "levels" and then for "won".
TEST_F(ActionTableTest, AMenuShownAgainDuringPlayShows) {
    // The menu of the game start: its button runs "startGame" directly; shown again in play.
    registerPictures();
    start(document("", TIME_BONUS, "<menu id=\"levels\"/>"));
    bus("showMenu,levels");
    settle();
    bus("startGame");
    settle();
    // The start resets the recorded menu to "none", so the next request for "levels" is not one
    // for the menu already shown.
    EXPECT_EQ(text("currentMenuScreen"), "none");
    bus("showMenu,levels");
    EXPECT_EQ(shownMenu(), "levels");
    settle();
    // Checked after settle(), when the change to the menu is over.
    EXPECT_TRUE(screen().userInput()->visible());

    // A game started from the won menu and won again shows the won menu.
    bus("showWin");
    settle();
    EXPECT_EQ(shownMenu(), "won");
    bus("startGame");
    settle();
    // The second win comes only after the new game has settled, so the won menu has been left by
    // then and has to be shown afresh.
    bus("showWin");
    EXPECT_EQ(shownMenu(), "won");
}

} // namespace engine::test
