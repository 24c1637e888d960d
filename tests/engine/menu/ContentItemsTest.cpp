// Items that show content the menu does not draw: the ad slots against a real https server on
// 127.0.0.1 (one request with the slot's query, none when hidden, failures only logged, nothing
// unsigned run, the ad unloaded with the slot), game elements, and the particle decorations.
#include "tests/engine/menu/ScenePicturesFixture.h"

#include "engine/GameState.h"
#include "engine/menu/CPMStarItem.h"
#include "engine/menu/CPMStarItem2.h"
#include "engine/menu/FlintEffectItem.h"
#include "engine/menu/GameElementItem.h"
#include "runtime/core/Random.h"
#include "runtime/module/ModuleFetch.h"
#include "runtime/module/ModuleVerifier.h"
#include "runtime/net/ServiceSettings.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSigningKey.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace engine::menu::test {

using runtime::testing::LoopbackServer;
using runtime::testing::TestCertificates;
using runtime::testing::TestSigningKey;
using ::testing::HasSubstr;

namespace {
// The start of the line logged when an ad could not be loaded. An address follows it, which is why
// the tests compare prefixes.
constexpr const char* BLOCKED = "Ad blocking software, OR url is incorrect: ";
// Logged by the test module's own code, so its absence shows that the module was not run, even if
// its bytes arrived.
constexpr const char* CODE_RAN = "test module: its code runs";

// Whether a line of the debug log starts with `prefix`.
bool loggedPrefix(const std::string& prefix) {
    // rfind with position 0 tries a match at the start of the line only, so the prefix further
    // inside a line does not count.
    for (const std::string& line : runtime::core::Log::lines())
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// Binary mode keeps the bytes exactly as stored, which matters because they are signed. A file
// that cannot be opened gives an empty string, not an error.
std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

class AdSlotTest : public ScenePicturesFixture {
protected:
    // The server needs the certificates and the settings need the server's address, hence this
    // order. If the certificates are missing, the assertion ends the set-up and the test body does
    // not run.
    void SetUp() override {
        ScenePicturesFixture::SetUp();
        certs = TestCertificates::get();
        ASSERT_TRUE(certs);
        server = std::make_unique<LoopbackServer>(certs);
        useSettings(server->url("/adview.so"), key.publicKey());
    }
    // The managers go first, so the slots are disposed while the server still stands. Client,
    // settings and fetch state are shared by the whole process and would otherwise carry over into
    // the next test.
    void TearDown() override {
        dropManagers();
        server.reset();
        runtime::net::WebClient::reset();
        runtime::net::ServiceSettings::reset();
        runtime::module::ModuleFetch::reset();
        ScenePicturesFixture::TearDown();
    }
    // Replaces the settings as a whole. A slot requests while it is being built, so this has to
    // come before show(). The authority file lets the client accept the loopback server's
    // certificate.
    void useSettings(const std::string& url, const std::string& publicKey) {
        runtime::net::ServiceSettings settings;
        settings.caFile = certs->authorityFile();
        settings.adViewUrl = url;
        settings.adViewPublicKey = publicKey;
        runtime::net::ServiceSettings::useForTests(settings);
    }
    // The body is the same either way; without the extra header the module arrives unsigned. The
    // signature covers exactly the bytes that are sent.
    void serveModule(bool signedToo) {
        server->answerWith(200, module);
        if (signedToo) server->answerWithHeader(runtime::module::ModuleVerifier::SIGNATURE_HEADER, key.sign(module));
    }
    // Turns the loop, frames too, until a line of the log starts with `prefix`.
    bool logged(const std::string& prefix) {
        return runtime::testing::turnUntil([&] {
            loop().nextFrame();
            return loggedPrefix(prefix);
        });
    }

    const TestCertificates* certs = nullptr;
    std::unique_ptr<LoopbackServer> server;
    // Signs the module and also supplies the public key in the settings, so a signature made here
    // matches what the slot checks against.
    TestSigningKey key;
    const std::string module = fileBytes(MW_TEST_MODULE);
};

TEST_F(AdSlotTest, EachSlotRequestsOnceWithTheQueryOfItsIds) {
    serveModule(true);
    // A missing pool id is sent as 0, one that is no number as NaN, and a missing spot id as an
    // empty value.
    struct Case {
        const char* item;
        const char* query;
    } cases[] = {
        {R"(<item type="cpmstar" poolID="1234" subPoolID="5"/>)", "poolid=1234&subpoolid=5"},
        {R"(<item type="cpmstar"/>)", "poolid=0&subpoolid=0"},
        {R"(<item type="cpmstar" poolID="many"/>)", "poolid=NaN&subpoolid=0"},
        {R"(<item type="cpmstar2" contentSpotId="spot-77"/>)", "contentspotid=spot-77"},
        {R"(<item type="cpmstar2"/>)", "contentspotid="},
    };
    for (const Case& c : cases) {
        // A new server starts its request count at zero. It also has its own address, so the
        // answers and the settings must be given again.
        server = std::make_unique<LoopbackServer>(certs);
        serveModule(true);
        useSettings(server->url("/adview.so"), key.publicKey());
        // Without this, the "ad loaded" line of the previous case would end the wait below at
        // once.
        runtime::core::Log::clear();
        auto m = show(c.item);
        // Both item types can be read through CPMStarItem, so one loop covers them.
        auto slot = widget<CPMStarItem>(*m);
        EXPECT_TRUE(slot->loaded()) << c.item;
        ASSERT_TRUE(logged("CPMStarItem: ad loaded from ")) << c.item;
        // Gives a second, unwanted request some frames to show up before the count is taken.
        for (int i = 0; i < 5; i++) loop().nextFrame();
        // Asserted rather than expected, because the next step reads the first entry of the list.
        ASSERT_EQ(server->count(), 1u) << c.item;
        const auto got = server->received()[0];
        EXPECT_EQ(got.path, "/adview.so");
        EXPECT_EQ(got.query, c.query) << c.item;
        // The signed module runs, over the black slot.
        EXPECT_TRUE(runtime::core::Log::contains(CODE_RAN)) << c.item;
        ASSERT_TRUE(slot->adUnit());
        EXPECT_EQ(slot->adUnit()->parent(), slot.get());
        // An index above 0 means that something of the slot lies beneath the ad, here its black
        // ground.
        EXPECT_GT(slot->getChildIndex(slot->adUnit().get()), 0);
        // Disposing the slot unloads the ad.
        dropManagers();
        // The local pointer keeps the disposed slot alive, so its state can still be read after
        // its manager is gone.
        EXPECT_FALSE(slot->loaded());
        EXPECT_EQ(slot->adUnit(), nullptr);
    }
}

TEST_F(AdSlotTest, ASlotHiddenWhenBuiltNeverRequests) {
    serveModule(true);
    // The variable is false when the slot is built, which is when it decides whether to request.
    // Turning it on later shows the slot but does not make up for the request.
    GameState::set("adsOn", "false");
    auto m = show(R"(<item type="cpmstar" visibleVar="adsOn"/>)");
    auto slot = widget<CPMStarItem>(*m);
    GameState::set("adsOn", "true");
    for (int i = 0; i < 20; i++) loop().nextFrame();
    EXPECT_TRUE(slot->visible());
    EXPECT_FALSE(slot->loaded());
    EXPECT_EQ(server->count(), 0u);
    // Still the black slot of 300 by 250.
    EXPECT_EQ(pixel(150, 125), 0x000000u);
    // x = 305 lies just to the right of the 300 wide slot, so this pixel must not be black.
    EXPECT_EQ(pixel(305, 125) == 0x000000u, false);
}

TEST_F(AdSlotTest, FailuresAreLoggedTheSlotStaysBlackAndNothingUnsignedRuns) {
    const std::string closed = "https://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/adview.so";
    struct Case {
        const char* what;
        // An empty text stands for the server's own address and "-" for no address in the
        // settings; anything else is used as it is.
        std::string url;
        bool signedToo;
        // Only the unsigned module is asked for at the server, once. The closed port and the
        // missing address leave its count at 0.
        size_t requests;
    } cases[] = {{"unreachable", closed, true, 0}, {"unsigned", "", false, 1}, {"no address", "-", true, 0}};
    for (const Case& c : cases) {
        server = std::make_unique<LoopbackServer>(certs);
        serveModule(c.signedToo);
        useSettings(c.url == "-" ? "" : c.url.empty() ? server->url("/adview.so") : c.url, key.publicKey());
        runtime::core::Log::clear();
        auto m = show(R"(<item type="cpmstar2" contentSpotId="a"/>)");
        ASSERT_TRUE(logged(BLOCKED)) << c.what;
        // A module started late would log its line during these frames and fail the next check.
        for (int i = 0; i < 5; i++) loop().nextFrame();
        EXPECT_FALSE(runtime::core::Log::contains(CODE_RAN)) << c.what;
        EXPECT_FALSE(loggedPrefix("CPMStarItem: ad loaded")) << c.what;
        EXPECT_EQ(server->count(), c.requests) << c.what;
        EXPECT_EQ(pixel(150, 125), 0x000000u) << c.what;
        dropManagers();
    }
}

class ContentItemsTest : public ScenePicturesFixture {};

namespace {
// Keeps the note of the last item it was given, so the hook can tell whether the data had arrived
// by then.
class RecordingElement : public core::GameElement {
public:
    RecordingElement() : core::GameElement(1) {}
    void receiveData(const pugi::xml_node& itemData) override { received = itemData.attribute("note").as_string(); }
    std::string received;
};
} // namespace

TEST_F(ContentItemsTest, AGameElementIsHandedItsItemAndShownAfterTheHook) {
    auto element = std::make_shared<RecordingElement>();
    core::AssetLibrary::registerGameElement("clock", element);
    std::vector<std::string> atHook;
    // Runs inside the hook and notes what the element knows and whether it has a parent. The first
    // item gives "hello" without a parent. At the second item the same element still sits in the
    // first one, hence "again placed".
    reactions["gameElementAddedToStage"] = [&] {
        atHook.push_back(element->received + (element->parent() ? " placed" : ""));
    };
    auto m =
        show(R"(<item type="gameElement" id="clock" note="hello"/><item type="gameElement" id="clock" note="again"/>)");
    // Handed its item first; placed after the hook.
    EXPECT_EQ(atHook, (std::vector<std::string>{"hello", "again placed"}));
    EXPECT_EQ(count("gameElementAddedToStage"), 2u);
    // One instance per name: the later item took it from the first.
    EXPECT_EQ(element->parent(), widget(*m, 1).get());
    EXPECT_EQ(widget<GameElementItem>(*m, 1)->myGameElement(), element);
    // Nothing registered: only the item's own media, and the hook still runs.
    actions.clear();
    // The id matches no registered element and the rectangle is drawn on the item itself, so the
    // item has no children.
    auto n = show(R"(<item type="gameElement" id="none" medium="rectFilled" width="10" height="10"/>)");
    EXPECT_EQ(widget<GameElementItem>(*n)->myGameElement(), nullptr);
    EXPECT_EQ(widget(*n)->numChildren(), 0u);
    EXPECT_EQ(count("gameElementAddedToStage"), 1u);
}

class DecorationTest : public ScenePicturesFixture {
protected:
    std::shared_ptr<FlintEffectItem> effect(const std::string& name) {
        // The fixture keeps the manager, so the screen is still there after this helper returns
        // the item.
        manager_ = show("<item type=\"flintEffect\" effectName=\"" + name + "\"/>");
        return widget<FlintEffectItem>(*manager_);
    }
    std::shared_ptr<MenuScreenManager> manager_;
};

TEST_F(DecorationTest, SnowFillsItsAreaFromTheFirstFrame) {
    auto snow = effect("snow");
    ASSERT_TRUE(snow->emitter());
    const auto& flakes = snow->emitter()->particles();
    // 150 a second, each about 7.3 s on its way down through the 480 high area.
    EXPECT_GT(flakes.size(), 950u);
    // 150 a second times 7.3 s is about 1095 flakes; the limits leave roughly 150 to either side
    // for chance.
    EXPECT_LT(flakes.size(), 1250u);
    double lowest = 0;
    for (const auto& f : flakes) {
        lowest = std::max(lowest, f.y);
        EXPECT_GE(f.x, -10);
        EXPECT_LE(f.x, 670);
        EXPECT_LE(f.y, 470);
    }
    // No frame has been run yet, so flakes this far down prove that the area was filled in advance
    // and not from the top edge onwards.
    EXPECT_GT(lowest, 400);
    EXPECT_EQ(snow->renderer()->parent(), snow.get());
}

TEST_F(DecorationTest, SmokeAndFireRiseFromTheirEmittersOnTheirCanvas) {
    auto smoke = effect("smoke");
    ASSERT_TRUE(smoke->smoke());
    EXPECT_DOUBLE_EQ(smoke->smoke()->x(), 280);
    EXPECT_DOUBLE_EQ(smoke->smoke()->y(), 189);
    loop().advance(1000);
    // About 10 in the first second, born faint and small, rising.
    const auto& puffs = smoke->smoke()->particles();
    EXPECT_GE(puffs.size(), 9u);
    EXPECT_LE(puffs.size(), 11u);
    for (const auto& p : puffs) {
        // An opacity of 0.15 on the scale of 0 to 255 is 38.25; the tiny addition allows for
        // rounding.
        EXPECT_LE(p.a, 0.15 * 255 + 1e-9);
        EXPECT_GE(p.scale, 1);
        // y grows downwards, so a negative speed means rising.
        EXPECT_LT(p.vy, 0);
    }
    auto fire = effect("fire");
    struct Source {
        // A reference to the pointer inside the effect, so the effect has to stay alive as long as
        // this table is used.
        const runtime::particles::EmitterPtr& e;
        double x, y;
    } sources[] = {
        {fire->fire(), 268, 295}, {fire->fire2(), 243, 293}, {fire->fire3(), 312, 294}, {fire->fire4(), 291, 294}};
    loop().advance(1000);
    for (const Source& s : sources) {
        ASSERT_TRUE(s.e);
        EXPECT_EQ(s.e->x(), s.x);
        EXPECT_EQ(s.e->y(), s.y);
        // After one second each of the four emitters has about 60 particles.
        EXPECT_NEAR(double(s.e->particles().size()), 60, 2);
    }
    EXPECT_EQ(fire->renderer()->emitters().size(), 4u);
}

TEST_F(DecorationTest, AnUnknownEffectShowsOnlyTheItemsMedia) {
    for (const char* name : {"rain", ""}) {
        auto e = effect(name);
        EXPECT_EQ(e->renderer(), nullptr);
        EXPECT_EQ(e->numChildren(), 0u);
    }
}

TEST_F(DecorationTest, TheSameSeedStepsTheSameAndDisposalStopsTheEmitters) {
    // Each run from the same start: a fresh loop at time 0, the same seed.
    auto fresh = [&] {
        // The screens are dropped while the loop they run on still exists. The seed is set last,
        // so the effect built next starts from a known state.
        dropManagers();
        runtime::clock::Loop::reset();
        runtime::core::Random::seed(42);
    };
    auto run = [&] {
        fresh();
        auto snow = effect("snow");
        for (int i = 0; i < 10; i++) loop().nextFrame();
        return snow;
    };
    auto a = run();
    // A copy, not a reference: the next run disposes this effect, and the list is needed again
    // near the end of the test.
    const auto first = a->emitter()->particles();
    auto b = run();
    const auto& second = b->emitter()->particles();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
    }
    // The other streams do not move the decorations' draws.
    fresh();
    // These two draws move the default stream and the "game" stream between seeding and building.
    // If the decorations drew from either, the first flake would land elsewhere.
    runtime::core::Random::next();
    runtime::core::Random::stream("game").next();
    auto c = effect("snow");
    for (int i = 0; i < 10; i++) loop().nextFrame();
    EXPECT_EQ(c->emitter()->particles().front().x, first.front().x);
    dropManagers();
    EXPECT_FALSE(c->emitter()->running());
    // The effect is still held here although its screen is gone. Ten more frames must neither add
    // nor remove a particle.
    const auto frozen = c->emitter()->particles().size();
    for (int i = 0; i < 10; i++) loop().nextFrame();
    EXPECT_EQ(c->emitter()->particles().size(), frozen);
}

} // namespace engine::menu::test
