// The game's side of the host protocol: the handshake in both orders, notifications before
// and after the game is ready, the commands and their arguments, stat types, listener records
// and disposal, the error texts, and the C entry points the host calls.
#include "gameapi/PLGameAPI.h"
#include "engine/ResetForTests.h"
#include "gameapi/PLGameAPIEntryPoints.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/module/BoundaryCall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using gameapi::ApiListener;
using gameapi::Arguments;
using gameapi::PLGameAPI;
using gameapi::events::PLGameEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::ThrowsMessage;

namespace {

// Drives the host protocol from both ends and records what happens, in order, in one journal.
// recorder() stands in for the game's listeners and host() for the host's callback; since both
// write to the same journal, a test can assert how events and commands interleave as well as that
// they occurred. Tests usually call created() first, then gameReady() and containerReady() in the
// order under test. The instance and the readiness flags are static, so the reset before and after
// each test is what keeps one test's handshake from reaching the next.
class PLGameAPITest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetForTests(); }
    void TearDown() override { engine::resetForTests(); }

    runtime::display::Stage* stage() { return &runtime::clock::Loop::instance().stage(); }

    // A listener that writes "event <type>" into the journal.
    ApiListener recorder() {
        // Each call builds a separate listener object, so two recorders on one type are two
        // registrations. A test that needs the same listener twice has to keep the pointer, as the
        // listener record test does.
        return std::make_shared<const runtime::events::Listener>(
            [this](runtime::events::Event& e) { journal.push_back("event " + e.type()); });
    }
    // The host's callback: writes "command <name> <id> [args]" into the journal.
    gameapi::ContainerCallback host() {
        return [this](const std::string& command, const std::string& id, const Arguments& args) {
            std::string line = "command " + command + " " + id + " [";
            // The separator goes before each argument but the first, so two arguments give "[10,
            // 20.5]" and none give "[]".
            for (size_t i = 0; i < args.size(); i++) line += (i ? ", " : "") + describe(args[i]);
            journal.push_back(line + "]");
        };
    }
    // Text is quoted so that the string "850" and the number 850 give different journal lines. NaN
    // is spelled out here instead of relying on toText() for it.
    static std::string describe(const engine::GameValue& v) {
        if (v.isText()) return "\"" + v.toText() + "\"";
        if (v.isBoolean()) return v.toBoolean() ? "true" : "false";
        if (v.isNumber()) return std::isnan(v.toNumber()) ? "NaN" : v.toText();
        return "absent";
    }
    // Returns a reference although the local pointer ends here: PLGameAPI holds the instance
    // itself, so the reference is good only until dispose() or reset(). create() throws while an
    // instance exists, so a second call in one test needs one of those first. The CONTAINER_READY
    // recorder makes the handshake visible in the journal and takes the first listener record.
    PLGameAPI& created() {
        auto api = PLGameAPI::create(stage(), "pellory.test");
        api->addEventListener(PLGameEvent::CONTAINER_READY, recorder());
        return *api;
    }

    std::vector<std::string> journal;
};

// Compared with the whole exception message, so a change of wording or punctuation in PLGameAPI
// fails the tests that use it.
constexpr const char* NOT_READY = "API not ready; wait for PLGameEvent.CONTAINER_READY.";
constexpr const char* NOT_INITIALISED = "PLGameAPI Not initialized; call create(Stage,gameId).";

TEST_F(PLGameAPITest, GameReadyFirstThenTheHostCompletesTheHandshakeInsideContainerReady) {
    PLGameAPI& api = created();
    api.gameReady();
    // With no host yet, gameReady() neither raises the event nor throws; it only leaves its flag
    // for containerReady() to find.
    EXPECT_THAT(journal, IsEmpty());
    PLGameAPI::containerReady(host());
    // The event comes before the command, so the game's listeners have run by the time the host
    // hears plGameReady.
    EXPECT_THAT(journal, ElementsAre("event plwContainerReady", "command plGameReady pellory.test []"));
    EXPECT_TRUE(runtime::core::Log::contains("**dispatch internal:plGameReady"));
    // A second containerReady completes it again; a second gameReady sends nothing.
    journal.clear();
    api.gameReady();
    EXPECT_THAT(journal, IsEmpty());
    PLGameAPI::containerReady(host());
    EXPECT_THAT(journal, ElementsAre("event plwContainerReady", "command plGameReady pellory.test []"));
}

TEST_F(PLGameAPITest, HostReadyFirstThenTheGameCompletesTheHandshakeInsideGameReady) {
    PLGameAPI& api = created();
    PLGameAPI::containerReady(host());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(api.isContainerReady());
    // Commands depend on the host alone: one sent before the game is ready is delivered.
    api.requestQuit();
    api.gameReady();
    // The journal was not cleared, so the quit command sent before gameReady() stands first,
    // followed by the handshake.
    EXPECT_THAT(journal, ElementsAre("command plRequestQuitGame pellory.test []", "event plwContainerReady",
                                     "command plGameReady pellory.test []"));
}

TEST_F(PLGameAPITest, NotificationsBeforeGameReadyAreTracedAndLostAfterwardsRaised) {
    PLGameAPI& api = created();
    // The unknown type gets a listener too, so its absence from the journal later shows that no
    // event was raised, not that nobody listened.
    for (const char* type : {PLGameEvent::GAME_PAUSING, PLGameEvent::GAME_RESUMED, PLGameEvent::GAME_QUITTING,
                             PLGameEvent::MORE_GAMES_SHOWING, PLGameEvent::MORE_GAMES_DISMISSED, "plwSomethingElse"})
        api.addEventListener(type, recorder());
    // The number after the slash in the trace is the argument count: 0 for this empty list, 1 for
    // the calls below.
    PLGameAPI::onContainerMessage("plwGamePausing", {});
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(runtime::core::Log::contains("on container message:plwGamePausing/0"));
    EXPECT_TRUE(runtime::core::Log::contains("container msg ignored, game not ready."));

    // No host is connected in this test, so this raises no handshake event. It also shows that
    // notifications depend on the game's flag alone.
    api.gameReady();
    for (const char* m : {"plwGamePausing", "plwGameResumed", "plwMoreGamesShowing", "plwMoreGamesDismissed",
                          "plwGameQuitting", "plwContainerReady", "plwSomethingElse"})
        PLGameAPI::onContainerMessage(m, {engine::GameValue(1)});
    // Seven messages go in and five events come out. plwContainerReady has a listener from
    // created() but raises nothing when it arrives as a message; like the unknown text, it is
    // dropped.
    EXPECT_THAT(journal, ElementsAre("event plwGamePausing", "event plwGameResumed", "event plwMoreGamesShowing",
                                     "event plwMoreGamesDismissed", "event plwGameQuitting"));
    EXPECT_TRUE(runtime::core::Log::contains("on container message:plwContainerReady/1"));
}

// One operation and the exact journal line it must produce.
struct CommandCase {
    // Becomes the end of the generated test name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char* what;
    // Receives the current instance. Cases that go through PLGameAPI::Class ignore it and reach
    // the same instance statically.
    std::function<void(PLGameAPI&)> call;
    const char* expected;
};
// GoogleTest finds this by argument type and prints the case's name on failure; without it the
// struct would be shown as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

// Takes WithParamInterface rather than TestWithParam because the fixture already derives from
// Test, and a second Test base would be ambiguous.
class PLGameAPICommandTest : public PLGameAPITest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PLGameAPICommandTest, EachOperationSendsItsCommandWithItsArguments) {
    PLGameAPI& api = created();
    PLGameAPI::containerReady(host());
    GetParam().call(api);
    // gameReady() was not called, so no handshake lines mix in and the journal holds exactly the
    // one command.
    EXPECT_THAT(journal, ElementsAre(GetParam().expected));
    // Before the host is ready, the same operation fails.
    PLGameAPI::reset();
    PLGameAPI& fresh = created();
    // The reset cleared both the instance and the host's readiness: otherwise created() would
    // throw, or the call would be delivered.
    EXPECT_THAT([&] { GetParam().call(fresh); }, ThrowsMessage<std::runtime_error>(NOT_READY));
}

// The cases mix instance calls with PLGameAPI::Class calls. "stat" leaves out the last two
// arguments and so pins the defaults, true and "max"; "stat_replace" passes both. The final lambda
// turns `what` into the test name.
INSTANTIATE_TEST_SUITE_P(
    Commands, PLGameAPICommandTest,
    ::testing::Values(
        CommandCase{"stat", [](PLGameAPI& a) { a.submitStat("HighScore", 850); },
                    "command plReceiveStat pellory.test [\"HighScore\", 850, true, \"max\"]"},
        CommandCase{"stat_replace", [](PLGameAPI& a) { a.submitStat("Level", -3, false, "replace"); },
                    "command plReceiveStat pellory.test [\"Level\", -3, false, \"replace\"]"},
        CommandCase{"purchase", [](PLGameAPI& a) { a.openAppPurchagePage("com.pellory.other"); },
                    "command openAppPurchasePage pellory.test [\"com.pellory.other\"]"},
        CommandCase{"class_purchase", [](PLGameAPI&) { PLGameAPI::Class::openAppPurchasePage("undefined"); },
                    "command openAppPurchasePage pellory.test [\"undefined\"]"},
        CommandCase{"ad", [](PLGameAPI& a) { a.showAd(10, 20.5); }, "command plShowAd pellory.test [10, 20.5]"},
        CommandCase{"ad_nan", [](PLGameAPI&) { PLGameAPI::Class::showAd(NAN, NAN); },
                    "command plShowAd pellory.test [NaN, NaN]"},
        CommandCase{"remove_ad", [](PLGameAPI& a) { a.removeAd(); }, "command plRemoveAd pellory.test []"},
        CommandCase{"next_ad", [](PLGameAPI&) { PLGameAPI::Class::showNextAd(); },
                    "command plShowNextAd pellory.test []"},
        CommandCase{"more_games", [](PLGameAPI&) { PLGameAPI::Class::showMoreGames(); },
                    "command plRequestShowMoreGames pellory.test []"},
        CommandCase{"pause", [](PLGameAPI& a) { a.requestPause(); }, "command plRequestPauseGame pellory.test []"},
        CommandCase{"resume", [](PLGameAPI&) { PLGameAPI::Class::requestResume(); },
                    "command plRequestResumeGame pellory.test []"},
        CommandCase{"quit", [](PLGameAPI&) { PLGameAPI::Class::requestQuit(); },
                    "command plRequestQuitGame pellory.test []"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PLGameAPITest, StatTypeIsCheckedBeforeTheHostsReadiness) {
    PLGameAPI& api = created();
    const std::string invalid = "Invalid stat type.  Valid types are PLGameAPI.STAT_TYPE_MIN, PLGameAPI.STAT_TYPE_MAX, "
                                "PLGameAPI.STAT_TYPE_REPLACE";
    // No host is connected for either call, so the message tells which check ran first. "MAX"
    // fails on its type, which also shows that case matters; "min" passes that check and then
    // fails on readiness.
    EXPECT_THAT([&] { api.submitStat("s", 1, true, "MAX"); }, ThrowsMessage<std::runtime_error>(invalid));
    EXPECT_THAT([&] { api.submitStat("s", 1, true, "min"); }, ThrowsMessage<std::runtime_error>(NOT_READY));
}

TEST_F(PLGameAPITest, ErrorsOfCreationAndOfAMissingInstance) {
    EXPECT_THAT([] { PLGameAPI::getInstance(); }, ThrowsMessage<std::runtime_error>(NOT_INITIALISED));
    EXPECT_THAT([] { PLGameAPI::Class::gameReady(); }, ThrowsMessage<std::runtime_error>(NOT_INITIALISED));
    // Direct construction is refused even though no instance exists at this point.
    EXPECT_THAT([this] { PLGameAPI api(stage(), "x"); },
                ThrowsMessage<std::runtime_error>("Initialize PLGameAPI with PLGameAPI.create(Stage,gameId)."));
    created();
    EXPECT_THAT([this] { PLGameAPI::create(stage(), "again"); },
                ThrowsMessage<std::runtime_error>("PLGameAPI Already Initialized."));
    // The refused second create() left the first instance's stage and id in place.
    EXPECT_EQ(PLGameAPI::getInstance().stage(), stage());
    EXPECT_EQ(PLGameAPI::getInstance().gameId(), "pellory.test");
}

TEST_F(PLGameAPITest, ErrorOfTheHostsCallbackPassesThroughToTheSender) {
    PLGameAPI& api = created();
    // The game is not ready, so containerReady() sends no plGameReady and this callback first
    // throws on requestPause().
    PLGameAPI::containerReady(
        [](const std::string&, const std::string&, const Arguments&) { throw std::runtime_error("host broke"); });
    EXPECT_THAT([&] { api.requestPause(); }, ThrowsMessage<std::runtime_error>("host broke"));
}

TEST_F(PLGameAPITest, ListenerRecordsAndTheirRemoval) {
    PLGameAPI& api = created();
    ApiListener once = recorder();
    api.addEventListener(PLGameEvent::GAME_PAUSING, once);
    PLGameAPI::Class::addEventListener(PLGameEvent::GAME_PAUSING, once);
    ASSERT_EQ(api.activeListeners().size(), 3u); // CONTAINER_READY's record and two of this one
    EXPECT_TRUE(api.activeListeners()[1].equals(PLGameEvent::GAME_PAUSING, once, false));
    // Without this the message below would be ignored and the journal would stay empty whatever
    // was registered.
    api.gameReady();
    journal.clear();
    PLGameAPI::onContainerMessage("plwGamePausing", {});
    EXPECT_THAT(journal, ElementsAre("event plwGamePausing")) << "one registration on the dispatcher";
    // One removal takes both records.
    api.removeEventListener(PLGameEvent::GAME_PAUSING, once);
    EXPECT_EQ(api.activeListeners().size(), 1u);
    EXPECT_FALSE(api.hasEventListener(PLGameEvent::GAME_PAUSING));
    // removeSuperListener leaves the records.
    api.addEventListener(PLGameEvent::GAME_RESUMED, once);
    api.removeSuperListener(PLGameEvent::GAME_RESUMED, once);
    // One record was left, the added listener made two, and both remain though the dispatcher no
    // longer holds the second. Records and registrations can therefore differ.
    EXPECT_EQ(api.activeListeners().size(), 2u);
    EXPECT_FALSE(api.hasEventListener(PLGameEvent::GAME_RESUMED));
}

TEST_F(PLGameAPITest, DisposeRemovesEveryListenerAndTheInstance) {
    PLGameAPI& api = created();
    api.addEventListener(PLGameEvent::GAME_PAUSING, recorder());
    PLGameAPI::Class::addEventListener(PLGameEvent::GAME_QUITTING, recorder());
    api.gameReady();
    PLGameAPI::containerReady(host());
    // A weak pointer does not keep the instance alive, so its expiry shows that dispose() let go
    // of the last owner. `api` must not be used after that.
    std::weak_ptr<runtime::events::EventDispatcher> alive = api.weak_from_this();
    PLGameAPI::dispose();
    EXPECT_TRUE(alive.expired());
    PLGameAPI::dispose(); // a second one does nothing
    EXPECT_THAT([] { PLGameAPI::Class::requestQuit(); }, ThrowsMessage<std::runtime_error>(NOT_INITIALISED));
    EXPECT_THAT([] { PLGameAPI::Class::addEventListener("x", nullptr); },
                ThrowsMessage<std::runtime_error>(NOT_INITIALISED));
    // The five notifications now fail; other texts are ignored. The flags stay.
    EXPECT_THAT([] { PLGameAPI::onContainerMessage("plwGameResumed", {}); },
                ThrowsMessage<std::runtime_error>(NOT_INITIALISED));
    EXPECT_NO_THROW(PLGameAPI::onContainerMessage("plwNothing", {}));
    // The game flag surviving is why plwGameResumed above got past the "not ready" check and
    // failed on the missing instance instead of being ignored.
    EXPECT_TRUE(PLGameAPI::gameReadyFlag());
    EXPECT_TRUE(PLGameAPI::containerReadyFlag());
    // A new instance can be made, but its gameReady does nothing any more.
    journal.clear();
    PLGameAPI& again = created();
    // The surviving game flag makes this call count as a repeat, so the new instance's
    // CONTAINER_READY recorder hears nothing.
    again.gameReady();
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(PLGameAPITest, EventDescribesItselfAndClones) {
    // The two flags differ, so a clone that swapped them would be caught.
    PLGameEvent e(PLGameEvent::GAME_PAUSING, true, false);
    EXPECT_EQ(e.toString(), "[PLGameEvent type=\"plwGamePausing\" bubbles=true cancelable=false eventPhase=0]");
    auto copy = e.clone();
    EXPECT_EQ(copy->type(), "plwGamePausing");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
}

// ---- the C entry points ----

struct HostSide {
    // One line per command: name, id, then each described argument, parted by spaces and without
    // the brackets that the journal uses.
    std::vector<std::string> commands;
    bool fail = false;
    // Static so that it fits a plain C function pointer; the object comes back through `context`,
    // and so has to outlive every command sent to it.
    static int32_t callback(void* context, const char* command, const char* gameId, const RtValue* args, uint32_t count,
                            RtError* error) {
        auto* self = static_cast<HostSide*>(context);
        std::string line = std::string(command) + " " + gameId;
        for (const auto& v : runtime::module::ModuleValue::fromC(args, count)) line += " " + v.describe();
        self->commands.push_back(line);
        // The command is recorded before the failure, so refused commands appear in the list too.
        if (self->fail) {
            // The error text is written before RT_FAILED is returned, and the game's side throws
            // it as the exception's message.
            runtime::module::BoundaryCall::write(error, "the host refused");
            return RT_FAILED;
        }
        return RT_OK;
    }
};

TEST_F(PLGameAPITest, EntryPointsCarryValuesAndErrorsAcrossTheCBoundary) {
    const PLGameApiEntryPoints* entry = gameapi::PLGameAPIEntryPoints::table();
    // Size and version come first, since the entries are only meaningful if the table has the
    // layout this test was compiled with.
    ASSERT_EQ(entry->structSize, sizeof(PLGameApiEntryPoints));
    ASSERT_EQ(entry->version, PLGAMEAPI_ENTRY_POINTS_VERSION);
    ASSERT_NE(entry->dispose, nullptr);
    PLGameAPI& api = created();
    api.gameReady();
    HostSide hostSide;
    RtError error{};
    // The game is already ready, so the handshake finishes inside this call and plGameReady is the
    // first command recorded.
    ASSERT_EQ(entry->containerReady(&HostSide::callback, &hostSide, &error), RT_OK);
    api.submitStat("HighScore", 7, false, "min");
    api.showAd(NAN, 2.5);
    EXPECT_THAT(hostSide.commands,
                ElementsAre("plGameReady pellory.test", "plReceiveStat pellory.test \"HighScore\" 7 false \"min\"",
                            "plShowAd pellory.test NaN 2.5"));
    // A failure of the host's callback is an error in the game.
    hostSide.fail = true;
    EXPECT_THAT([&] { api.requestQuit(); }, ThrowsMessage<std::runtime_error>("the host refused"));
    // A failure inside the game is a result with its text for the host.
    ASSERT_EQ(entry->dispose(&error), RT_OK);
    RtValue none{};
    // The game flag outlives dispose, so the message is traced with its one argument and then
    // fails on the missing instance. The exception becomes a result code and text instead of
    // crossing the C boundary.
    EXPECT_EQ(entry->onContainerMessage("plwGamePausing", &none, 1, &error), RT_FAILED);
    EXPECT_STREQ(error.text, NOT_INITIALISED);
    EXPECT_TRUE(runtime::core::Log::contains("on container message:plwGamePausing/1"));
}

} // namespace
