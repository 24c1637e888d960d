/*
 * Connects one stage to one GTK drawing area in both directions. Outwards, a stage render calls
 * rendered(), which queues the matching area pixels, and GTK later calls onDraw to paint the
 * stage's surface there. Inwards, the GTK callbacks turn area coordinates into stage coordinates,
 * or key values into codes, and pass them on through deliver(). Painting, redraw requests and
 * pointer input share placement(), worked out afresh at each call, so that what is seen and what
 * is hit agree. The stage is held weakly, so its expiry has to be checked before use.
 */
#include "host/ui/StageView.h"

#include "host/ui/GuardedCallback.h"
#include "host/ui/KeyMap.h"
#include "runtime/display/Stage.h"

namespace host::ui {

using runtime::display::Stage;

namespace {
// GDK sends a widget only the kinds of event in its mask; a signal connected below without its bit
// here would stay silent.
constexpr int POINTER_EVENTS =
    GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_TOUCH_MASK;
constexpr int KEY_EVENTS = GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK;
} // namespace

StageView::StageView(const std::shared_ptr<Stage>& stage, bool takesKeys)
    : stage_(stage), takesKeys_(takesKeys), placementRule_(&StagePlacement::fit) {
    // Starting from the current size keeps the first render from counting as a size change in
    // rendered().
    drawnStageWidth_ = stage->stageWidth();
    drawnStageHeight_ = stage->stageHeight();
    area_ = gtk_drawing_area_new();
    // A new widget's reference is floating. Sinking it makes this view an owner, so area_ stays a
    // valid object until the destructor even if the window holding it is destroyed first, as
    // StageWindow does.
    g_object_ref_sink(area_);
    gtk_widget_add_events(area_, POINTER_EVENTS | (takesKeys ? KEY_EVENTS : 0));
    g_signal_connect(area_, "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(onButton), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(onButton), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(area_, "leave-notify-event", G_CALLBACK(onLeave), this);
    g_signal_connect(area_, "touch-event", G_CALLBACK(onTouch), this);
    if (takesKeys) {
        // Keys reach a drawing area only when it can hold the focus and asks for key and focus events.
        gtk_widget_set_can_focus(area_, TRUE);
        g_signal_connect(area_, "key-press-event", G_CALLBACK(onKey), this);
        g_signal_connect(area_, "key-release-event", G_CALLBACK(onKey), this);
    }
    // The handler holds a bare pointer to this view, so the destructor must clear it while the
    // stage lives on.
    stage->setRenderedHandler([this](const runtime::geom::Rect& r) { rendered(r); });
}

StageView::~StageView() {
    if (auto stage = stage_.lock()) stage->setRenderedHandler(nullptr);
    // The signals carry this view as their data, and the widget may outlive it if a container
    // still holds a reference; they must be cut before the view's memory goes.
    g_signal_handlers_disconnect_by_data(area_, this);
    g_object_unref(area_);
    if (handCursor_) g_object_unref(handCursor_);
}

void StageView::setPlacementRule(PlacementRule rule) {
    // An empty rule restores the default, so placementRule_ is never empty and placement() can
    // call it unchecked.
    placementRule_ = rule ? std::move(rule) : PlacementRule(&StagePlacement::fit);
    gtk_widget_queue_draw(area_);
}

StagePlacement StageView::placement() const {
    auto stage = stage_.lock();
    if (!stage) return {};
    int aw = gtk_widget_get_allocated_width(area_), ah = gtk_widget_get_allocated_height(area_);
    const auto& region = stage->fullScreenSourceRect();
    // In full screen the rule places the region as if it were the whole stage, and the origin is
    // then moved back by the region's scaled offset. With the default rule, a 400 by 300 region at
    // (100, 50) in an 800 by 600 area gets scale 2 and origin (-200, -100), so stage point (100,
    // 50) shows at the area's corner.
    if (stage->displayState() != runtime::display::StageDisplayState::NORMAL && region && !region->isEmpty()) {
        StagePlacement p = placementRule_(int(region->width), int(region->height), aw, ah);
        p.x -= region->x * p.scale;
        p.y -= region->y * p.scale;
        return p;
    }
    return placementRule_(stage->stageWidth(), stage->stageHeight(), aw, ah);
}

runtime::geom::Point StageView::toStage(double areaX, double areaY) const { return placement().toStage(areaX, areaY); }

// ---- drawing ----

void StageView::rendered(const runtime::geom::Rect& stageRect) {
    auto stage = stage_.lock();
    if (!stage) return;
    // A new stage size can change the scale and origin, so pixels outside the repainted rectangle
    // go stale too and the whole area is queued.
    if (stage->stageWidth() != drawnStageWidth_ || stage->stageHeight() != drawnStageHeight_) {
        drawnStageWidth_ = stage->stageWidth();
        drawnStageHeight_ = stage->stageHeight();
        gtk_widget_queue_draw(area_);
    } else {
        queueStageRect(stageRect);
    }
    // What lies under a still pointer may have changed during the frame.
    updateCursor();
}

void StageView::queueStageRect(const runtime::geom::Rect& stageRect) {
    if (stageRect.isEmpty()) return;
    // toArea already rounds out to whole pixels, so the int conversions below cut nothing off; the
    // intersection drops what lies outside the widget.
    runtime::geom::Rect r = placement().toArea(stageRect).intersected(
        {0, 0, double(gtk_widget_get_allocated_width(area_)), double(gtk_widget_get_allocated_height(area_))});
    if (r.isEmpty()) return;
    gtk_widget_queue_draw_area(area_, int(r.x), int(r.y), int(r.width), int(r.height));
}

gboolean StageView::onDraw(GtkWidget* w, cairo_t* cr, gpointer p) {
    return guardedCallback("window draw", FALSE, [&]() -> gboolean {
        auto* self = static_cast<StageView*>(p);
        auto stage = self->stage_.lock();
        int aw = gtk_widget_get_allocated_width(w), ah = gtk_widget_get_allocated_height(w);
        StagePlacement pl = self->placement();
        int sw = stage ? stage->stageWidth() : 0, sh = stage ? stage->stageHeight() : 0;
        // Black is painted only where some of it would show or there is no stage. The full stage
        // size is right in full screen too, because the placement is already shifted for the
        // region.
        if (!stage || !pl.covers(sw, sh, aw, ah)) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        }
        if (!stage || !(pl.scale > 0)) return FALSE;
        cairo_surface_t* s = stage->surface();
        if (s != self->patternSurface_) {
            // The pattern holds a reference, so a new surface never reuses the old one's address.
            self->pattern_.reset(cairo_pattern_create_for_surface(s));
            // Bilinear filtering at the border reads past the surface; repeating the edge pixels
            // keeps the border from fading into transparency.
            cairo_pattern_set_extend(self->pattern_.get(), CAIRO_EXTEND_PAD);
            self->patternSurface_ = s;
        }
        cairo_pattern_set_filter(self->pattern_.get(),
                                 pl.isIdentityScale() ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
        cairo_save(cr);
        cairo_translate(cr, pl.x, pl.y);
        cairo_scale(cr, pl.scale, pl.scale);
        cairo_set_source(cr, self->pattern_.get());
        // SOURCE replaces what is underneath instead of blending with it, so the result does not
        // depend on whether black was painted first.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, sw, sh);
        cairo_fill(cr);
        cairo_restore(cr);
        // Not stopping the signal lets others draw over the stage.
        return FALSE;
    });
}

void StageView::updateCursor() {
    auto stage = stage_.lock();
    bool want = stage && stage->wantsHandCursor();
    GdkWindow* gw = gtk_widget_get_window(area_);
    // This runs after each render and each delivered event, so an unchanged state returns early.
    // Before the widget has a GDK window, handShown_ is left as it was and a later call tries
    // again.
    if (want == handShown_ || !gw) return;
    if (want && !handCursor_) handCursor_ = gdk_cursor_new_from_name(gtk_widget_get_display(area_), "pointer");
    // A null cursor makes the area use its parent window's cursor again.
    gdk_window_set_cursor(gw, want ? handCursor_ : nullptr);
    handShown_ = want;
}

// ---- pointer and touch ----

gboolean StageView::onButton(GtkWidget* w, GdkEventButton* ev, gpointer p) {
    return guardedCallback("window mouse button", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageView*>(p);
        if (ev->button != GDK_BUTTON_PRIMARY) return FALSE;
        // Touches come as touch events; the pointer events emulated from them would count twice.
        if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(ev))) return TRUE;
        auto pt = self->toStage(ev->x, ev->y);
        // GDK adds a GDK_2BUTTON_PRESS to the second press of a double click. It matches neither
        // branch, so the stage gets two downs and two ups, not three downs.
        if (ev->type == GDK_BUTTON_PRESS) {
            if (self->takesKeys_) gtk_widget_grab_focus(w);
            self->deliver("mouse down", [&](Stage& s) { s.mouseDown(pt.x, pt.y); });
        } else if (ev->type == GDK_BUTTON_RELEASE) {
            self->deliver("mouse up", [&](Stage& s) { s.mouseUp(pt.x, pt.y); });
        }
        return TRUE;
    });
}

gboolean StageView::onMotion(GtkWidget*, GdkEventMotion* ev, gpointer p) {
    return guardedCallback("window mouse move", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageView*>(p);
        if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(ev))) return TRUE;
        auto pt = self->toStage(ev->x, ev->y);
        self->deliver("mouse move", [&](Stage& s) { s.mouseMove(pt.x, pt.y); });
        return TRUE;
    });
}

gboolean StageView::onLeave(GtkWidget*, GdkEventCrossing* ev, gpointer p) {
    return guardedCallback("window mouse leave", FALSE, [&]() -> gboolean {
        auto* self = static_cast<StageView*>(p);
        // The pointer went into a child window of the area and is still inside it, so the stage is
        // not told.
        if (ev->detail == GDK_NOTIFY_INFERIOR) return FALSE;
        self->deliver("mouse leave", [](Stage& s) { s.mouseLeave(); });
        return FALSE;
    });
}

gboolean StageView::onTouch(GtkWidget* w, GdkEvent* ev, gpointer p) {
    return guardedCallback("window touch", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageView*>(p);
        const GdkEventTouch& t = ev->touch;
        // The first finger drives the pointer; further fingers are not pointers of their own.
        if (!t.emulating_pointer) return TRUE;
        auto pt = self->toStage(t.x, t.y);
        switch (ev->type) {
        case GDK_TOUCH_BEGIN:
            if (self->takesKeys_) gtk_widget_grab_focus(w);
            self->deliver("touch begin", [&](Stage& s) { s.mouseDown(pt.x, pt.y); });
            break;
        case GDK_TOUCH_UPDATE: self->deliver("touch update", [&](Stage& s) { s.mouseMove(pt.x, pt.y); }); break;
        case GDK_TOUCH_END: self->deliver("touch end", [&](Stage& s) { s.mouseUp(pt.x, pt.y); }); break;
        case GDK_TOUCH_CANCEL:
            // The system took the touch over: no release, so no click.
            self->deliver("touch cancel", [](Stage& s) { s.mouseLeave(); });
            break;
        default: break;
        }
        return TRUE;
    });
}

// ---- keys ----

gboolean StageView::onKey(GtkWidget* w, GdkEventKey* ev, gpointer p) {
    return guardedCallback("window key", TRUE, [&]() -> gboolean {
        auto* self = static_cast<StageView*>(p);
        // The key itself is what it types without Shift or Caps Lock (Num Lock still counts).
        guint base = 0;
        GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(w));
        // For Shift+1 on a US layout, ev->keyval is the exclamation mark while base comes out as
        // 1, giving key code 49 and character 33. The group is passed on so that the active layout
        // still counts.
        auto state = GdkModifierType(ev->state & ~(GDK_SHIFT_MASK | GDK_LOCK_MASK));
        if (!gdk_keymap_translate_keyboard_state(keymap, ev->hardware_keycode, state, ev->group, &base, nullptr,
                                                 nullptr, nullptr))
            base = ev->keyval;
        auto codes = KeyMap::map(ev->keyval, base);
        // FALSE lets GTK go on handling a key the stage has no code or character for.
        if (!codes) return FALSE;
        const auto modifiers = KeyMap::modifiers(ev->state);
        // A held key repeats as further press events, each of which becomes another keyDown.
        if (ev->type == GDK_KEY_PRESS)
            self->deliver("key down", [&](Stage& s) { s.keyDown(codes->keyCode, codes->charCode, modifiers); });
        else
            self->deliver("key up", [&](Stage& s) { s.keyUp(codes->keyCode, codes->charCode, modifiers); });
        // Taken: Tab and the arrows must not move the focus away from the stage.
        return TRUE;
    });
}

} // namespace host::ui
