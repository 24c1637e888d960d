#pragma once
// The embedded web view of the more-games page, as the page uses it: it loads an address, shows
// over an area of the stage or not at all, and tells its handlers when a load of the main frame
// has finished or failed, and of every navigation of the main frame (redirects included) and
// every request for a new window before it happens; a handler may cancel it. Navigations
// inside the page's frames load there and are not told. Destroying the view takes it off the
// display; it tells nothing after that.
#include "runtime/geom/Geometry.h"

#include <functional>
#include <string>

namespace host::ui {

class WebView {
public:
    struct LocationChange {
        std::string location;
        bool redirect = false;  // a redirect of a load under way
        bool newWindow = false; // the page asks for another window (a link to "_blank", a script)
        bool cancelled = false;
        void cancel() { cancelled = true; }
    };
    using LoadComplete = std::function<void()>;
    using LoadError = std::function<void(const std::string& error)>;
    using LocationChanging = std::function<void(LocationChange& change)>;

    virtual ~WebView() = default;

    // An empty handler stops listening.
    void setLoadCompleteHandler(LoadComplete h) { loadComplete_ = std::move(h); }
    void setLoadErrorHandler(LoadError h) { loadError_ = std::move(h); }
    void setLocationChangingHandler(LocationChanging h) { locationChanging_ = std::move(h); }

    virtual void loadURL(const std::string& url) = 0;
    // The stage rectangle the view covers while it is shown.
    virtual void setViewPort(const runtime::geom::Rect& stageRect) = 0;
    virtual void setShown(bool shown) = 0;
    virtual bool shown() const = 0;
    // The address of the page the view holds (empty before one has loaded).
    virtual std::string location() const = 0;

protected:
    // For the views: each runs the handler, if any; what it throws ends it only. A view whose
    // own event this is ends it afterwards (Loop::endOfEvent).
    void loadCompleted();
    void loadFailed(const std::string& error);
    // Whether the navigation may go ahead.
    bool allowLocationChange(LocationChange& change);

private:
    LoadComplete loadComplete_;
    LoadError loadError_;
    LocationChanging locationChanging_;
};

} // namespace host::ui
