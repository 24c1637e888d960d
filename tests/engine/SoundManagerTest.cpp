// The sound manager on the manual clock, checked through what it asks of the recording sound
// backend; one smoke test plays through the real SDL2_mixer on the dummy audio driver.
#include "engine/SoundManager.h"
#include "engine/GameState.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "runtime/sound/SdlMixerBackend.h"
#include "tests/support/AssetsFixture.h"

namespace engine::test {

using core::ActionManager;
using core::AssetLibrary;
using runtime::clock::Loop;
using runtime::core::Log;
using runtime::sound::RecordingSoundBackend;

// Checks music, scene loops, effects, muting and suspension by what reaches the sound backend. The
// fixture registers five short sounds and then makes a manager, which each test drives directly or
// through the action table. Fades move only as a test advances the manual clock. The results are
// read back from the recorded starts, the live channels, the log and the manager's own fields. The
// last test swaps in the real mixer and makes its own manager.
class SoundManagerTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        for (const char* name : {"music", "other", "loopA", "loopB", "foundObject"}) {
            // 4410 zero samples at 44100 Hz in mono make 0.1 s of silence, enough to tell the
            // sounds apart by their address.
            auto s = std::make_shared<runtime::sound::Sound>(std::vector<int16_t>(4410), 44100, 1);
            AssetLibrary::registerSoundAsset(name, s);
            tracks[name] = s.get();
        }
        manager = std::make_unique<SoundManager>();
        // Drops what the setup logged, so that log checks and counts see the test's own lines
        // only.
        Log::clear();
    }
    void TearDown() override {
        // The manager goes before the base fixture takes down what it worked with. A test that has
        // already reset it does no harm: resetting an empty pointer does nothing.
        manager.reset();
        AssetsFixture::TearDown();
    }
    // The starts of a sound, in order.
    std::vector<RecordingSoundBackend::Call> playsOf(const char* name) const {
        // Counts starts, not what sounds now: a sound that was stopped stays in this list, while
        // playing() looks at the live channels. A name not registered in SetUp throws from at().
        std::vector<RecordingSoundBackend::Call> out;
        for (const auto& c : sounds->callsOf("play"))
            if (c.sound == tracks.at(name)) out.push_back(c);
        return out;
    }
    bool playing(const char* name) const { return !sounds->playing(tracks.at(name)).empty(); }
    // Reads the level from the backend's channel rather than from the manager, so a fade that
    // moved only the manager's field would show. Needs a music channel, so call it after music has
    // started.
    double musicLevel() const { return sounds->channel(manager->musicChannel()->handle())->volume; }
    static void advanceSeconds(double s) { Loop::instance().advance(s * 1000); }

    std::map<std::string, const runtime::sound::Sound*> tracks;
    std::unique_ptr<SoundManager> manager;
};

TEST_F(SoundManagerTest, MusicStartsSilentAndFadesInLinearlyToTheConfiguredLevel) {
    GameState::set("musicVolume", ".4");
    manager->playMusic();
    auto plays = playsOf("music");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].startMs, 0);
    EXPECT_EQ(plays[0].loops, SoundManager::MUSIC_LOOPS);
    EXPECT_EQ(plays[0].volume, 0);
    EXPECT_EQ(manager->musicVolume, 0);
    EXPECT_EQ(manager->currentMusic, "music");
    // Half of the one-second fade to 0.4 gives 0.2; the tolerance leaves room for the size of a
    // clock step.
    advanceSeconds(0.5);
    EXPECT_NEAR(manager->musicVolume, 0.2, 0.02);
    EXPECT_NEAR(musicLevel(), manager->musicVolume, 1e-12);
    // 1.1 s in all is past the end of the fade, so the level must now be exactly the target and
    // not merely near it.
    advanceSeconds(0.6);
    EXPECT_DOUBLE_EQ(manager->musicVolume, 0.4);
    EXPECT_DOUBLE_EQ(musicLevel(), 0.4);
}

TEST_F(SoundManagerTest, UnsetVolumeMeansFullAndEveryPlayRestartsWithANewFade) {
    GameState::set("musicVolume", GameValue::none());
    manager->playMusic();
    advanceSeconds(1.1);
    EXPECT_DOUBLE_EQ(manager->musicVolume, 1);
    // Keeps the first channel, because the second playMusic puts a new one in its place and the
    // old one must be seen to stop.
    auto first = manager->musicChannel();
    manager->playMusic();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(playsOf("music").size(), 2u);
    EXPECT_EQ(manager->musicVolume, 0);
    advanceSeconds(0.5);
    EXPECT_NEAR(manager->musicVolume, 0.5, 0.05);
}

TEST_F(SoundManagerTest, ChangingTheVolumeFadesFromThePresentLevelAndReplacesARunningFade) {
    manager->playMusic();
    advanceSeconds(0.5);
    // Taken before the change, since the new fade starts from this level and moves the field.
    // Halfway down to 0 the level is half of it; a first fade still running would pull it up.
    const double from = manager->musicVolume;
    manager->changeMusicVolume(0);
    advanceSeconds(0.5);
    EXPECT_NEAR(manager->musicVolume, from / 2, 0.05);
    advanceSeconds(0.6);
    EXPECT_DOUBLE_EQ(manager->musicVolume, 0);
    EXPECT_DOUBLE_EQ(musicLevel(), 0);
}

TEST_F(SoundManagerTest, MusicSwitchedOffStartsNoMusicOrLoopButEffectsStillPlay) {
    // The music switch covers scene loops as well. The refused loop leaves no name behind, so
    // sceneLoopName stays at "none".
    GameState::set("musicOn", "false");
    manager->playMusic();
    manager->playSceneLoop("loopA");
    manager->playSound("foundObject");
    EXPECT_TRUE(playsOf("music").empty());
    EXPECT_TRUE(playsOf("loopA").empty());
    EXPECT_EQ(playsOf("foundObject").size(), 1u);
    EXPECT_EQ(manager->sceneLoopName, "none");
}

TEST_F(SoundManagerTest, SceneLoopsRestartOnlyForANewName) {
    manager->playSceneLoop("loopA");
    ASSERT_EQ(playsOf("loopA").size(), 1u);
    EXPECT_EQ(playsOf("loopA")[0].loops, SoundManager::SCENE_LOOP_LOOPS);
    EXPECT_EQ(playsOf("loopA")[0].volume, 1);
    manager->playSceneLoop("loopA");
    EXPECT_EQ(playsOf("loopA").size(), 1u);
    // A different name ends the running loop before its own starts, so two scene loops never sound
    // together here.
    manager->playSceneLoop("loopB");
    EXPECT_FALSE(playing("loopA"));
    EXPECT_TRUE(playing("loopB"));
    // "none" is the name that stands for no loop: it stops the present one and starts nothing.
    manager->playSceneLoop("none");
    EXPECT_FALSE(playing("loopB"));
    EXPECT_EQ(manager->sceneLoopName, "none");
    // A loop whose sound is missing keeps its name and plays nothing.
    manager->playSceneLoop("missingLoop");
    EXPECT_EQ(manager->sceneLoopName, "missingLoop");
    EXPECT_EQ(manager->sceneLoopChannel(), nullptr);
}

TEST_F(SoundManagerTest, AfterStopSoundsTheSameLoopNeedsNoneFirst) {
    manager->playMusic();
    manager->playSceneLoop("loopA");
    // Ends the loop's channel but not the music. The loop's name stays, so asking for the same
    // loop again counts as no change; "none" in between clears the name and lets it start a second
    // time.
    manager->stopSounds();
    EXPECT_FALSE(playing("loopA"));
    EXPECT_TRUE(playing("music"));
    manager->playSceneLoop("loopA");
    EXPECT_EQ(playsOf("loopA").size(), 1u);
    manager->playSceneLoop("none");
    manager->playSceneLoop("loopA");
    EXPECT_EQ(playsOf("loopA").size(), 2u);
}

TEST_F(SoundManagerTest, EffectsResolvePlaceholdersAndLogTheirNameFirst) {
    GameState::set("effect", "foundObject");
    manager->playSound("{effect}");
    EXPECT_TRUE(Log::contains("playing sound:foundObject"));
    ASSERT_EQ(playsOf("foundObject").size(), 1u);
    // One play, with no repeat.
    EXPECT_EQ(playsOf("foundObject")[0].loops, 1);
    // The name is logged even though no such sound exists, so the log line does not prove that
    // anything was heard.
    manager->playSound("nothingByThisName");
    EXPECT_TRUE(Log::contains("playing sound:nothingByThisName"));
    GameState::set("soundsOn", "false");
    manager->playSound("foundObject");
    EXPECT_EQ(playsOf("foundObject").size(), 1u);
    // Two lines for two calls: the one through the placeholder and the one with sounds off, which
    // logs but starts nothing.
    EXPECT_EQ(logCount("playing sound:foundObject"), 2u);
}

TEST_F(SoundManagerTest, SuspendedAudioRefusesEffectsKeepsTheLoopAndResumesTheMusic) {
    manager->playMusic();
    manager->playSceneLoop("loopA");
    // Lets the first fade finish, so that the level of 0 after resuming can only come from a new
    // fade.
    advanceSeconds(1.1);
    manager->suspendAudio();
    EXPECT_TRUE(manager->audioSuspended);
    EXPECT_FALSE(playing("music"));
    EXPECT_TRUE(playing("loopA"));
    manager->playSound("foundObject");
    EXPECT_TRUE(playsOf("foundObject").empty());
    manager->resumeAudio();
    EXPECT_FALSE(manager->audioSuspended);
    // Resuming starts the track anew, as a second recorded start with its fade from silence.
    EXPECT_EQ(playsOf("music").size(), 2u);
    EXPECT_EQ(manager->musicVolume, 0);
    manager->playSound("foundObject");
    EXPECT_EQ(playsOf("foundObject").size(), 1u);
}

TEST_F(SoundManagerTest, CheckMusicStartsATrackNamedWhileMusicWasOff) {
    GameState::set("musicOn", "false");
    ActionManager::doAction("playMusic,other");
    EXPECT_TRUE(playsOf("other").empty());
    // The wanted track is noted in the game state even while music is off. This is what checkMusic
    // later goes by once the switch is on.
    EXPECT_EQ(GameState::getText("currentMusic"), "other");
    manager->checkMusic();
    EXPECT_TRUE(playsOf("other").empty());
    GameState::set("musicOn", "true");
    manager->checkMusic();
    EXPECT_EQ(playsOf("other").size(), 1u);
    EXPECT_EQ(manager->currentMusic, "other");
    manager->checkMusic(); // the same track: no restart
    EXPECT_EQ(playsOf("other").size(), 1u);
}

TEST_F(SoundManagerTest, NoChannelFromThePlatformStartsNoFade) {
    sounds->givesChannels = false;
    // A value that playMusic would overwrite: a normal start sets the level to 0 and fades it up.
    // Still 0.7 after more than a fade's length, it shows that neither happened.
    manager->musicVolume = 0.7;
    manager->playMusic();
    EXPECT_EQ(manager->musicChannel(), nullptr);
    advanceSeconds(1.1);
    EXPECT_EQ(manager->musicVolume, 0.7);
}

// Each call flips the volume of the whole backend between 0 and 1.
TEST_F(SoundManagerTest, MuteTestSwitchesTheGlobalVolume) {
    manager->muteTest();
    EXPECT_EQ(sounds->globalVolume, 0);
    EXPECT_TRUE(Log::contains("muteTest: global volume 0"));
    manager->muteTest();
    EXPECT_EQ(sounds->globalVolume, 1);
    EXPECT_TRUE(Log::contains("muteTest: global volume 1"));
}

TEST_F(SoundManagerTest, TheRegisteredActionsReachTheManager) {
    ActionManager::doAction("playMusic,music");
    EXPECT_TRUE(playing("music"));
    ActionManager::doAction("stopMusic");
    EXPECT_FALSE(playing("music"));
    ActionManager::doAction("resumeMusic");
    EXPECT_TRUE(playing("music"));
    manager->playSceneLoop("loopA");
    ActionManager::doAction("stopSounds");
    EXPECT_FALSE(playing("loopA"));
    ActionManager::doAction("playSound,foundObject");
    EXPECT_EQ(playsOf("foundObject").size(), 1u);
    ActionManager::doAction("muteTest");
    EXPECT_EQ(sounds->globalVolume, 0);
    // The action needs the name of a sound; without one the table throws instead of playing
    // nothing.
    EXPECT_THROW(ActionManager::doAction("playSound"), core::ActionError);
    EXPECT_EQ(SoundManager::REFERENCE, manager.get());
    // Gone with the manager: the actions no longer reach it.
    manager.reset();
    EXPECT_EQ(SoundManager::REFERENCE, nullptr);
    // The same line was logged by the playSound action above, so the check below would fail
    // without this.
    Log::clear();
    ActionManager::doAction("playSound,foundObject");
    EXPECT_FALSE(Log::contains("playing sound:foundObject"));
}

// The game's own sounds through the real mixer (SDL_AUDIODRIVER=dummy in the test environment).
TEST_F(AssetsFixture, TheGamesMusicAndEffectsPlayThroughTheRealMixer) {
    auto mixer = std::make_shared<runtime::sound::SdlMixerBackend>();
    // Takes the place of the recording backend before the game's sounds are registered and the
    // manager is made.
    runtime::sound::SoundMixer::setBackend(mixer);
    { playerUnique::InitMainAssets main; }
    GameState::set("musicVolume", ".4");
    SoundManager manager;
    manager.playMusic();
    ASSERT_NE(manager.musicChannel(), nullptr);
    EXPECT_TRUE(manager.musicChannel()->isPlaying());
    // Past the one-second fade, so the real channel holds the configured 0.4 exactly.
    runtime::clock::Loop::instance().advance(1100);
    EXPECT_DOUBLE_EQ(manager.musicChannel()->volume(), 0.4);
    manager.playSound("foundObject");
    manager.playSceneLoop("sceneAdvance");
    ASSERT_NE(manager.sceneLoopChannel(), nullptr);
    EXPECT_TRUE(manager.sceneLoopChannel()->isPlaying());
    // Muting silences the output but stops no channel: the music goes on and is heard again after
    // the second call.
    manager.muteTest();
    EXPECT_TRUE(manager.musicChannel()->isPlaying());
    manager.muteTest();
    manager.stopMusic();
    manager.stopSounds();
    // The manager keeps its channels after stopping them, so they can still be asked whether they
    // play.
    EXPECT_FALSE(manager.musicChannel()->isPlaying());
    EXPECT_FALSE(manager.sceneLoopChannel()->isPlaying());
}

} // namespace engine::test
