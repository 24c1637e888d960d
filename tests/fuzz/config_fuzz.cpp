// Fuzz target: the configuration document, read as a start of the game reads it. The loading
// screen is made from it and placed on the stage (sizes, game variables, domain actions, hosts,
// skip modes, the external asset list, the "preloader" and overlay menus with their items),
// and the first second of frames runs. An error raised on the way ends that start, as the host
// ends a module whose start fails; anything else is a finding.
#include "engine/core/DataXML.h"
#include "game/Preloader.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/display/Stage.h"
#include "runtime/net/WebClient.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::startRun(); }

// Each input starts from the fresh module the one before left, and leaves one behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::core::DataXML::setSource(fuzz::text(data, size));
    auto& loop = runtime::clock::Loop::instance();
    // A web page's address, so that domain actions and skipping on hosts have a host to match.
    loop.stage().setOwnerURL("http://games.example.com/marshwell/host");
    bool started = false;
    runtime::core::guarded("start", [&] {
        auto preloader = std::make_shared<game::Preloader>();
        loop.stage().addChild(preloader);
        started = true;
    });
    runtime::clock::Loop::endOfEvent();
    // Transfers the start asked for are dropped unanswered, so that what follows does not
    // depend on how fast a refused connection is seen.
    runtime::net::WebClient::reset();
    if (started) loop.advance(1000);
    fuzz::freshModule();
    return 0;
}
