/*
 * Turns GTK's focus events into a single state for the whole process. The emission hooks only
 * queue an idle, and settleId_ lets a burst of events share one. That idle asks GTK about the
 * windows, compares the answer with active_ and calls the callback on a difference.
 */
#include "host/ui/ApplicationFocus.h"

#include "runtime/core/Guard.h"

namespace host::ui {

ApplicationFocus::ApplicationFocus(std::function<void(bool)> changed) : changed_(std::move(changed)) {
    // Windows made later (a console, a test's second window) count too: every focus event of
    // any window of the process reaches these hooks.
    g_type_ensure(GTK_TYPE_WINDOW);
    focusInSignal_ = g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET);
    focusOutSignal_ = g_signal_lookup("focus-out-event", GTK_TYPE_WIDGET);
    focusInHook_ = g_signal_add_emission_hook(focusInSignal_, 0, &ApplicationFocus::onFocusEvent, this, nullptr);
    focusOutHook_ = g_signal_add_emission_hook(focusOutSignal_, 0, &ApplicationFocus::onFocusEvent, this, nullptr);
    active_ = false;
    // Queued by hand, since a window that is already active need not send another event; active_
    // starts false, so finding one reports true.
    settleId_ = g_idle_add(&ApplicationFocus::onSettled, this);
}

ApplicationFocus::~ApplicationFocus() {
    if (focusInHook_) g_signal_remove_emission_hook(focusInSignal_, focusInHook_);
    if (focusOutHook_) g_signal_remove_emission_hook(focusOutSignal_, focusOutHook_);
    // A pending idle holds a bare pointer to this object.
    if (settleId_) g_source_remove(settleId_);
}

bool ApplicationFocus::anyWindowActive() {
    GList* all = gtk_window_list_toplevels();
    bool any = false;
    for (GList* w = all; w; w = w->next)
        if (gtk_widget_get_visible(GTK_WIDGET(w->data)) && gtk_window_is_active(GTK_WINDOW(w->data))) any = true;
    // Only the list is ours to free; the windows stay GTK's.
    g_list_free(all);
    return any;
}

gboolean ApplicationFocus::onFocusEvent(GSignalInvocationHint*, guint, const GValue*, gpointer p) {
    auto* self = static_cast<ApplicationFocus*>(p);
    if (!self->settleId_) self->settleId_ = g_idle_add(&ApplicationFocus::onSettled, self);
    return TRUE; // stay hooked
}

gboolean ApplicationFocus::onSettled(gpointer p) {
    auto* self = static_cast<ApplicationFocus*>(p);
    // Cleared first, so that a focus event raised during the callback can queue a new check.
    self->settleId_ = 0;
    bool now = anyWindowActive();
    if (now == self->active_) return G_SOURCE_REMOVE;
    self->active_ = now;
    runtime::core::guarded(now ? "activate" : "deactivate", [&] {
        if (self->changed_) self->changed_(now);
    });
    return G_SOURCE_REMOVE;
}

} // namespace host::ui
