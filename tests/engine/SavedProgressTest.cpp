// Saved progress: loading at start-up, saving with its "saveGame" event, the record behind
// both, and what a broken or interrupted record does.
#include "tests/support/ServicesFixture.h"

#include "runtime/core/Log.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using runtime::core::Log;

// Each test plays one or more runs of the game over the same records_ folder. start() loads
// whatever record lies there, GameState::saveProgress() writes it, and restart() drops the state
// in memory but leaves the files, so a value seen afterwards must have come from disk.
class SavedProgressTest : public ServicesFixture {
protected:
    void TearDown() override {
        // Released before the base class takes its own parts down, so the manager does not outlive
        // them.
        manager_.reset();
        ServicesFixture::TearDown();
    }
    // Starts the game state as the loading screen does, for a game of that name.
    void start(const std::string& gameName) {
        // The source must be set before init(), which loads the record chosen by this name. The
        // name goes into the XML unescaped, so it may not contain quotes, ampersands or angle
        // brackets.
        core::DataXML::setSource("<difGame><config><gameName name=\"" + gameName + "\"/></config></difGame>");
        GameState::init();
    }
    // The next run of the module: a fresh store that loads the record again.
    void restart(const std::string& gameName) {
        GameState::reset();
        core::ActionManager::reset();
        start(gameName);
    }
    // Call it before the save whose event is wanted. A later call replaces the manager, and the
    // new one is built while the old one still exists.
    std::shared_ptr<RecordingAPI> listen() {
        manager_ = std::make_unique<ExternalAPIManager>(nullptr);
        auto api = std::make_shared<RecordingAPI>();
        manager_->addAPI(api);
        return api;
    }
    fs::path recordFile(const std::string& name) const { return records_ / (name + ".json"); }
    // A missing or damaged file makes the parser throw, which fails the test; callers therefore
    // need a record on disk.
    nlohmann::json stored(const std::string& name) const {
        std::ifstream in(recordFile(name));
        return nlohmann::json::parse(in);
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the game loads it. An existing record is overwritten.
    void store(const std::string& name, const std::string& text) const { std::ofstream(recordFile(name)) << text; }
    static GameValue get(const std::string& name) { return GameState::get(name); }

    std::unique_ptr<ExternalAPIManager> manager_;
};

TEST_F(SavedProgressTest, AFirstRunStartsFromTheStartValuesAndWritesNothing) {
    start("marshwell");
    EXPECT_TRUE(get("highestSceneReached").isNumber());
    EXPECT_EQ(get("highestSceneReached").toNumber(), 0);
    EXPECT_TRUE(get("hardModeUnlocked").isText("false"));
    // Loading fills scores 0 to 99 with the number 0 even when there is no record, and goes no
    // further: scene 100 has no variable at all.
    for (int n = 0; n < 100; ++n) {
        GameValue v = get("scene" + std::to_string(n) + "score");
        EXPECT_TRUE(v.isNumber() && v.toNumber() == 0) << n;
    }
    EXPECT_TRUE(get("scene100score").isAbsent());
    EXPECT_TRUE(fs::is_empty(records_.path()));
}

TEST_F(SavedProgressTest, ProgressSavedInOneRunIsRestoredInTheNext) {
    start("marshwell game");
    GameState::set("highestSceneReached", 4);
    GameState::set("hardModeUnlocked", "true");
    // The scene count decides which scores are saved: 3 gives scenes 0 to 2, the untouched ones as
    // 0.
    GameState::set("totalScenes", 3);
    GameState::set("scene1score", 250);
    GameState::saveProgress();
    EXPECT_EQ(stored("saveStatemarshwell"),
              nlohmann::json::parse(R"({"highestSceneReached": 4, "hardModeUnlocked": "true",
        "scene0score": 0, "scene1score": 250, "scene2score": 0})"));

    restart("marshwell game");
    EXPECT_EQ(get("highestSceneReached").toNumber(), 4);
    EXPECT_TRUE(get("hardModeUnlocked").isText("true"));
    EXPECT_EQ(get("scene1score").toNumber(), 250);
    EXPECT_TRUE(get("scene1score").isNumber());
}

TEST_F(SavedProgressTest, TheSaveGameEventCarriesTheSavedValuesBeforeTheRecordIsWritten) {
    // The record must exist beforehand because the event handler parses it. It lacks
    // highestSceneReached, so finding that key during the event would show that the write came
    // first.
    store("saveStatemarshwell", R"({"scene2score": 75})");
    start("marshwell");
    auto api = listen();
    // Starts as true so that the final check also fails if the event never arrives.
    bool writtenBeforeEvent = true;
    api->onEvent = [&](const std::string&) {
        writtenBeforeEvent = stored("saveStatemarshwell").contains("highestSceneReached");
    };
    GameState::set("totalScenes", 3);
    GameState::set("highestSceneReached", 1);
    GameState::set("scene1score", 120);
    // Characters special to XML: the event must carry them escaped, apart from the apostrophe,
    // which needs no escape inside double quotes, while the record keeps the plain text.
    GameState::set("scene0score", "a<\"&'");
    GameState::saveProgress();
    ASSERT_EQ(api->events.size(), 1u);
    EXPECT_EQ(api->events[0].name, "saveGame");
    EXPECT_EQ(api->events[0].args, (std::vector<externalAPIs::EventArgument>{
                                       "<saveGame highestSceneReached=\"1\" scene0score=\"a&lt;&quot;&amp;'\" "
                                       "scene1score=\"120\" scene2score=\"75\"/>"}));
    EXPECT_FALSE(writtenBeforeEvent);
    EXPECT_EQ(stored("saveStatemarshwell")["scene0score"], "a<\"&'");
}

TEST_F(SavedProgressTest, BeforeTheScenesAreCountedASaveWritesOnlyTheFirstTwoKeys) {
    start("marshwell");
    auto api = listen();
    GameState::set("highestSceneReached", 2);
    GameState::saveProgress();
    // The event leaves out hardModeUnlocked, although the record below contains it.
    EXPECT_EQ(api->events[0].args, (std::vector<externalAPIs::EventArgument>{"<saveGame highestSceneReached=\"2\"/>"}));
    EXPECT_EQ(stored("saveStatemarshwell"),
              nlohmann::json::parse(R"({"highestSceneReached": 2, "hardModeUnlocked": "false"})"));
}

TEST_F(SavedProgressTest, ASaveKeepsTheKeysItDoesNotWrite) {
    // Scores beyond this game's scenes, beyond the loaded hundred, and keys of another game
    // whose name shares the first word.
    store("saveStatemarshwell", R"({"scene5score": 900, "scene150score": 7, "otherGameKey": [1, 2]})");
    start("marshwell two");
    // Only scores 0 to 2 are written by this save, so scene5score has to survive as a key the save
    // does not touch. The second save covers scene 5 and writes the loaded 900.
    GameState::set("totalScenes", 3);
    GameState::saveProgress();
    GameState::set("totalScenes", 160); // scene 150 has no variable: what is stored stays
    GameState::saveProgress();
    auto s = stored("saveStatemarshwell");
    EXPECT_EQ(s["scene5score"], 900); // loaded, and written back unchanged
    EXPECT_EQ(s["scene150score"], 7);
    EXPECT_EQ(s["otherGameKey"], nlohmann::json::parse("[1, 2]"));
}

TEST_F(SavedProgressTest, TwoGamesWhoseNamesShareTheFirstWordShareOneRecord) {
    start("marshwell one");
    GameState::set("highestSceneReached", 3);
    GameState::saveProgress();
    restart("marshwell two");
    EXPECT_EQ(get("highestSceneReached").toNumber(), 3);
    // The whole first word has to match: "marsh" is only the beginning of "marshwell", so it gets
    // a record of its own and starts at 0.
    restart("marsh");
    EXPECT_EQ(get("highestSceneReached").toNumber(), 0);
}

TEST_F(SavedProgressTest, SavingWritesTheRecordThatLoadingOpened) {
    start("marshwell");
    // The record is settled when the state is initialised; a name changed afterwards must not
    // redirect the save to another file.
    GameState::set("gameName", "renamed game");
    GameState::set("highestSceneReached", 6);
    GameState::saveProgress();
    EXPECT_EQ(stored("saveStatemarshwell")["highestSceneReached"], 6);
    EXPECT_FALSE(fs::exists(recordFile("saveStaterenamed")));
}

TEST_F(SavedProgressTest, TheRecordIsWrittenEvenWhenAnInterfaceFailsOnTheEvent) {
    start("marshwell");
    auto api = listen();
    // The event goes out before the record is written, so this exception strikes between the two.
    // It must reach the caller, yet the write must still take place.
    api->onEvent = [](const std::string&) { throw std::runtime_error("interface failed"); };
    GameState::set("highestSceneReached", 5);
    EXPECT_THROW(GameState::saveProgress(), std::runtime_error);
    EXPECT_EQ(stored("saveStatemarshwell")["highestSceneReached"], 5);
}

TEST_F(SavedProgressTest, ARecordThatCannotBeParsedIsKeptAsideAndPlayStartsFromTheStart) {
    const std::string broken = R"({"highestSceneReached": 9, "scene0sc)";
    store("saveStatemarshwell", broken);
    start("marshwell");
    EXPECT_EQ(get("highestSceneReached").toNumber(), 0);
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(records_.path())) aside.push_back(e.path());
    // Exactly one file shows that the broken record was renamed: a copy would leave the original
    // name in the folder as well.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(aside[0].filename().string().find("saveStatemarshwell.json.corrupt-"), std::string::npos);
    std::ifstream in(aside[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);
    bool logged = false;
    for (auto& l : Log::lines()) logged |= l.find("could not be parsed") != std::string::npos;
    EXPECT_TRUE(logged);
    // With the broken file out of the way, the next save creates a new record under the usual
    // name, holding the start value and not the 9 from the broken text.
    GameState::saveProgress();
    EXPECT_EQ(stored("saveStatemarshwell")["highestSceneReached"], 0);
}

TEST_F(SavedProgressTest, StoredValuesOfAnotherKindAreConvertedByTheVariablesTheyFill) {
    // The declared variables decide the kind: the text "7" becomes a number and the boolean true
    // becomes the text "true". The scores keep the stored kind, except that an array turns into
    // its JSON text and null into the number 0.
    store("saveStatemarshwell", R"({"highestSceneReached": "7", "hardModeUnlocked": true,
        "scene0score": "40", "scene1score": null, "scene2score": [1], "scene3score": false})");
    start("marshwell");
    EXPECT_TRUE(get("highestSceneReached").isNumber());
    EXPECT_EQ(get("highestSceneReached").toNumber(), 7);
    EXPECT_TRUE(get("hardModeUnlocked").isText("true"));
    // Scores are not declared variables: they hold what was stored, and null counts as none.
    EXPECT_TRUE(get("scene0score").isText("40"));
    EXPECT_TRUE(get("scene1score").isNumber() && get("scene1score").toNumber() == 0);
    EXPECT_TRUE(get("scene2score").isText("[1]"));
    EXPECT_TRUE(get("scene3score").isBoolean());
    EXPECT_EQ(fs::directory_iterator(records_.path())->path().filename(), "saveStatemarshwell.json"); // not set aside
}

TEST_F(SavedProgressTest, ARecordBeyondItsBoundsIsKeptAsideAndPlayStartsFromTheStart) {
    // About 100 KB of arrays inside one another.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // Each text begins with a readable highestSceneReached of 9. Reading 0 afterwards therefore
    // shows that the whole record was refused, not just the offending key. The last case passes
    // its length, 26 + 1 + 8 = 35 characters, because a string built from the literal alone would
    // end at the NUL.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"deepUnderHardModeUnlocked", R"({"highestSceneReached": 9, "hardModeUnlocked": )" + deep + "}"},
        {"deepUnderAScore", R"({"highestSceneReached": 9, "scene4score": )" + deep + "}"},
        {"deepUnderAKeyTheGameDoesNotWrite", R"({"highestSceneReached": 9, "notOurs": )" + deep + "}"},
        {"largerThanOneMebibyte", R"({"highestSceneReached": 9, "notOurs": ")" + std::string(1 << 20, 'x') + "\"}"},
        {"dataAfterANulByte", std::string("{\"highestSceneReached\": 9}\0{\"x\": 1}", 35)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves a file set aside and a new record behind; without emptying the
        // folder, the count of one file below would fail.
        fs::remove_all(records_.path());
        fs::create_directories(records_.path());
        Log::clear();
        store("saveStatemarshwell", c.text);
        restart("marshwell");
        EXPECT_EQ(get("highestSceneReached").toNumber(), 0);
        EXPECT_TRUE(get("hardModeUnlocked").isText("false"));
        EXPECT_EQ(get("scene4score").toNumber(), 0);
        std::vector<fs::path> aside;
        for (auto& e : fs::directory_iterator(records_.path())) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(aside[0].filename().string().find("saveStatemarshwell.json.corrupt-"), std::string::npos);
        // Five scenes bring scene4score, the key used by one of the cases, into the save.
        GameState::set("totalScenes", 5);
        GameState::saveProgress();
        EXPECT_EQ(stored("saveStatemarshwell")["highestSceneReached"], 0);
    }
}

TEST_F(SavedProgressTest, ANumberOutOfRangeIsReadAsAnInfinityAndKept) {
    // A double ends near 1.8e308, so these numbers overflow to an infinity of the same sign.
    store("saveStatemarshwell", R"({"highestSceneReached": 1e400, "scene2score": -1e400, "hardModeUnlocked": "true",
                                    "notOurs": 1e999})");
    start("marshwell");
    EXPECT_EQ(get("highestSceneReached").toNumber(), INFINITY);
    EXPECT_EQ(get("scene2score").toNumber(), -INFINITY);
    EXPECT_TRUE(get("hardModeUnlocked").isText("true")); // the record was not set aside
    GameState::set("totalScenes", 3);
    // JSON has no literal for infinity, so the save must write a form that the next load again
    // reads as one; the restart checks that round trip.
    GameState::saveProgress();
    restart("marshwell");
    EXPECT_EQ(get("highestSceneReached").toNumber(), INFINITY);
    EXPECT_EQ(get("scene2score").toNumber(), -INFINITY);
    // Read as raw text because stored() would throw: nlohmann::json rejects numbers that overflow
    // a double. The foreign key must come back with its original spelling, 1e999.
    std::ifstream in(recordFile("saveStatemarshwell"));
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("\"notOurs\": 1e999"), std::string::npos) << text;
}

TEST_F(SavedProgressTest, OnlyAWholeSceneCountFromZeroWritesScoresAndAtMostTheHundredLoaded) {
    struct Case {
        const char* name;
        GameValue totalScenes;
        // How many scores the save must write for this scene count.
        int scores;
    } cases[] = {
        {"noValue", GameValue(NAN), 0},      {"infinite", GameValue(INFINITY), 0},
        {"negative", GameValue(-2), 0},      {"fractional", GameValue(2.5), 0},
        {"zero", GameValue(0), 0},           {"three", GameValue(3), 3},
        {"oneHundred", GameValue(100), 100}, {"moreThanLoaded", GameValue(1e9), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A save keeps keys it does not write, so scores left from an earlier case would spoil the
        // key count below.
        fs::remove(recordFile("saveStatemarshwell"));
        Log::clear();
        restart("marshwell");
        // A new recorder for each case starts with an empty event list, which the check for
        // exactly one event relies on.
        auto api = listen();
        GameState::set("totalScenes", c.totalScenes);
        GameState::saveProgress();
        // The 2 stands for highestSceneReached and hardModeUnlocked, which are written whatever
        // the scene count is.
        EXPECT_EQ(stored("saveStatemarshwell").size(), size_t(2 + c.scores));
        ASSERT_EQ(api->events.size(), 1u);
        const std::string text = api->events[0].args[0].value().toText();
        // Each attribute has one equals sign and no value contains another, so this counts
        // attributes: highestSceneReached plus the scores, 4 for three scenes.
        EXPECT_EQ(std::count(text.begin(), text.end(), '='), 1 + c.scores) << text;
        // Both sides are booleans: the message must appear for 1e9 and stay away for all the other
        // counts, including exactly 100.
        EXPECT_EQ(
            Log::contains(
                "GameState.saveProgress: totalScenes is 1000000000, only the 100 scores that loading reads are saved"),
            c.totalScenes.toNumber() == 1e9);
    }
}

TEST_F(SavedProgressTest, KillingTheProcessDuringSavesNeverLeavesAnUnreadableRecord) {
    // About one kill in eight lands inside a save (its temporary file is left behind).
    for (int round = 0; round < 100; ++round) {
        // The child sends one byte after each completed save, so the parent knows how many saves
        // are finished before it kills.
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into GoogleTest, or it would run the remaining tests a
        // second time. It leaves the loop only by the kill or by _exit, which skips destructors
        // and so does not clean up the folder the parent still uses.
        if (child == 0) {
            // Saves as fast as it can, telling the parent after each one.
            ::close(pipeFds[0]);
            start("marshwell");
            GameState::set("totalScenes", 100);
            for (int i = 1;; ++i) {
                GameState::set("highestSceneReached", i);
                // Every score is derived from the save's number, so one record can be checked for
                // values of a single save: save 4 gives scene 99 the score 4 * 1000 + 99 = 4099.
                for (int n = 0; n < 100; ++n) GameState::set("scene" + std::to_string(n) + "score", i * 1000 + n);
                GameState::saveProgress();
                char done = 1;
                if (::write(pipeFds[1], &done, 1) != 1) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        // Let a different number of saves complete each round, then kill in the middle of the next.
        const int completed = 1 + round % 7;
        for (int i = 0; i < completed; ++i) {
            char done;
            // Blocks until the next save is finished. As the parent has closed its own writing
            // end, a child that dies early makes read return 0 and fails the test instead of
            // hanging it.
            ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
        }
        ::kill(child, SIGKILL);
        // Waiting for the child guarantees that it has stopped touching the folder before the
        // record is loaded, and leaves no zombie process.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);

        Log::clear();
        restart("marshwell");
        const double highest = get("highestSceneReached").toNumber();
        // More saves may finish between the last byte read and the kill, so the number can be
        // higher than completed, but a save already reported must not be lost.
        EXPECT_GE(highest, completed) << "round " << round;
        // Holds only if the first key and the last score come from the same save; a mixture of old
        // and new content would break it.
        EXPECT_EQ(get("scene99score").toNumber(), highest * 1000 + 99) << "round " << round;
        for (auto& l : Log::lines()) EXPECT_EQ(l.find("could not"), std::string::npos) << l;
        // Otherwise a record from this round, perhaps with a higher number, could satisfy the next
        // round's checks without any save by its child.
        fs::remove(recordFile("saveStatemarshwell"));
    }
}

} // namespace
} // namespace engine::test
