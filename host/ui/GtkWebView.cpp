/*
 * Embeds a WebKit view in the stage window's overlay and lets the host's rules decide where it may
 * go. Signals arrive in static callbacks that find the object through a token and do nothing for a
 * view that is gone. Load events keep committed_, mainLoading_ and loadFailed_ up to date;
 * decideNavigation() reads the first two to tell the main frame from the page's frames, and
 * decideResponse() asks again once WebKit knows which it is. Placement runs apart from this:
 * setViewPort() only stores the area, and the overlay's next layout maps it.
 */
#include "host/ui/GtkWebView.h"

#include "host/ui/GuardedCallback.h"
#include "runtime/clock/Loop.h"

#include <algorithm>
#include <cmath>

namespace host::ui {

namespace {
constexpr const char* VIEW_KEY = "mw-web-view";
} // namespace

GtkWebView::GtkWebView(StageWindow& window) : window_(window), windowAlive_(window.lifetime()) {
    // The callbacks get this object instead of the view's own pointer, and g_signal_connect_object
    // ties each connection to its life.
    token_ = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_set_data(token_, VIEW_KEY, this);

    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
    // A reference of our own keeps the view alive after the overlay lets go of it, until the
    // destructor's idle drops it.
    g_object_ref_sink(view_);
    GtkWidget* w = GTK_WIDGET(view_);
    // Shown only when the page asks for it, not with the window's other widgets.
    gtk_widget_set_no_show_all(w, TRUE);
    gtk_overlay_add_overlay(GTK_OVERLAY(window_.overlay()), w);

    g_signal_connect_object(view_, "decide-policy", G_CALLBACK(onDecidePolicy), token_, GConnectFlags(0));
    g_signal_connect_object(view_, "load-changed", G_CALLBACK(onLoadChanged), token_, GConnectFlags(0));
    g_signal_connect_object(view_, "load-failed", G_CALLBACK(onLoadFailed), token_, GConnectFlags(0));
    g_signal_connect_object(window_.overlay(), "get-child-position", G_CALLBACK(onChildPosition), token_,
                            GConnectFlags(0));
}

GtkWebView::~GtkWebView() {
    // Disconnects every signal of this view.
    g_object_set_data(token_, VIEW_KEY, nullptr);
    // A callback still running may hold the token a little longer; with the key cleared above,
    // of() answers null there.
    g_object_unref(token_);
    GtkWidget* w = GTK_WIDGET(view_);
    // window_ is a plain reference and may outlive its window, so this is checked before each use
    // of it below.
    const bool inWindow = !windowAlive_.expired();
    if (inWindow) {
        gtk_widget_hide(w);
        if (GtkWidget* parent = gtk_widget_get_parent(w)) gtk_container_remove(GTK_CONTAINER(parent), w);
    }
    // WebKit may be inside one of its own signals of this view: it goes once they are over.
    g_idle_add(
        [](gpointer view) {
            // Destroying ends the widget's work, and the unref gives back the reference taken in
            // the constructor.
            gtk_widget_destroy(GTK_WIDGET(view));
            g_object_unref(view);
            return gboolean(G_SOURCE_REMOVE);
        },
        view_);
    if (inWindow) gtk_widget_grab_focus(window_.drawingArea());
}

GtkWebView* GtkWebView::of(gpointer token) {
    // Null once the destructor has begun, which is why the callbacks test it first.
    return static_cast<GtkWebView*>(g_object_get_data(G_OBJECT(token), VIEW_KEY));
}

void GtkWebView::loadURL(const std::string& url) {
    loadFailed_ = false;
    webkit_web_view_load_uri(view_, url.c_str());
}

std::string GtkWebView::location() const {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
}

void GtkWebView::setViewPort(const runtime::geom::Rect& stageRect) {
    viewPort_ = stageRect;
    // Makes the overlay lay out again and so call onChildPosition(), the one place that reads
    // viewPort_.
    gtk_widget_queue_resize(window_.overlay());
}

void GtkWebView::setShown(bool shown) {
    shown_ = shown;
    if (shown)
        gtk_widget_show(GTK_WIDGET(view_));
    else
        gtk_widget_hide(GTK_WIDGET(view_));
}

// ---- where it shows ----

gboolean GtkWebView::onChildPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* out, gpointer token) {
    return guardedCallback("web view placement", FALSE, [&]() -> gboolean {
        GtkWebView* self = of(token);
        // FALSE leaves the overlay's other children to their usual placement.
        if (!self || child != GTK_WIDGET(self->view_)) return FALSE;
        StagePlacement p = self->window_.placement();
        // Edges are rounded rather than sizes, so the view lines up with what adjoins it. At scale
        // 1.5 with no offset, x 1 and width 3 give edges 1.5 and 6, rounded to 2 and 6: 4 wide,
        // where rounding the width 4.5 by itself would give 5 and overlap the neighbour.
        double x0 = std::round(p.x + self->viewPort_.x * p.scale), y0 = std::round(p.y + self->viewPort_.y * p.scale);
        double x1 = std::round(p.x + self->viewPort_.right() * p.scale),
               y1 = std::round(p.y + self->viewPort_.bottom() * p.scale);
        *out = {int(x0), int(y0), std::max(1, int(x1 - x0)), std::max(1, int(y1 - y0))};
        // The page scales with the stage around it.
        double zoom = std::clamp(p.scale, 0.25, 4.0);
        // Layout runs often, so WebKit hears only real changes. Beyond the limits the rectangle
        // goes on scaling while the page's zoom stays put.
        if (zoom != self->zoom_) {
            self->zoom_ = zoom;
            webkit_web_view_set_zoom_level(self->view_, zoom);
        }
        return TRUE;
    });
}

// ---- loads ----

// Each WebKit signal is an event of its own: it ends with the objects dropped during it.

void GtkWebView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer token) {
    runtime::core::guarded("web view load", [&] {
        GtkWebView* self = of(token);
        if (!self) return;
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            self->mainLoading_ = true;
            self->loadFailed_ = false;
            break;
        // Never set back: from the first commit on, decideNavigation() has to tell frames apart
        // and onLoadFailed() has a page to keep.
        case WEBKIT_LOAD_COMMITTED: self->committed_ = true; break;
        case WEBKIT_LOAD_FINISHED:
            self->mainLoading_ = false;
            // A failed load ends too, still showing what was there before.
            if (!self->loadFailed_) self->loadCompleted();
            break;
        default: break;
        }
    });
    // Outside the guard, so it runs even when the body threw or returned early.
    runtime::clock::Loop::endOfEvent();
}

gboolean GtkWebView::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer token) {
    // TRUE as the fallback too, so that a body that throws still brings up no error page.
    gboolean taken = guardedCallback("web view load failure", TRUE, [&]() -> gboolean {
        GtkWebView* self = of(token);
        if (!self) return TRUE;
        // Set before anything else: WebKit reports the load as finished after this signal, and
        // onLoadChanged() must then not call it completed.
        self->loadFailed_ = true;
        std::string failing = uri ? uri : "";
        // The page stays; a navigation away from it that failed (an address of a kind WebKit
        // cannot load) is the page's link all the same.
        if (self->committed_ && failing != self->location()) {
            LocationChange change{failing};
            // The answer is not used, as the navigation has already failed; the call only passes
            // the address on.
            self->allowLocationChange(change);
            return TRUE;
        }
        // Reached when no page was ever committed, or when the failing address is the view's
        // current one.
        self->loadFailed(error ? error->message : "the page did not load");
        // No error page of WebKit's own.
        return TRUE;
    });
    runtime::clock::Loop::endOfEvent();
    return taken;
}

// ---- decisions ----

gboolean GtkWebView::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer token) {
    gboolean taken = guardedCallback("web view decision", FALSE, [&]() -> gboolean {
        GtkWebView* self = of(token);
        if (!self) {
            // With no view left to ask, the navigation is refused.
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
            return self->decideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
            WebKitNavigationAction* a =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            LocationChange change{webkit_uri_request_get_uri(webkit_navigation_action_get_request(a)), false, true};
            // The answer changes nothing, since the window is refused either way; the host just
            // learns the address.
            self->allowLocationChange(change);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
            return self->decideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        }
        return FALSE;
    });
    runtime::clock::Loop::endOfEvent();
    return taken;
}

bool GtkWebView::decideNavigation(WebKitNavigationPolicyDecision* decision) {
    WebKitNavigationAction* a = webkit_navigation_policy_decision_get_navigation_action(decision);
    bool redirect = webkit_navigation_action_is_redirect(a);
    // After the first commit, a clicked link has a type other than OTHER and is put to the host. A
    // frame loading by itself has type OTHER and no gesture, so it passes. For a redirect neither
    // is looked at, only whether the main frame is loading.
    bool ofMainFrame =
        !committed_ || (redirect ? mainLoading_
                                 : webkit_navigation_action_is_user_gesture(a) ||
                                       webkit_navigation_action_get_navigation_type(a) != WEBKIT_NAVIGATION_TYPE_OTHER);
    if (!ofMainFrame) {
        webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
        return true;
    }
    LocationChange change{webkit_uri_request_get_uri(webkit_navigation_action_get_request(a)), redirect, false};
    if (allowLocationChange(change))
        webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
    else
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    // True in both cases: the decision has been made here, and WebKit must not apply its default.
    return true;
}

bool GtkWebView::decideResponse(WebKitResponsePolicyDecision* decision) {
    // False leaves frames and subresources to WebKit's own handling.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return false;
    // A main-frame navigation taken for a frame's comes here before anything of it shows.
    LocationChange change{webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision))};
    // A navigation that decideNavigation() already put to the host is asked about a second time
    // here.
    if (allowLocationChange(change)) return false; // WebKit shows what it can, as it would
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return true;
}

} // namespace host::ui
