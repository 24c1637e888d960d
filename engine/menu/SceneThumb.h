#pragma once
// One scene's thumbnail in the scene selection: its picture with an overlay above it that holds
// the lock shade (a scene not reached yet) or the highlight under the pointer. An unlocked
// thumbnail takes clicks, which start play at its scene, and follows the emulated pointer.
#include "engine/core/EmulatedMouseClickInterface.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

#include <memory>

namespace engine::menu {

class SceneThumb : public runtime::display::Sprite,
                   public core::EmulatedMouseClickInterface,
                   public runtime::core::Disposable {
public:
    static constexpr double LOCK_ALPHA = 0.95;
    static constexpr double HIGHLIGHT_ALPHA = 0.5;

    // `cellWidth` and `cellHeight` give the size of a thumbnail without a picture.
    static std::shared_ptr<SceneThumb> make(int id, double cellWidth, double cellHeight);
    ~SceneThumb() override;

    // Shows the picture (null: an empty cell) and fixes the lock from the saved progress.
    void receiveBitmapData(runtime::bitmap::BitmapDataPtr picture);
    // Scales the thumbnail to fit, keeping its top-left corner where it is.
    void constrain(double maxWidth, double maxHeight);
    void enable();
    void disable();
    void mouseClick();
    void mouseIn();
    void mouseOut();
    // The emulated pointer's Enter: taken when the thumbnail is unlocked and shows.
    bool registerClick(double x, double y) override;

    int myID() const { return myID_; }
    bool locked() const { return locked_; }
    bool active() const { return active_; }
    bool mouseIsOver() const { return mouseIsOver_; }
    double myWidth() const { return myWidth_; }
    double myHeight() const { return myHeight_; }
    const runtime::bitmap::BitmapDataPtr& myBitmapData() const { return myBitmapData_; }
    const std::shared_ptr<runtime::display::Shape>& overlay() const { return overlay_; }

private:
    SceneThumb(int id, double cellWidth, double cellHeight);
    void followEmulatedPointer();
    // Lets go of the emulated pointer.
    void onDispose() override;
    std::shared_ptr<SceneThumb> selfPtr() { return std::static_pointer_cast<SceneThumb>(shared_from_this()); }

    int myID_;
    runtime::bitmap::BitmapDataPtr myBitmapData_;
    std::shared_ptr<runtime::display::Bitmap> picture_;
    std::shared_ptr<runtime::display::Shape> overlay_;
    double myWidth_, myHeight_;
    bool locked_ = true, active_ = false, mouseIsOver_ = false, emulatedMouse_ = false;
    // The emulated pointer is over the thumbnail (locked or not).
    bool pointerOver_ = false;
    // While enabled; disabling ends them.
    std::vector<runtime::core::Registration> pointerListeners_;
};

using SceneThumbPtr = std::shared_ptr<SceneThumb>;

} // namespace engine::menu
