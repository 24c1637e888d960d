#pragma once
// The page of the maker's other games. The page is not built yet: the panel keeps what the
// controller hands it, writes one log line, and shows nothing.
#include "host/gamewrapper/URLHandler.h"
#include "host/ui/Command.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <string>

namespace host::gamewrapper {

class MoreGamesShim : public runtime::display::Sprite {
public:
    MoreGamesShim(runtime::geom::Rect screenRect, std::shared_ptr<ui::Command> closeCommand,
                  std::shared_ptr<URLHandler> urlHandler, std::string remoteURL);

    const std::string& remoteURL() const { return remoteURL_; }
    const std::shared_ptr<ui::Command>& closeCommand() const { return closeCommand_; }

private:
    runtime::geom::Rect screenRect_;
    std::shared_ptr<ui::Command> closeCommand_;
    std::shared_ptr<URLHandler> urlHandler_;
    std::string remoteURL_;
};

} // namespace host::gamewrapper
