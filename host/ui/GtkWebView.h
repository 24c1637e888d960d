#pragma once
// The web view on the display: a WebKitGTK view in the stage window's overlay, over the stage
// area it is given mapped through the window's placement (so it follows every resize, the page
// zoomed with the stage). The host decides every navigation of the main frame and every new
// window before it happens. WebKit's decisions do not say which frame a navigation is for, so
// they are told apart thus: before the first page is committed there is only the main frame;
// a redirect belongs to the main frame while its load is under way; a navigation that is no
// redirect, no user's doing and no link, form or history step is taken for one of the page's
// frames and loads, and should it turn out to be the main frame's (a script's), its response
// or its failure is decided instead. New windows never open. Its signals are connected to a
// token that goes with this view, so none reaches it once it is gone.
#include "host/ui/StageWindow.h"
#include "host/ui/WebView.h"

#include <webkit2/webkit2.h>

namespace host::ui {

class GtkWebView : public WebView {
public:
    explicit GtkWebView(StageWindow& window);
    // Takes the view off the display and gives the keyboard focus back to the stage (when the
    // window is still there).
    ~GtkWebView() override;
    GtkWebView(const GtkWebView&) = delete;
    GtkWebView& operator=(const GtkWebView&) = delete;

    void loadURL(const std::string& url) override;
    void setViewPort(const runtime::geom::Rect& stageRect) override;
    void setShown(bool shown) override;
    bool shown() const override { return shown_; }
    std::string location() const override;

    WebKitWebView* webKitView() const { return view_; }

private:
    static GtkWebView* of(gpointer token);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer token);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer token);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer token);
    static gboolean onChildPosition(GtkOverlay*, GtkWidget*, GdkRectangle*, gpointer token);

    bool decideNavigation(WebKitNavigationPolicyDecision* decision);
    bool decideResponse(WebKitResponsePolicyDecision* decision);

    StageWindow& window_;
    std::weak_ptr<void> windowAlive_;
    GObject* token_ = nullptr;
    WebKitWebView* view_ = nullptr;
    runtime::geom::Rect viewPort_;
    bool shown_ = false;
    bool committed_ = false;   // a page has been committed in the main frame
    bool mainLoading_ = false; // a load of the main frame is under way
    bool loadFailed_ = false;  // and it failed: its end is no completion
    double zoom_ = 1;
};

} // namespace host::ui
