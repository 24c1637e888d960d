/*
 * Ties three handlers to a loader and unties them again, keeping the two listener ids in between.
 * Each listen needs its stop on the same loader: a second listen would overwrite the ids, and the
 * first pair could no longer be removed.
 */
#include "host/gamewrapper/LoaderListeners.h"

#include "runtime/events/Event.h"

namespace host::gamewrapper {

using runtime::events::Event;

void LoaderListeners::listen(runtime::module::Loader& loader, const std::weak_ptr<int>& alive, Handlers handlers) {
    loaded_ = loader.addEventListener(Event::COMPLETE, [alive, done = std::move(handlers.loaded)](Event&) {
        if (!alive.expired()) done();
    });
    loadError_ = loader.addEventListener(Event::IO_ERROR, [alive, failed = std::move(handlers.loadError)](Event& e) {
        // The cast is unchecked and relies on IO_ERROR being dispatched as an ErrorEvent.
        if (!alive.expired()) failed(static_cast<runtime::events::ErrorEvent&>(e).text);
    });
    loader.setUncaughtErrorHandler(
        [alive, uncaught = std::move(handlers.uncaught)](const std::string& message, const std::string& where) {
            if (!alive.expired()) uncaught(message, where);
        });
}

void LoaderListeners::stop(runtime::module::Loader& loader) {
    loader.removeEventListener(loaded_);
    loader.removeEventListener(loadError_);
    loader.setUncaughtErrorHandler(nullptr);
    loaded_ = loadError_ = 0;
}

} // namespace host::gamewrapper
