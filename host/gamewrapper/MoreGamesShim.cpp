#include "host/gamewrapper/MoreGamesShim.h"

#include "runtime/core/Log.h"

namespace host::gamewrapper {

MoreGamesShim::MoreGamesShim(runtime::geom::Rect screenRect, std::shared_ptr<ui::Command> closeCommand,
                             std::shared_ptr<URLHandler> urlHandler, std::string remoteURL)
    : screenRect_(screenRect), closeCommand_(std::move(closeCommand)), urlHandler_(std::move(urlHandler)),
      remoteURL_(std::move(remoteURL)) {
    runtime::core::Log::write("MoreGamesShim: the more-games page " + remoteURL_ + " is not built yet; nothing is shown");
}

} // namespace host::gamewrapper
