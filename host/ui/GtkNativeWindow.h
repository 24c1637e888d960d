#pragma once
// A native window on the display: a top-level GTK window of the options' type, size and
// resizability, holding a stage view of the window's stage unscaled at its top left. It takes
// pointer input only and never the keyboard focus, which stays with the main window. It goes
// beside the main window: at the main window's right edge when the screen has room for both
// side by side, else at the screen's right edge, and it is never taller than the screen.
#include "host/ui/NativeWindow.h"
#include "host/ui/StageView.h"

#include <gtk/gtk.h>

#include <memory>

namespace host::ui {

class GtkNativeWindow : public NativeWindow {
public:
    // `besideX`: where the main window ends on the screen (its width: it stands at the left).
    GtkNativeWindow(NativeWindowOptions options, int besideX);
    ~GtkNativeWindow() override;

    // Shows the window without giving it the focus.
    void activate() override;

    GtkWindow* window() const { return GTK_WINDOW(window_); }

    // Where a window of `width` by `height` goes on a screen of `screenWidth` by
    // `screenHeight` beside a main window ending at `besideX`.
    static runtime::geom::Rect placeBeside(int screenWidth, int screenHeight, int width, int height, int besideX);

private:
    GtkWidget* window_ = nullptr;
    std::unique_ptr<StageView> view_;
    runtime::geom::Rect frame_;
};

} // namespace host::ui
