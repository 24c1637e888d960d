/*
 * Records each requested address and holds it as the load under way until finishLoad makes it the
 * location; when loads are set to fail, a loop task reports the failure instead.
 */
#include "host/ui/WebViewDouble.h"

namespace host::ui {

WebViewDouble::~WebViewDouble() {
    if (failure_ && runtime::clock::Loop::exists()) runtime::clock::Loop::instance().cancel(failure_);
}

void WebViewDouble::loadURL(const std::string& url) {
    loads_.push_back(url);
    loading_ = url;
    if (!failsLoads_) return;
    auto& loop = runtime::clock::Loop::instance();
    if (failure_) loop.cancel(failure_);
    // The task goes with this view (its destructor cancels it).
    failure_ = loop.schedule(loop.now(), [this] {
        // Cleared before failLoad: a handler that loads again stores a new task id here, which
        // clearing afterwards would lose.
        failure_ = 0;
        failLoad(NO_NETWORK);
    });
}

void WebViewDouble::finishLoad() {
    location_ = loading_;
    loadCompleted();
}

void WebViewDouble::failLoad(const std::string& error) { loadFailed(error); }

bool WebViewDouble::navigate(const std::string& url, bool redirect, bool newWindow) {
    LocationChange change{url, redirect, newWindow};
    if (!allowLocationChange(change)) return false;
    if (!newWindow) loading_ = url;
    return true;
}

} // namespace host::ui
