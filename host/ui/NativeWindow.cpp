/*
 * Creates the window's stage at a bounded size and keeps it registered with the loop until the
 * window is destroyed.
 */
#include "host/ui/NativeWindow.h"

#include "runtime/clock/Loop.h"

#include <algorithm>

namespace host::ui {

NativeWindow::NativeWindow(NativeWindowOptions options) : options_(std::move(options)) {
    // A width of 0 becomes 1 and 20000 becomes 16384; options() reports the bounded values.
    options_.width = std::clamp(options_.width, 1, 16384);
    options_.height = std::clamp(options_.height, 1, 16384);
    stage_ = std::make_shared<runtime::display::Stage>(options_.width, options_.height);
    stage_->setScaleMode(runtime::display::StageScaleMode::NO_SCALE);
    stage_->setAlign(runtime::display::StageAlign::TOP_LEFT);
    runtime::clock::Loop::instance().addStage(stage_);
}

NativeWindow::~NativeWindow() {
    if (runtime::clock::Loop::exists()) runtime::clock::Loop::instance().removeStage(stage_.get());
    // Holders of stagePtr() can keep the stage alive, so it is emptied here.
    stage_->removeChildren();
}

} // namespace host::ui
