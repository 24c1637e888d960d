// The sounds of a game as the recording sound backend hears them: the host's own start run in
// this program (splash, load of the real game module, handshake), then a script that starts a
// game, misses, finds a scene, moves to the next, wins and switches the music off.
#include "runtime/clock/Loop.h"
#include "runtime/sound/SoundDecoder.h"
#include "runtime/sound/SoundMixer.h"
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/endtoend/support/InProcessHost.h"
#include "tests/support/RecordingSoundBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace endtoend {
namespace {
namespace fs = std::filesystem;
using runtime::sound::RecordingSoundBackend;

// The generated sounds by name, decoded as the module decodes its embedded copies.
std::map<std::string, runtime::sound::SoundPtr> generatedSounds() {
    std::map<std::string, runtime::sound::SoundPtr> out;
    const fs::path dir = fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated" / "sounds";
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        auto decoded = runtime::sound::SoundDecoder::decode(bytes.data(), bytes.size());
        if (decoded)
            out[entry.path().stem().string()] = *decoded;
        else
            ADD_FAILURE() << entry.path() << ": " << decoded.error();
    }
    return out;
}

// The recording backend, naming each sound as it starts (the module's sounds go with the
// module), with the moment of each stop on the loop's clock.
class NamingRecording : public RecordingSoundBackend {
public:
    Handle play(const runtime::sound::Sound& sound, double startMs, int loops, double volume,
                runtime::core::DomainId domain) override {
        const Handle h = RecordingSoundBackend::play(sound, startMs, loops, volume, domain);
        std::string name = "?";
        for (const auto& [n, known] : sounds)
            if (sound.sampleRate() == known->sampleRate() && sound.channels() == known->channels() &&
                sound.samples() == known->samples())
                name = n;
        played.push_back({h, name});
        return h;
    }
    void stop(Handle channel) override {
        stops.push_back({channel, runtime::clock::Loop::instance().now()});
        RecordingSoundBackend::stop(channel);
    }
    std::map<std::string, runtime::sound::SoundPtr> sounds = generatedSounds();
    std::vector<std::pair<Handle, std::string>> played;
    std::vector<std::pair<Handle, double>> stops;
};

// The script waits this long after the music switch before it quits.
constexpr double AFTER_SWITCH_MS = 100;

TEST(SoundSequenceTest, AGameSoundsInTheOrderItIsPlayedAndTheMusicStopsWhenSwitchedOff) {
    HeadlessHost folder; // only for its folder: the records go there
    InProcessHost host(folder.path("data"));
    auto backend = std::make_shared<NamingRecording>();
    runtime::sound::SoundMixer::setBackend(backend);

    GameContent game;
    // The main menu's music switch, at its centre.
    const GameContent::Point MUSIC_SWITCH{904, 526};
    std::istringstream script(
        HeadlessHost::toMainMenu() + GameContent::startEasyGame() + GameContent::click(game.missPoint(0)) +
        "wait 100\n" + game.findAll(0) + "wait " + std::to_string(game.sceneChangeMs(1) + 100) +
        "\naction cheatWin\nwait 1500\n" + GameContent::click(GameContent::MAIN_MENU_FROM_WON) + "wait 1500\n" +
        GameContent::click(MUSIC_SWITCH) + "wait " + std::to_string(int(AFTER_SWITCH_MS)) + "\nquit\n");
    const auto ran = host.run(script);
    ASSERT_TRUE(ran) << ran.error();
    const double end = runtime::clock::Loop::instance().now();

    std::vector<std::string> played;
    RecordingSoundBackend::Handle music = RecordingSoundBackend::NO_CHANNEL;
    for (const auto& [channel, name] : backend->played) {
        if (name == "music") music = channel;
        // Repeats of one sound in a row (the finds of a scene) count once.
        if (played.empty() || played.back() != name) played.push_back(name);
    }
    const std::vector<std::string> expected = {"music",       "startGame",    "missedClick",
                                               "foundObject", "sceneAdvance", "gameWin"};
    // The sounds in this order, each present (others, such as a hint, may lie between).
    size_t at = 0;
    std::string heard;
    for (const auto& name : played) {
        heard += name + " ";
        if (at < expected.size() && name == expected[at]) at++;
    }
    EXPECT_EQ(at, expected.size()) << "heard: " << heard;
    // The switch stops the music then, not the quit that follows it.
    bool stoppedBySwitch = false;
    for (const auto& [channel, at] : backend->stops)
        stoppedBySwitch = stoppedBySwitch || (channel == music && at <= end - AFTER_SWITCH_MS);
    EXPECT_NE(music, RecordingSoundBackend::NO_CHANNEL) << "no music played";
    EXPECT_TRUE(stoppedBySwitch) << "the music switch stopped no music";
    runtime::sound::SoundMixer::setBackend(nullptr);
}

} // namespace
} // namespace endtoend
