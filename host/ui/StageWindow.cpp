#include "host/ui/StageWindow.h"

#include "host/ui/KeyMap.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace host::ui {

using runtime::clock::Loop;
using runtime::display::Stage;

namespace {
// A GTK callback's body as an event of its own: what it throws is logged and ends it only.
template <class F>
gboolean guardedCallback(const char* what, gboolean fallback, F&& body) {
    gboolean result = fallback;
    runtime::core::guarded(what, [&] { result = body(); });
    return result;
}
constexpr int AREA_EVENTS = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                            GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                            GDK_FOCUS_CHANGE_MASK | GDK_TOUCH_MASK;
}

StageWindow::StageWindow(std::string title, int width, int height) : placementRule_(&StagePlacement::fit) {
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* d = std::getenv("DISPLAY");
        throw std::runtime_error("stage window: cannot open the display \"" + std::string(d ? d : "") + "\"");
    }
    auto stage = Loop::instance().stagePtr();
    stage_ = stage;
    drawnStageWidth_ = stage->stageWidth();
    drawnStageHeight_ = stage->stageHeight();

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
    overlay_ = gtk_overlay_new();
    area_ = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(overlay_), area_);
    gtk_container_add(GTK_CONTAINER(window_), overlay_);

    // Keys reach a drawing area only when it can hold the focus and asks for key and focus events.
    gtk_widget_set_can_focus(area_, TRUE);
    gtk_widget_add_events(area_, AREA_EVENTS);
    g_signal_connect(area_, "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(onButton), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(onButton), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(area_, "leave-notify-event", G_CALLBACK(onLeave), this);
    g_signal_connect(area_, "touch-event", G_CALLBACK(onTouch), this);
    g_signal_connect(area_, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(area_, "key-release-event", G_CALLBACK(onKey), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    // A timer for the loop's next due work rather than the frame clock's every tick: a still
    // stage then wakes the program only at its own frame rate.
    scheduleTurn();
    focus_ = std::make_unique<ApplicationFocus>([this](bool active) {
        deliver(active ? "activate" : "deactivate", [&](Stage& s) { s.activationChanged(active); });
    });

    stage->setFullScreenHandler([this](bool want) {
        if (want)
            gtk_window_fullscreen(GTK_WINDOW(window_));
        else
            gtk_window_unfullscreen(GTK_WINDOW(window_));
        return true;
    });
}

StageWindow::~StageWindow() {
    if (auto stage = stage_.lock()) stage->setFullScreenHandler(nullptr);
    focus_.reset();
    if (turnId_) g_source_remove(turnId_);
    gtk_widget_destroy(window_);
    if (pattern_) cairo_pattern_destroy(pattern_);
    if (handCursor_) g_object_unref(handCursor_);
}

void StageWindow::show() {
    gtk_widget_show_all(window_);
    gtk_widget_grab_focus(area_);
}

void StageWindow::setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

void StageWindow::setPlacementRule(PlacementRule rule) {
    placementRule_ = rule ? std::move(rule) : PlacementRule(&StagePlacement::fit);
    gtk_widget_queue_draw(area_);
}

StagePlacement StageWindow::placement() const {
    auto stage = stage_.lock();
    if (!stage) return {};
    int aw = gtk_widget_get_allocated_width(area_), ah = gtk_widget_get_allocated_height(area_);
    const auto& region = stage->fullScreenSourceRect();
    if (stage->displayState() != "normal" && region && !region->isEmpty()) {
        StagePlacement p = placementRule_(int(region->width), int(region->height), aw, ah);
        p.x -= region->x * p.scale;
        p.y -= region->y * p.scale;
        return p;
    }
    return placementRule_(stage->stageWidth(), stage->stageHeight(), aw, ah);
}

int StageWindow::runMainLoop() {
    gtk_main();
    return 0;
}

runtime::geom::Point StageWindow::toStage(double areaX, double areaY) const {
    return placement().toStage(areaX, areaY);
}

template <class F>
void StageWindow::deliver(const char* what, F&& f) {
    auto stage = stage_.lock();
    if (!stage) return;
    runtime::core::guarded(what, [&] { f(*stage); });
    Loop::endOfEvent();
    updateCursor();
}

// ---- frames and drawing ----

void StageWindow::scheduleTurn() {
    Loop& loop = Loop::instance();
    double now = loop.now();
    double next = std::min(loop.nextFrameTime(), loop.nextTaskTime());
    if (loop.hasTurnHooks()) next = std::min(next, now + TURN_HOOK_POLL_MS);
    double wait = std::clamp(next - now, 0.0, MAX_TURN_WAIT_MS);
    turnId_ = g_timeout_add(guint(std::ceil(wait)), &StageWindow::onTurn, this);
}

gboolean StageWindow::onTurn(gpointer p) {
    auto* self = static_cast<StageWindow*>(p);
    self->turnId_ = 0;
    guardedCallback("window turn", G_SOURCE_REMOVE, [&]() -> gboolean {
        Loop& loop = Loop::instance();
        uint64_t frames = loop.frameCount();
        loop.turn();
        auto stage = self->stage_.lock();
        if (!stage || loop.stagePtr() != stage) return G_SOURCE_REMOVE;
        if (stage->stageWidth() != self->drawnStageWidth_ || stage->stageHeight() != self->drawnStageHeight_) {
            self->drawnStageWidth_ = stage->stageWidth();
            self->drawnStageHeight_ = stage->stageHeight();
            gtk_widget_queue_draw(self->area_);
        } else if (loop.frameCount() != frames) {
            self->queueStageRect(loop.lastRenderRect());
        }
        // What lies under a still pointer may have changed during the frame.
        self->updateCursor();
        return G_SOURCE_REMOVE;
    });
    self->scheduleTurn();
    return G_SOURCE_REMOVE;
}

void StageWindow::queueStageRect(const runtime::geom::Rect& stageRect) {
    if (stageRect.isEmpty()) return;
    runtime::geom::Rect r = placement().toArea(stageRect).intersected(
        {0, 0, double(gtk_widget_get_allocated_width(area_)), double(gtk_widget_get_allocated_height(area_))});
    if (r.isEmpty()) return;
    gtk_widget_queue_draw_area(area_, int(r.x), int(r.y), int(r.width), int(r.height));
}

gboolean StageWindow::onDraw(GtkWidget* w, cairo_t* cr, gpointer p) {
    return guardedCallback("window draw", FALSE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        auto stage = self->stage_.lock();
        int aw = gtk_widget_get_allocated_width(w), ah = gtk_widget_get_allocated_height(w);
        StagePlacement pl = self->placement();
        int sw = stage ? stage->stageWidth() : 0, sh = stage ? stage->stageHeight() : 0;
        if (!stage || !pl.covers(sw, sh, aw, ah)) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        }
        if (!stage || !(pl.scale > 0)) return FALSE;
        cairo_surface_t* s = stage->surface();
        if (s != self->patternSurface_) {
            // The pattern holds a reference, so a new surface never reuses the old one's address.
            if (self->pattern_) cairo_pattern_destroy(self->pattern_);
            self->pattern_ = cairo_pattern_create_for_surface(s);
            cairo_pattern_set_extend(self->pattern_, CAIRO_EXTEND_PAD);
            self->patternSurface_ = s;
        }
        cairo_pattern_set_filter(self->pattern_, pl.isIdentityScale() ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
        cairo_save(cr);
        cairo_translate(cr, pl.x, pl.y);
        cairo_scale(cr, pl.scale, pl.scale);
        cairo_set_source(cr, self->pattern_);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, sw, sh);
        cairo_fill(cr);
        cairo_restore(cr);
        // Not stopping the signal lets others draw over the stage.
        return FALSE;
    });
}

void StageWindow::updateCursor() {
    auto stage = stage_.lock();
    bool want = stage && stage->wantsHandCursor();
    GdkWindow* gw = gtk_widget_get_window(area_);
    if (want == handShown_ || !gw) return;
    if (want && !handCursor_) handCursor_ = gdk_cursor_new_from_name(gtk_widget_get_display(area_), "pointer");
    gdk_window_set_cursor(gw, want ? handCursor_ : nullptr);
    handShown_ = want;
}

// ---- pointer and touch ----

gboolean StageWindow::onButton(GtkWidget* w, GdkEventButton* ev, gpointer p) {
    return guardedCallback("window mouse button", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        if (ev->button != GDK_BUTTON_PRIMARY) return FALSE;
        // Touches come as touch events; the pointer events emulated from them would count twice.
        if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(ev))) return TRUE;
        auto pt = self->toStage(ev->x, ev->y);
        if (ev->type == GDK_BUTTON_PRESS) {
            gtk_widget_grab_focus(w);
            self->deliver("mouse down", [&](Stage& s) { s.mouseDown(pt.x, pt.y); });
        } else if (ev->type == GDK_BUTTON_RELEASE) {
            self->deliver("mouse up", [&](Stage& s) { s.mouseUp(pt.x, pt.y); });
        }
        return TRUE;
    });
}

gboolean StageWindow::onMotion(GtkWidget*, GdkEventMotion* ev, gpointer p) {
    return guardedCallback("window mouse move", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(ev))) return TRUE;
        auto pt = self->toStage(ev->x, ev->y);
        self->deliver("mouse move", [&](Stage& s) { s.mouseMove(pt.x, pt.y); });
        return TRUE;
    });
}

gboolean StageWindow::onLeave(GtkWidget*, GdkEventCrossing* ev, gpointer p) {
    return guardedCallback("window mouse leave", FALSE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        if (ev->detail == GDK_NOTIFY_INFERIOR) return FALSE;
        self->deliver("mouse leave", [](Stage& s) { s.mouseLeave(); });
        return FALSE;
    });
}

gboolean StageWindow::onTouch(GtkWidget* w, GdkEvent* ev, gpointer p) {
    return guardedCallback("window touch", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        const GdkEventTouch& t = ev->touch;
        // The first finger drives the pointer; further fingers are not pointers of their own.
        if (!t.emulating_pointer) return TRUE;
        auto pt = self->toStage(t.x, t.y);
        switch (ev->type) {
        case GDK_TOUCH_BEGIN:
            gtk_widget_grab_focus(w);
            self->deliver("touch begin", [&](Stage& s) { s.mouseDown(pt.x, pt.y); });
            break;
        case GDK_TOUCH_UPDATE:
            self->deliver("touch update", [&](Stage& s) { s.mouseMove(pt.x, pt.y); });
            break;
        case GDK_TOUCH_END:
            self->deliver("touch end", [&](Stage& s) { s.mouseUp(pt.x, pt.y); });
            break;
        case GDK_TOUCH_CANCEL:
            // The system took the touch over: no release, so no click.
            self->deliver("touch cancel", [](Stage& s) { s.mouseLeave(); });
            break;
        default:
            break;
        }
        return TRUE;
    });
}

// ---- keys, focus, window state ----

gboolean StageWindow::onKey(GtkWidget* w, GdkEventKey* ev, gpointer p) {
    return guardedCallback("window key", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        // The key itself is what it types without Shift or Caps Lock (Num Lock still counts).
        guint base = 0;
        GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(w));
        auto state = GdkModifierType(ev->state & ~(GDK_SHIFT_MASK | GDK_LOCK_MASK));
        if (!gdk_keymap_translate_keyboard_state(keymap, ev->hardware_keycode, state, ev->group, &base, nullptr, nullptr,
                                                 nullptr))
            base = ev->keyval;
        auto codes = KeyMap::map(ev->keyval, base);
        if (!codes) return FALSE;
        if (ev->type == GDK_KEY_PRESS)
            self->deliver("key down", [&](Stage& s) { s.keyDown(codes->keyCode, codes->charCode); });
        else
            self->deliver("key up", [&](Stage& s) { s.keyUp(codes->keyCode, codes->charCode); });
        // Taken: Tab and the arrows must not move the focus away from the stage.
        return TRUE;
    });
}

gboolean StageWindow::onWindowState(GtkWidget*, GdkEventWindowState* ev, gpointer p) {
    return guardedCallback("window window state", FALSE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        if (!(ev->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)) return FALSE;
        bool fullScreen = ev->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
        if (fullScreen == self->fullScreen_) return FALSE;
        self->fullScreen_ = fullScreen;
        self->deliver("full screen change", [&](Stage& s) { s.fullScreenChanged(fullScreen); });
        return FALSE;
    });
}

gboolean StageWindow::onDelete(GtkWidget*, GdkEvent*, gpointer p) {
    return guardedCallback("window close button", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        if (self->quit_)
            runtime::core::guarded("quit", self->quit_);
        else
            gtk_main_quit();
        // The window stays until its owner destroys it.
        return TRUE;
    });
}

} // namespace host::ui
