#pragma once
// A drawing area that shows one stage of the loop and hands it the pointer, touches and (when
// asked) keys: it paints the stage's surface where its placement rule puts it (black around
// it; in full screen the stage's full-screen region fills the area), redraws the parts each
// render repainted, and shows the hand cursor over buttons. Every GTK callback ends its own
// event when something in it fails.
#include "host/ui/StagePlacement.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/core/OwnedHandles.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>

namespace runtime::display {
class Stage;
}

namespace host::ui {

class StageView {
public:
    using PlacementRule = std::function<StagePlacement(int stageWidth, int stageHeight, int areaWidth, int areaHeight)>;

    // `takesKeys`: the area can hold the keyboard focus and hands key presses to the stage.
    StageView(const std::shared_ptr<runtime::display::Stage>& stage, bool takesKeys);
    ~StageView();
    StageView(const StageView&) = delete;
    StageView& operator=(const StageView&) = delete;

    // The drawing area, for the window to hold.
    GtkWidget* widget() const { return area_; }
    // Where the stage goes in the area (by default StagePlacement::fit).
    void setPlacementRule(PlacementRule rule);
    StagePlacement placement() const;
    runtime::geom::Point toStage(double areaX, double areaY) const;
    // Shows the hand cursor while the stage wants it.
    void updateCursor();

    // Runs one piece of input on the stage as an event of its own.
    template <class F>
    void deliver(const char* what, F&& f) {
        auto stage = stage_.lock();
        if (!stage) return;
        runtime::core::guarded(what, [&] { f(*stage); });
        runtime::clock::Loop::endOfEvent();
        updateCursor();
    }

private:
    static gboolean onDraw(GtkWidget*, cairo_t*, gpointer self);
    static gboolean onButton(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean onMotion(GtkWidget*, GdkEventMotion*, gpointer self);
    static gboolean onLeave(GtkWidget*, GdkEventCrossing*, gpointer self);
    static gboolean onTouch(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onKey(GtkWidget*, GdkEventKey*, gpointer self);

    // After a render: redraws what it repainted, or everything when the stage changed size.
    void rendered(const runtime::geom::Rect& stageRect);
    void queueStageRect(const runtime::geom::Rect& stageRect);

    std::weak_ptr<runtime::display::Stage> stage_;
    GtkWidget* area_ = nullptr;
    bool takesKeys_ = false;
    PlacementRule placementRule_;
    runtime::core::PatternPtr pattern_;               // the stage surface as a source, rebuilt when it changes
    const cairo_surface_t* patternSurface_ = nullptr; // which surface pattern_ shows, compared only
    GdkCursor* handCursor_ = nullptr;
    bool handShown_ = false;
    int drawnStageWidth_ = 0, drawnStageHeight_ = 0;
};

} // namespace host::ui
