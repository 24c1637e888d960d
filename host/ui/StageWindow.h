#pragma once
// The host's top-level window: a drawing area (inside an overlay, so other widgets such as a
// web view can lie over it) that shows the stage's surface, turns the loop when it has work due
// (its next frame or timer; often while transfers are polled), and hands pointer, touch, key,
// full-screen changes and the application's focus to the stage. Every GTK callback ends its own
// event when something in it fails.
#include "host/ui/ApplicationFocus.h"
#include "host/ui/StagePlacement.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

namespace runtime::display { class Stage; }

namespace host::ui {

class StageWindow {
public:
    // Opens GTK on the default display if that was not done yet (throws when it cannot) and
    // builds the window for the stage of the current loop; `width` by `height` is the size of
    // its content.
    StageWindow(std::string title, int width, int height);
    ~StageWindow();
    StageWindow(const StageWindow&) = delete;
    StageWindow& operator=(const StageWindow&) = delete;

    void show();
    // What the close button does (by default gtk_main_quit).
    void setQuitHandler(std::function<void()> quit);
    using PlacementRule = std::function<StagePlacement(int stageWidth, int stageHeight, int areaWidth, int areaHeight)>;
    // Where the stage goes in the drawing area (by default StagePlacement::fit; in full screen
    // the stage's full-screen region fills the area).
    void setPlacementRule(PlacementRule rule);
    StagePlacement placement() const;

    GtkWidget* overlay() const { return overlay_; }
    GtkWidget* drawingArea() const { return area_; }
    GtkWindow* window() const { return GTK_WINDOW(window_); }

    static int runMainLoop();

    // The longest the loop waits between turns (work posted from other threads waits for a
    // turn), and how often turn hooks get one.
    static constexpr double MAX_TURN_WAIT_MS = 50;
    static constexpr double TURN_HOOK_POLL_MS = 5;

private:
    static gboolean onTurn(gpointer self);
    static gboolean onDraw(GtkWidget*, cairo_t*, gpointer self);
    static gboolean onButton(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean onMotion(GtkWidget*, GdkEventMotion*, gpointer self);
    static gboolean onLeave(GtkWidget*, GdkEventCrossing*, gpointer self);
    static gboolean onTouch(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onKey(GtkWidget*, GdkEventKey*, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState*, gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);

    // Runs one piece of input on the stage as an event of its own.
    template <class F> void deliver(const char* what, F&& f);
    runtime::geom::Point toStage(double areaX, double areaY) const;
    void queueStageRect(const runtime::geom::Rect& stageRect);
    void updateCursor();
    // Sets the timer of the loop's next turn.
    void scheduleTurn();

    std::weak_ptr<runtime::display::Stage> stage_;
    GtkWidget* window_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    GtkWidget* area_ = nullptr;
    guint turnId_ = 0;
    std::unique_ptr<ApplicationFocus> focus_;
    std::function<void()> quit_;
    PlacementRule placementRule_;
    cairo_pattern_t* pattern_ = nullptr; // the stage surface as a source, rebuilt when it changes
    cairo_surface_t* patternSurface_ = nullptr;
    GdkCursor* handCursor_ = nullptr;
    bool handShown_ = false;
    bool fullScreen_ = false;
    int drawnStageWidth_ = 0, drawnStageHeight_ = 0;
};

} // namespace host::ui
