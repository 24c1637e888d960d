#pragma once
// The host's top-level window: a stage view of the loop's main stage (inside an overlay, so
// other widgets such as a web view can lie over it) that takes pointer, touch and keys, turns
// the loop when it has work due (its next frame or timer; often while transfers are polled),
// and hands full-screen changes and the application's focus to the stage. Every GTK callback
// ends its own event when something in it fails.
#include "host/ui/ApplicationFocus.h"
#include "host/ui/StagePlacement.h"
#include "host/ui/StageView.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

namespace runtime::display {
class Stage;
}

namespace host::ui {

class StageWindow {
public:
    // Opens GTK on the default display if that was not done yet (throws when it cannot) and
    // builds the window for the stage of the current loop; `width` by `height` is the size of
    // its content.
    StageWindow(const std::string& title, int width, int height);
    ~StageWindow();
    StageWindow(const StageWindow&) = delete;
    StageWindow& operator=(const StageWindow&) = delete;

    void show();
    // What the close button does (by default gtk_main_quit).
    void setQuitHandler(std::function<void()> quit);
    using PlacementRule = StageView::PlacementRule;
    // Where the stage goes in the drawing area (by default StagePlacement::fit; in full screen
    // the stage's full-screen region fills the area).
    void setPlacementRule(PlacementRule rule) { view_->setPlacementRule(std::move(rule)); }
    StagePlacement placement() const { return view_->placement(); }

    GtkWidget* overlay() const { return overlay_; }
    // Expires when the window goes: what lies in its overlay may outlive it.
    std::weak_ptr<void> lifetime() const { return alive_; }
    GtkWidget* drawingArea() const { return view_->widget(); }
    GtkWindow* window() const { return GTK_WINDOW(window_); }

    static int runMainLoop();

    // The longest the loop waits between turns (work posted from other threads waits for a
    // turn), and how often turn hooks get one.
    static constexpr double MAX_TURN_WAIT_MS = 50;
    static constexpr double TURN_HOOK_POLL_MS = 5;

private:
    static gboolean onTurn(gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState*, gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);

    // Sets the timer of the loop's next turn.
    void scheduleTurn();

    std::weak_ptr<runtime::display::Stage> stage_;
    GtkWidget* window_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    std::unique_ptr<StageView> view_;
    guint turnId_ = 0;
    std::unique_ptr<ApplicationFocus> focus_;
    std::function<void()> quit_;
    bool fullScreen_ = false;
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

} // namespace host::ui
