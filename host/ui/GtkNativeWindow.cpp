/*
 * Works out a place beside the main window, builds a GTK window with its stage view for it and
 * leaves it unshown until activate(). placeBeside() counts from the monitor's corner, and the
 * constructor then adds the monitor's origin, so frame_ holds desktop coordinates.
 */
#include "host/ui/GtkNativeWindow.h"

#include <algorithm>

namespace host::ui {

runtime::geom::Rect GtkNativeWindow::placeBeside(int screenWidth, int screenHeight, int width, int height,
                                                 int besideX) {
    // On a screen 1920 wide, a window 400 wide beside 1500 ends at 1900 and stays at 1500; beside
    // 1700 it would end at 2100, so it moves back to 1520.
    int x = screenWidth >= besideX + width ? besideX : std::max(0, screenWidth - width);
    // Without a monitor both screen sizes are 0: the height stays as asked, and x has come out as
    // 0.
    int h = screenHeight > 0 ? std::min(height, screenHeight) : height;
    return {double(x), 0, double(width), double(h)};
}

GtkNativeWindow::GtkNativeWindow(NativeWindowOptions options, int besideX) : NativeWindow(std::move(options)) {
    const NativeWindowOptions& o = this->options();
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    // Some displays name no primary monitor; the first one stands in.
    if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle screen{0, 0, 0, 0};
    if (monitor) gdk_monitor_get_geometry(monitor, &screen);
    frame_ = placeBeside(screen.width, screen.height, o.width, o.height, besideX);
    frame_.x += screen.x;
    frame_.y += screen.y;

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), o.title.c_str());
    if (o.type == "utility") gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_resizable(GTK_WINDOW(window_), o.resizable);
    gtk_window_set_accept_focus(GTK_WINDOW(window_), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(window_), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window_), int(frame_.width), int(frame_.height));
    gtk_window_move(GTK_WINDOW(window_), int(frame_.x), int(frame_.y));

    view_ = std::make_unique<StageView>(stagePtr(), false);
    // The stage unscaled at the top left; what lies below a shortened window is cut off.
    view_->setPlacementRule([](int, int, int, int) { return StagePlacement{0, 0, 1}; });
    gtk_widget_set_size_request(view_->widget(), int(frame_.width), int(frame_.height));
    gtk_container_add(GTK_CONTAINER(window_), view_->widget());
    // Its close button does nothing: the window lives as long as its owner keeps it.
    g_signal_connect(window_, "delete-event", G_CALLBACK(gtk_true), nullptr);
}

GtkNativeWindow::~GtkNativeWindow() {
    gtk_widget_destroy(window_);
    view_.reset();
}

void GtkNativeWindow::activate() {
    NativeWindow::activate();
    gtk_widget_show_all(window_);
    // Moved again because a window manager may choose its own place when the window is mapped.
    gtk_window_move(GTK_WINDOW(window_), int(frame_.x), int(frame_.y));
}

} // namespace host::ui
