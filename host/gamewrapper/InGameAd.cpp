#include "host/gamewrapper/InGameAd.h"

namespace host::gamewrapper {

InGameAd::InGameAd(runtime::display::Stage& stage, const AppContext& context, std::string gameId)
    : stage_(stage), context_(context), gameId_(std::move(gameId)) {}

void InGameAd::loadAndShowAd(int x, int y) {
    log("InGameAd: no advertisement is shown at (" + std::to_string(x) + ", " + std::to_string(y) +
            "): advertisements are not built yet",
        0);
}

} // namespace host::gamewrapper
