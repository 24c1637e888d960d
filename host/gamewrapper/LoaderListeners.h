#pragma once
// What the host hears from a module's loader: the finished load, the load's error and the
// errors that the module's code raises and nothing catches. Each handler runs only while the
// owner's `alive` token lives; stop() ends all three.
#include "runtime/core/Domain.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/module/Loader.h"

#include <functional>
#include <memory>
#include <string>

namespace host::gamewrapper {

class LoaderListeners {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const std::string& error)> loadError;
        runtime::core::Domain::ErrorHandler uncaught;
    };

    void listen(runtime::module::Loader& loader, const std::weak_ptr<int>& alive, Handlers handlers);
    void stop(runtime::module::Loader& loader);

private:
    runtime::events::ListenerId loaded_ = 0, loadError_ = 0;
};

} // namespace host::gamewrapper
