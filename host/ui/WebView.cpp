#include "host/ui/WebView.h"

#include "runtime/core/Guard.h"

namespace host::ui {

// A handler may drop the view, and with it the handler: each runs from a copy.

void WebView::loadCompleted() {
    if (LoadComplete h = loadComplete_) runtime::core::guarded("web view load complete", h);
}

void WebView::loadFailed(const std::string& error) {
    if (LoadError h = loadError_) runtime::core::guarded("web view load error", [&] { h(error); });
}

bool WebView::allowLocationChange(LocationChange& change) {
    if (LocationChanging h = locationChanging_) runtime::core::guarded("web view location change", [&] { h(change); });
    return !change.cancelled;
}

} // namespace host::ui
