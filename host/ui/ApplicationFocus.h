#pragma once
// Whether the application has the device's focus: it has it while any of its top-level windows
// is active (focus inside a web view belongs to the window that holds it). X reports a focus
// moving between windows as out-then-in, so the answer is decided once the events that came
// together are handled (after an idle), and only a real change is reported, once.
#include <gtk/gtk.h>

#include <functional>

namespace host::ui {

class ApplicationFocus {
public:
    // `changed` hears each change, the first activation included.
    explicit ApplicationFocus(std::function<void(bool active)> changed);
    ~ApplicationFocus();
    ApplicationFocus(const ApplicationFocus&) = delete;
    ApplicationFocus& operator=(const ApplicationFocus&) = delete;

    bool active() const { return active_; }
    // Whether any visible top-level window of the process is active now.
    static bool anyWindowActive();

private:
    static gboolean onFocusEvent(GSignalInvocationHint*, guint count, const GValue* params, gpointer self);
    static gboolean onSettled(gpointer self);

    std::function<void(bool)> changed_;
    gulong focusInHook_ = 0, focusOutHook_ = 0;
    guint focusInSignal_ = 0, focusOutSignal_ = 0;
    guint settleId_ = 0;
    bool active_ = false;
};

} // namespace host::ui
