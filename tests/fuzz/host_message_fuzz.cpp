// Fuzz target: what a game module sends the host across the boundary of its class table. The
// target plays the module's interface class: the host's proxy hands it the host's callback at
// the handshake, and every input is a series of commands through that callback, known ones and
// any other text, with any game id and argument lists of every value kind the C form can hold
// (kinds out of range, texts that are empty or missing, numbers that are NaN or huge). The
// host's game wrapper handles them as it handles a real game's (stats, advertisements, store
// pages, pause, resume, quit), on a fresh runtime, each input's work run to its end.
#include "gameapi/PLGameProtocol.h"
#include "host/gamewrapper/ApiProxy.h"
#include "host/gamewrapper/AppContext.h"
#include "host/gamewrapper/BuildSettings.h"
#include "host/gamewrapper/GameWrapper.h"
#include "runtime/clock/Loop.h"

#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

using namespace host::gamewrapper;

PLContainerCallback hostCallback = nullptr;
void* hostContext = nullptr;

int32_t containerReady(PLContainerCallback callback, void* context, RtError*) {
    hostCallback = callback;
    hostContext = context;
    return RT_OK;
}
int32_t onContainerMessage(const char*, const RtValue*, uint32_t, RtError*) { return RT_OK; }
int32_t dispose(RtError*) { return RT_OK; }
const PLGameApiEntryPoints ENTRY_POINTS = {sizeof(PLGameApiEntryPoints), PLGAMEAPI_ENTRY_POINTS_VERSION,
                                           &containerReady, &onContainerMessage, &dispose};

const char* const COMMANDS[] = {PLGAMEAPI_CMD_GAME_READY,   PLGAMEAPI_CMD_PAUSE_GAME,
                                PLGAMEAPI_CMD_RESUME_GAME,  PLGAMEAPI_CMD_SHOW_MORE_GAMES,
                                PLGAMEAPI_CMD_QUIT_GAME,    PLGAMEAPI_CMD_RECEIVE_STAT,
                                PLGAMEAPI_CMD_SHOW_AD,      PLGAMEAPI_CMD_REMOVE_AD,
                                PLGAMEAPI_CMD_SHOW_NEXT_AD, PLGAMEAPI_CMD_OPEN_APP_PURCHASE_PAGE};

// At most this many commands and arguments an input: enough for every order of them.
constexpr int MAX_COMMANDS = 16, MAX_ARGUMENTS = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::startRun(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    auto& loop = runtime::clock::Loop::instance();
    {
        AppContext context = AppContext::DesktopContext(BuildSettings{});
        context.directLinks = {{"com.pellory.hiddenharbour", "https://www.pellory-games.example/hiddenharbour"},
                               {"com.pellory.quietmeadow", "amazon://com.pellory.quietmeadow"}};
        GameWrapper wrapper(loop.stage(), runtime::geom::Rect{0, 0, 1024, 600}, context);
        ApiProxy proxy(&ENTRY_POINTS, runtime::core::HOST_DOMAIN,
                       [&wrapper](const std::string& command, const std::string& id, const ApiProxy::Arguments& args) {
                           wrapper.onGameApiEvent(command, id, args);
                       });
        for (int n = 0; n < MAX_COMMANDS && in.remaining_bytes() > 0 && hostCallback; n++) {
            const size_t pick = in.ConsumeIntegral<uint8_t>();
            const std::string command = pick < std::size(COMMANDS) ? COMMANDS[pick] : in.ConsumeRandomLengthString(64);
            const std::string gameId = in.ConsumeRandomLengthString(32);
            const int count = in.ConsumeIntegralInRange<int>(0, MAX_ARGUMENTS);
            std::vector<std::string> texts(size_t(count) + 1);
            std::vector<RtValue> args(size_t(count) + 1);
            for (int i = 0; i < count; i++) {
                RtValue& v = args[size_t(i)];
                v.kind = in.ConsumeIntegralInRange<int32_t>(-1, 5);
                v.boolean = in.ConsumeIntegral<int32_t>();
                v.number = in.ConsumeFloatingPoint<double>();
                texts[size_t(i)] = in.ConsumeRandomLengthString(64);
                v.text = in.ConsumeBool() ? texts[size_t(i)].c_str() : nullptr;
            }
            RtError error{};
            hostCallback(hostContext, command.c_str(), gameId.c_str(), args.data(), uint32_t(count), &error);
            loop.advance(0);
        }
        proxy.dispose();
        hostCallback = nullptr;
        hostContext = nullptr;
        // What the commands started (an advertisement's load, a link's statistics) ends here.
        loop.advance(100);
    }
    fuzz::freshModule();
    return 0;
}
