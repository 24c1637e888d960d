// The rules of play on the real game screen: the time bonus, misses with and without a time
// penalty, hint power and the three hints, the progress flags of finds, scenes shown again,
// and badges.
#include "tests/engine/GameFlowFixture.h"

#include "engine/DifferenceEvent.h"
#include "engine/core/NumberText.h"
#include "engine/effects/SceneTextEffect.h"

namespace engine::test {

using Trace = std::vector<std::string>;

class PlayRulesTest : public GameFlowFixture {
protected:
    // A started game at scene 0 with the whole-screen change over.
    void play(const std::string& config = TIME_BONUS, const std::string& extra = "",
              const std::function<void()>& before = {}) {
        registerPictures();
        start(document("", config, extra), before);
        bus("startGame");
        settle();
    }
    // The floating texts on the overlay layer, in the order they were added.
    std::vector<const effects::SceneTextEffect*> textEffects() {
        std::vector<const effects::SceneTextEffect*> out;
        const auto& overlay = *game_->overlayLayer;
        for (size_t i = 0; i < overlay.numChildren(); ++i)
            if (auto* t = dynamic_cast<const effects::SceneTextEffect*>(overlay.getChildAt(i).get())) out.push_back(t);
        return out;
    }
    // The texts of the floating texts added since `before` was taken.
    Trace textsSince(const std::vector<const effects::SceneTextEffect*>& before) {
        Trace out;
        for (const auto* t : textEffects())
            if (std::find(before.begin(), before.end(), t) == before.end()) out.push_back(t->text);
        return out;
    }
    size_t emitters() { return screen().particleEngine()->emitters.size(); }
    // The badges raised since `from`, by type, in order.
    static Trace badges(size_t from) {
        Trace out;
        for (const auto& line : trace({"event awardBadge null <award "}, from))
            out.push_back(line.substr(std::string_view("event awardBadge null <award ").size(),
                                      line.size() - 1 - std::string_view("event awardBadge null <award ").size()));
        return out;
    }
};

TEST_F(PlayRulesTest, TheTimeBonusFollowsTheClockAndIsNeverNoNumber) {
    struct Case {
        const char* timeBonus;
        double clock;
        double bonus;
    } cases[] = {
        {"active=\"true\" time=\"120\" max=\"60\"", 30, 45},
        {"active=\"true\" time=\"120\" max=\"60\"", 0, 60},
        {"active=\"true\" time=\"120\" max=\"60\"", 1, 60},  // 59.5: halves go up
        {"active=\"true\" time=\"120\" max=\"60\"", 119, 1}, // 0.5
        {"active=\"true\" time=\"120\" max=\"60\"", 120, 0},
        {"active=\"true\" time=\"120\" max=\"60\"", 500, 0},
        {"active=\"false\" time=\"120\" max=\"60\"", 0, 0},
        // Without a positive time, or with a maximum that is no number, there is no bonus.
        {"active=\"true\" max=\"60\"", 0, 0},
        {"active=\"true\" time=\"0\" max=\"60\"", 0, 0},
        {"active=\"true\" time=\"120\" max=\"lots\"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timeBonus) + " at " + std::to_string(c.clock) + " s");
        restart();
        play("<timeBonus " + std::string(c.timeBonus) + "/>");
        clickPatch(0);
        screen().curScene->timer.time = c.clock;
        const auto before = textEffects();
        clickPatch(1);
        EXPECT_EQ(number("score"), 200 + c.bonus);
        EXPECT_EQ(number("totalTime"), c.clock) << "the clock's time, not cut";
        const Trace expected =
            c.bonus == 0 ? Trace{"100"} : Trace{"100", "Time Bonus + " + core::NumberText::format(c.bonus)};
        EXPECT_EQ(textsSince(before), expected);
    }
}

TEST_F(PlayRulesTest, AMissCostsPointsOrTime) {
    struct Case {
        const char* name;
        const char* timeBonus;
        double score;
        double scoreAfter;
        const char* text; // null: none
        double clockAdded;
    } cases[] = {
        {"at 0", TIME_BONUS, 0, 0, "-5", 0},
        {"at 3", TIME_BONUS, 3, 0, "-5", 0},
        {"at 20", TIME_BONUS, 20, 15, "-5", 0},
        {"below 0", TIME_BONUS, -4, -4, nullptr, 0},
        {"time penalty", "<timeBonus active=\"true\" time=\"120\" max=\"60\" missDecreaseTime=\"10\"/>", 20, 20,
         "-10 seconds", 10},
        {"time penalty without bonus", "<timeBonus active=\"false\" missDecreaseTime=\"10\"/>", 20, 20, "-10 seconds",
         10},
    };
    // Outside the loop: the last screen's listener still counts the clicks after it.
    int missedEvents = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        play(c.timeBonus);
        missedEvents = 0;
        screen().addEventListener(DifferenceEvent::MISSED_CLICK, [&](runtime::events::Event&) { ++missedEvents; });
        GameState::set("score", c.score);
        const double clock = screen().curScene->timer.time;
        size_t mark = logSize();
        const auto before = textEffects();
        const size_t bursts = emitters();
        clickMiss();
        EXPECT_EQ(number("score"), c.scoreAfter);
        EXPECT_EQ(textsSince(before), c.text ? Trace{c.text} : Trace{});
        EXPECT_EQ(screen().curScene->timer.time, clock + c.clockAdded);
        EXPECT_EQ(missedEvents, c.clockAdded > 0 ? 1 : 0);
        EXPECT_EQ(playTrace(mark), (Trace{"event missedClick \"null\"", "event updateScore \"null\"",
                                          "ActionManager:missedClickSound", "playing sound:missedClick"}));
        EXPECT_EQ(emitters(), bursts + 1) << "the missed burst";
        for (const char* counter : {"badClicks", "badClicksScene", "missedClicks"})
            EXPECT_EQ(number(counter), 1) << counter;
        clickMiss();
        for (const char* counter : {"badClicks", "badClicksScene", "missedClicks"})
            EXPECT_EQ(number(counter), 2) << counter;
    }
    // The missed burst is off only for a value that counts as true, not for the text "true".
    for (const auto& [value, shown] : {std::pair{GameValue(true), false}, std::pair{GameValue("true"), true}}) {
        GameState::set("disableParticleEffects", value);
        const size_t bursts = emitters();
        clickMiss();
        EXPECT_EQ(emitters(), bursts + (shown ? 1u : 0u));
    }
}

TEST_F(PlayRulesTest, HintPowerGrowsAndPaysForHints) {
    play(TIME_BONUS, "", [] {
        GameState::set("hint1Power", "0");
        GameState::set("hint2Power", "1000");
        GameState::set("hint3Power", "2000");
    });
    // settle() ran 8 hint timer ticks since the start at 1000.
    EXPECT_EQ(number("hintPower"), 1000 + 8 * 35);
    GameState::set("hintPower", 1000);
    loop().nextFrame();
    EXPECT_EQ(text("smallHint"), "true");
    EXPECT_EQ(text("mediumHint"), "true");
    EXPECT_EQ(text("bigHint"), "false");

    // Level 1 costs nothing, level 2 all 1000; level 3 is out of reach and plays nothing.
    size_t mark = logSize();
    direct("showHint1");
    EXPECT_EQ(number("hintPower"), 1000);
    EXPECT_EQ(number("smallHintsUsed"), 1);
    direct("showHint2");
    EXPECT_EQ(number("hintPower"), 0);
    EXPECT_EQ(number("mediumHintsUsed"), 1);
    direct("showHint3");
    EXPECT_EQ(number("largeHintsUsed"), 0);
    EXPECT_EQ(trace({"playing sound:"}, mark), Trace{"playing sound:hintShake"});

    // 1990 and one tick make 2000, not 2025; a find adds 150 up to the same cap.
    GameState::set("hintPower", 1990);
    advance(1000);
    EXPECT_EQ(number("hintPower"), 2000);
    loop().nextFrame();
    EXPECT_EQ(text("bigHint"), "true");
    mark = logSize();
    // The sparkle is running by the time its sound plays.
    size_t sparklesAtSound = 0;
    const int sink = runtime::core::Log::addSink([&](const std::string& line) {
        if (line == "playing sound:hintReveal") sparklesAtSound = emitters();
    });
    direct("showHint3");
    runtime::core::Log::removeSink(sink);
    EXPECT_EQ(number("hintPower"), 0);
    EXPECT_EQ(number("largeHintsUsed"), 1);
    EXPECT_EQ(trace({"playing sound:"}, mark), Trace{"playing sound:hintReveal"});
    ASSERT_EQ(sparklesAtSound, 1u);
    EXPECT_TRUE(screen().particleEngine()->emitters.back()->infinite);
    clickPatch(0);
    EXPECT_EQ(number("hintPower"), 150);

    // A hint no patch can take (all found) costs nothing and still plays its sound.
    clickPatch(1);
    GameState::set("hintPower", 1500);
    mark = logSize();
    direct("showHint2");
    EXPECT_EQ(number("hintPower"), 1500);
    EXPECT_EQ(trace({"playing sound:"}, mark), Trace{"playing sound:hintShake"});
    EXPECT_EQ(number("mediumHintsUsed"), 1);

    // "showOptionsFromGame" stops the hint timer until "hideMenu".
    direct("showOptionsFromGame");
    settle();
    EXPECT_EQ(number("hintPower"), 1500);
    direct("hideMenu");
    advance(1000);
    EXPECT_EQ(number("hintPower"), 1535);
}

TEST_F(PlayRulesTest, WithoutASceneAHintIsNotGiven) {
    registerPictures();
    start(document());
    EXPECT_FALSE(screen().showHint(1));
    EXPECT_FALSE(screen().showHint(4));
}

TEST_F(PlayRulesTest, FindsRaiseTheProgressFlags) {
    play(TIME_BONUS, "", [] {
        GameState::set("overrideFindCount", "6");
        GameState::set("toggleNext", "5");
    });
    EXPECT_EQ(number("differencesNeededToAdvance"), 6);
    EXPECT_EQ(text("showNext"), "false");
    clickPatch(0);
    EXPECT_EQ(number("differencesNeededToAdvance"), 5);
    EXPECT_EQ(text("showNext"), "true");
    EXPECT_EQ(text("showHelp"), "true") << "at scene 0";
    const std::pair<const char*, const char*> afterOne[] = {{"text1", "true"}, {"text2", "false"}};
    for (auto [flag, value] : afterOne) EXPECT_EQ(text(flag), value) << flag;
    clickPatch(1);
    EXPECT_EQ(number("differencesNeededToAdvance"), 4);
    const std::pair<const char*, const char*> afterTwo[] = {{"text1", "true"}, {"text2", "true"}, {"text3", "false"}};
    for (auto [flag, value] : afterTwo) EXPECT_EQ(text(flag), value) << flag;
    // A new scene start sets them back.
    bus("setScene,1");
    for (const char* flag : {"showNext", "text1", "text2"}) EXPECT_EQ(text(flag), "false") << flag;
}

TEST_F(PlayRulesTest, ASceneThatNeedsNoFindsIsNotCompletedByOne) {
    play(TIME_BONUS, "", [] { GameState::set("overrideFindCount", "0"); });
    EXPECT_EQ(number("differencesNeededToAdvance"), 0);
    const size_t mark = logSize();
    clickPatch(0);
    EXPECT_EQ(number("differencesNeededToAdvance"), 0) << "floored";
    EXPECT_EQ(trace({"event foundDifference"}, mark).size(), 1u);
    advance(2000);
    EXPECT_EQ(screen().currentSceneNumber, 0);
}

TEST_F(PlayRulesTest, AScenePlayedAgainCountsAllItsFindsOfTheGame) {
    play();
    // Half of scene 0, then away and back: the second find completes it.
    clickPatch(0);
    bus("setScene,1");
    bus("setScene,0");
    EXPECT_EQ(number("differencesNeededToAdvance"), 2) << "reset on showing";
    EXPECT_TRUE(screen().curScene->orgImage->differenceAreas[0]->found) << "kept its finds";
    clickPatch(1);
    EXPECT_EQ(number("differencesNeededToAdvance"), 0);
    advance(1000);
    EXPECT_EQ(screen().currentSceneNumber, 1);
    settle();
    // Completed once, scene 0 does not complete again: its patches are found.
    bus("setScene,0");
    const double score = number("score");
    clickPatch(0);
    clickPatch(1);
    advance(2000);
    EXPECT_EQ(screen().currentSceneNumber, 0);
    EXPECT_EQ(number("score"), score);
}

TEST_F(PlayRulesTest, BadgesAreRaisedEveryTimeTheirTestHolds) {
    const std::string awards =
        "<badgesAchievements><award type=\"score\" value=\"100\"/>"
        "<award type=\"scenetime\" value=\"{limit}\"/><award type=\"completeSceneNum\" value=\"2.9\"/>"
        "<award type=\"noMistakesScene\"/></badgesAchievements>"
        "<badgesAchievements><award type=\"gameTime\" value=\"100\"/><award type=\"noReveals\"/>"
        "<award type=\"noHints\"/><award type=\"noMistakes\"/><award type=\"naturalWin\"/>"
        "<award type=\"unknown\"/></badgesAchievements>";
    play("<timeBonus active=\"true\" time=\"120\" max=\"0\"/>", awards, [] { GameState::set("limit", "10"); });
    // Scene 0: a score badge with each find from 100 on (the bonus of 0 included), the scene
    // time within 10 s, no completeSceneNum (scene 0), no mistakes.
    size_t mark = logSize();
    clickPatch(0);
    clickPatch(1);
    EXPECT_EQ(badges(mark), (Trace{"score", "score", "score", "scenetime"}));
    mark = logSize();
    advance(1000);
    EXPECT_EQ(badges(mark), Trace{"noMistakesScene"});
    settle();

    // Scene 1 with a miss, after 20 s: no scene time, no clean scene.
    clickMiss();
    clickPatch(0);
    screen().curScene->timer.time = 20;
    mark = logSize();
    clickPatch(1);
    advance(1000);
    EXPECT_EQ(badges(mark), (Trace{"score", "score"}));
    settle();

    // Scene 2 (2.9 rounds down to it), then the win. Not played from the start: only the badges
    // of "showWin" (the miss of scene 1 rules out noMistakes there).
    clickPatch(0);
    clickPatch(1);
    mark = logSize();
    advance(1000);
    EXPECT_EQ(badges(mark), (Trace{"completeSceneNum", "noMistakesScene", "noHints", "naturalWin"}));

    // Played from the start without a miss: the end-of-game test, then "showWin", which raises
    // noMistakes again.
    mark = logSize();
    bus("setScene,0");
    EXPECT_TRUE(GameState::get("playedFromStart").isBoolean());
    settle();
    for (int n = 0; n < 3; ++n) {
        clickPatch(0);
        clickPatch(1);
        settle();
    }
    const Trace won = badges(mark);
    ASSERT_GE(won.size(), 7u);
    EXPECT_EQ(Trace(won.end() - 7, won.end()),
              (Trace{"gameTime", "noReveals", "noHints", "noMistakes", "noHints", "noMistakes", "naturalWin"}))
        << "gameTime: the three scenes took less than 100 s";
}

TEST_F(PlayRulesTest, ABubbleRevealedPlaysItsSoundOnTheNextFrame) {
    play();
    GameState::set("bubbleRevealed", "true");
    const size_t mark = logSize();
    loop().nextFrame();
    EXPECT_EQ(trace({"ActionManager:playBubbleSound"}, mark).size(), 1u);
    EXPECT_EQ(text("bubbleRevealed"), "false");
    loop().nextFrame();
    EXPECT_EQ(trace({"ActionManager:playBubbleSound"}, mark).size(), 1u);
}

} // namespace engine::test
