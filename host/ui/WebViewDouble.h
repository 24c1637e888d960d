#pragma once
// The web view where there is none to show (headless runs, tests): it loads nothing. By default
// every load fails on the next turn of the loop, as without a network, so the more-games page
// says so and can be closed; tests drive its loads and navigations by hand instead.
#include "host/ui/WebView.h"
#include "runtime/clock/Loop.h"

#include <string>
#include <vector>

namespace host::ui {

class WebViewDouble : public WebView {
public:
    static constexpr const char* NO_NETWORK = "no network: this web view loads no pages";

    explicit WebViewDouble(bool failsLoads = true) : failsLoads_(failsLoads) {}
    ~WebViewDouble() override;

    void loadURL(const std::string& url) override;
    void setViewPort(const runtime::geom::Rect& stageRect) override { viewPort_ = stageRect; }
    void setShown(bool shown) override { shown_ = shown; }
    bool shown() const override { return shown_; }
    std::string location() const override { return location_; }

    // Tests: the load under way finishes (the view then holds its address) or fails.
    void finishLoad();
    void failLoad(const std::string& error);
    // Tests: the page navigates to `url` (or asks for a new window); true when it may.
    bool navigate(const std::string& url, bool redirect = false, bool newWindow = false);

    const std::vector<std::string>& loads() const { return loads_; }
    const runtime::geom::Rect& viewPort() const { return viewPort_; }

private:
    bool failsLoads_;
    std::vector<std::string> loads_;
    std::string loading_, location_;
    runtime::geom::Rect viewPort_;
    bool shown_ = false;
    runtime::clock::TaskId failure_ = 0;
};

} // namespace host::ui
