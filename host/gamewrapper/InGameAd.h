#pragma once
// One advertisement over the game. Advertisements are not built yet: this keeps what the game
// host hands it and writes one log line when asked to show an ad.
#include "host/gamewrapper/AppContext.h"
#include "host/gamewrapper/HostLog.h"
#include "runtime/display/Stage.h"

#include <string>

namespace host::gamewrapper {

class InGameAd {
public:
    InGameAd(runtime::display::Stage& stage, const AppContext& context, std::string gameId);

    void loadAndShowAd(int x, int y);
    void showNextAd() {}
    void shutdownAd() {}

    LogFunction log = &HostLog::nowhere;
    const std::string& gameId() const { return gameId_; }

private:
    [[maybe_unused]] runtime::display::Stage& stage_; // where the advertisements will show
    AppContext context_;
    std::string gameId_;
};

} // namespace host::gamewrapper
