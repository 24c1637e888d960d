#pragma once
// The stage: root of the display tree, its size and frame rate, its settings (which a host may
// refuse), pointer and key input, and the rendering of what changed into its surface.
#include "runtime/clock/FrameStage.h"
#include "runtime/core/OwnedHandles.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/StageModes.h"
#include "runtime/events/KeyboardEvent.h"

#include <cairo.h>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime::display {

// A stage setting the environment does not allow.
class StageAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Stage : public DisplayObjectContainer, public clock::FrameStage {
public:
    Stage(int width, int height);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // The window's new size; sends "resize".
    void resize(int width, int height);

    double frameRate() const override { return frameRate_; }
    void setFrameRate(double fps);

    StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode mode);
    StageAlign align() const { return align_; }
    void setAlign(StageAlign align);
    // Asking for full screen goes to the host, which may refuse (StageAccessError); the change
    // itself arrives as fullScreenChanged.
    StageDisplayState displayState() const { return displayState_; }
    void setDisplayState(StageDisplayState state);
    void fullScreenChanged(bool fullScreen);
    // The part of the stage shown on the whole screen in full screen (none: all of it).
    const std::optional<Rect>& fullScreenSourceRect() const { return fullScreenSourceRect_; }
    void setFullScreenSourceRect(std::optional<Rect> r) { fullScreenSourceRect_ = r; }
    using FullScreenHandler = std::function<bool(bool wantFullScreen)>;
    void setFullScreenHandler(FullScreenHandler h) { fullScreenHandler_ = std::move(h); }
    // Tests: make every setting throw, as a sandboxed environment does.
    void setRefuseSettings(bool refuse) { refuseSettings_ = refuse; }

    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb);
    // The address the program that owns the stage was started from.
    const std::string& ownerURL() const { return ownerURL_; }
    void setOwnerURL(std::string url) { ownerURL_ = std::move(url); }

    // The application gained or lost the device's focus ("activate" / "deactivate").
    void activationChanged(bool active);

    // Pointer input in stage pixels.
    void mouseMove(double x, double y);
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);
    void mouseLeave();
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    bool wantsHandCursor() const;
    // Key input with the modifiers held; goes to the focused object, else to the stage.
    void keyDown(uint32_t keyCode, uint32_t charCode = 0, events::KeyModifiers modifiers = {});
    void keyUp(uint32_t keyCode, uint32_t charCode = 0, events::KeyModifiers modifiers = {});
    DisplayObject* focus() const;
    void setFocus(const DisplayObjectPtr& o) { focus_ = o; }

    // The topmost interactive object under a stage point (the stage when nothing else).
    DisplayObjectPtr hitTarget(double x, double y);

    // Rendering: repaints what changed since the last render. Returns the repainted area
    // (empty when nothing changed, in which case nothing was composed).
    Rect render() override;
    // Hears the area of every render that repainted something (a window showing the stage
    // redraws that part).
    using RenderedHandler = std::function<void(const Rect& repainted)>;
    void setRenderedHandler(RenderedHandler h) { renderedHandler_ = std::move(h); }
    // The stage's pixels; a const stage hands out only a handle to look at.
    cairo_surface_t* surface() { return surface_.get(); }
    const cairo_surface_t* surface() const { return surface_.get(); }

    // How the loop drives it: every movie clip's timeline advances at the start of each frame;
    // a reset empties it, an unloaded module's objects leave it.
    void beginFrame() override;
    void removeAllContent() override { removeChildren(); }
    void removeDomainContent(core::DomainId domain) override { removeDomainObjects(domain); }
    bool writePng(const std::string& path);
    void invalidateAll();
    void addDamage(const Rect& r);
    void queueDamaged(DisplayObject* o);
    bool hasDamage() const;
    // Drops the stage's references to objects that are gone or belong to an unloaded module. A
    // module's objects carry their reference counts in the module's code, so this must run
    // before that code is released.
    void forgetExpired();

protected:
    events::EventDispatcher* eventParent() const override { return nullptr; }

private:
    void dispatchMouse(DisplayObject* target, const char* type, bool bubbles, double x, double y);
    void updateOver(const DisplayObjectPtr& target, double x, double y);
    // What every pointer event does first: notes the position, finds the object under it and
    // sends the over and out events of the move there; the object found.
    DisplayObjectPtr pointerAt(double x, double y);
    void dispatchKey(const char* type, uint32_t keyCode, uint32_t charCode, events::KeyModifiers modifiers);
    // The damage less what opaque children paint over anyway; null when no child is opaque.
    core::RegionPtr damageNotCovered() const;

    int width_, height_;
    double frameRate_ = 24;
    StageScaleMode scaleMode_ = StageScaleMode::SHOW_ALL;
    StageAlign align_ = StageAlign::CENTRE;
    StageDisplayState displayState_ = StageDisplayState::NORMAL;
    std::string ownerURL_ = "file:///";
    uint32_t color_ = 0xFFFFFF;
    bool refuseSettings_ = false;
    FullScreenHandler fullScreenHandler_;
    RenderedHandler renderedHandler_;
    std::optional<Rect> fullScreenSourceRect_;
    core::SurfacePtr surface_;
    core::RegionPtr damage_;
    std::vector<std::weak_ptr<events::EventDispatcher>> damaged_;
    double mouseX_ = 0, mouseY_ = 0;
    bool buttonDown_ = false;
    std::vector<std::weak_ptr<DisplayObject>> overChain_;
    std::weak_ptr<DisplayObject> pressTarget_;
    std::weak_ptr<DisplayObject> focus_;
};

} // namespace runtime::display
