#include "host/ui/StageWindow.h"

#include "host/ui/GuardedCallback.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace host::ui {

using runtime::clock::Loop;
using runtime::display::Stage;

StageWindow::StageWindow(const std::string& title, int width, int height) {
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* d = std::getenv("DISPLAY");
        throw std::runtime_error("stage window: cannot open the display \"" + std::string(d ? d : "") + "\"");
    }
    auto stage = Loop::instance().stagePtr();
    stage_ = stage;

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
    overlay_ = gtk_overlay_new();
    view_ = std::make_unique<StageView>(stage, true);
    gtk_container_add(GTK_CONTAINER(overlay_), view_->widget());
    gtk_container_add(GTK_CONTAINER(window_), overlay_);

    g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    // A timer for the loop's next due work rather than the frame clock's every tick: a still
    // stage then wakes the program only at its own frame rate.
    scheduleTurn();
    focus_ = std::make_unique<ApplicationFocus>([this](bool active) {
        view_->deliver(active ? "activate" : "deactivate", [&](Stage& s) { s.activationChanged(active); });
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
    alive_.reset();
    if (auto stage = stage_.lock()) stage->setFullScreenHandler(nullptr);
    focus_.reset();
    if (turnId_) g_source_remove(turnId_);
    gtk_widget_destroy(window_);
    view_.reset();
}

void StageWindow::show() {
    gtk_widget_show_all(window_);
    // The window asks for the keyboard itself: a player on keys alone has no pointer to give
    // it the focus with, and with no window manager X sends keys to whatever lies under the
    // pointer, which may be nothing of the game.
    gtk_window_present(GTK_WINDOW(window_));
    gtk_widget_grab_focus(view_->widget());
}

// An empty function brings back the default, because onDelete tests for one. A handler set here
// replaces gtk_main_quit, so it has to end the main loop itself if that is wanted.
void StageWindow::setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

int StageWindow::runMainLoop() {
    gtk_main();
    return 0;
}

// ---- turns of the loop ----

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
        // Each stage view redraws what the turn's render repainted.
        loop.turn();
        auto stage = self->stage_.lock();
        if (!stage || loop.stagePtr() != stage) return G_SOURCE_REMOVE;
        // What lies under a still pointer may have changed during the turn.
        self->view_->updateCursor();
        return G_SOURCE_REMOVE;
    });
    self->scheduleTurn();
    return G_SOURCE_REMOVE;
}

// ---- window state ----

gboolean StageWindow::onWindowState(GtkWidget*, GdkEventWindowState* ev, gpointer p) {
    return guardedCallback("window window state", FALSE, [&]() -> gboolean {
        auto* self = static_cast<StageWindow*>(p);
        if (!(ev->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)) return FALSE;
        bool fullScreen = ev->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
        if (fullScreen == self->fullScreen_) return FALSE;
        self->fullScreen_ = fullScreen;
        self->view_->deliver("full screen change", [&](Stage& s) { s.fullScreenChanged(fullScreen); });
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
