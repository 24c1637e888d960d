#pragma once
// A window of the application beside its main one, with a display root of its own: a stage of
// the loop (rendered every frame, its damage tracked), unscaled and aligned to its top left.
// This base is such a window where nothing shows it (tests, benchmarks): its stage is rendered
// but appears nowhere, and activating it only marks it active.
#include "runtime/display/Stage.h"

#include <memory>
#include <string>

namespace host::ui {

struct NativeWindowOptions {
    // "normal" or "utility" (a small tool window of the application).
    std::string type = "normal";
    bool resizable = true;
    int width = 400, height = 300;
    std::string title;
};

class NativeWindow {
public:
    explicit NativeWindow(NativeWindowOptions options);
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    const NativeWindowOptions& options() const { return options_; }
    runtime::display::Stage& stage() { return *stage_; }
    const std::shared_ptr<runtime::display::Stage>& stagePtr() const { return stage_; }
    // Shows the window, leaving the keyboard focus where it is.
    virtual void activate() { active_ = true; }
    bool active() const { return active_; }

private:
    NativeWindowOptions options_;
    std::shared_ptr<runtime::display::Stage> stage_;
    bool active_ = false;
};

} // namespace host::ui
