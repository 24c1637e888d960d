/*
 * Draws a scene's thumbnail and brings two kinds of input to it: mouse events, through listeners
 * that exist only while it is enabled, and an emulated pointer, polled on each frame. Both share
 * mouseClick, mouseIn and mouseOut. One overlay holds either the lock shade or the highlight, so
 * clearing it on a locked thumbnail would lose the shade. receiveBitmapData settles the size and
 * the lock, so constrain, which scales by that size, comes after it.
 */
#include "engine/menu/SceneThumb.h"

#include "engine/GameState.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"
#include "engine/core/MouseEmulator.h"
#include "engine/menu/CustomButton.h"
#include "engine/menu/ElementReader.h"
#include "runtime/events/MouseEvent.h"

#include <algorithm>
#include <cmath>

namespace engine::menu {

namespace ev = runtime::events;

std::shared_ptr<SceneThumb> SceneThumb::make(int id, double cellWidth, double cellHeight) {
    std::shared_ptr<SceneThumb> thumb(new SceneThumb(id, cellWidth, cellHeight));
    // The per-frame step: following the emulated pointer.
    std::weak_ptr<SceneThumb> weak = thumb;
    // The thumbnail keeps this listener itself, so the listener holds only a weak pointer; a
    // shared one would keep the thumbnail alive. The pointer needs an existing owner, which the
    // constructor does not have yet.
    thumb->addRegistration(thumb->listen(ev::Event::ENTER_FRAME, [weak](ev::Event&) {
        if (auto t = weak.lock(); t && !t->disposed()) t->followEmulatedPointer();
    }));
    return thumb;
}

SceneThumb::SceneThumb(int id, double cellWidth, double cellHeight)
    : myID_(id), overlay_(std::make_shared<runtime::display::Shape>()), myWidth_(cellWidth), myHeight_(cellHeight),
      emulatedMouse_(ElementReader::isTrue(core::DataXML::getConfig("mouseEmulation"), "enabled")) {}

SceneThumb::~SceneThumb() = default;

void SceneThumb::receiveBitmapData(runtime::bitmap::BitmapDataPtr picture) {
    myBitmapData_ = std::move(picture);
    if (myBitmapData_ && myBitmapData_->width() > 0 && myBitmapData_->height() > 0) {
        picture_ = std::make_shared<runtime::display::Bitmap>(myBitmapData_, true);
        addChild(picture_);
        myWidth_ = myBitmapData_->width();
        myHeight_ = myBitmapData_->height();
    } else {
        // No picture: an empty cell that still has its size (and so a size to scale and shade).
        graphics().beginFill(0x000000, 0);
        graphics().drawRect(0, 0, myWidth_, myHeight_);
        graphics().endFill();
    }
    // Added after the picture, so that shade and highlight lie above it.
    addChild(overlay_);
    // With highestSceneReached at 3, scenes 0 to 3 are open and 4 is locked; a NaN compares false
    // and so locks the scene.
    locked_ = !(double(myID_) <= GameState::getNumber("highestSceneReached"));
    if (locked_)
        disable();
    else
        enable();
}

void SceneThumb::constrain(double maxWidth, double maxHeight) {
    // The smaller ratio fits both sides: a 400 by 300 picture in a 200 by 100 cell gets min(0.5,
    // 0.333) = 0.333 and shows at about 133 by 100.
    const double s = std::min(maxWidth / myWidth_, maxHeight / myHeight_);
    if (!std::isfinite(s) || s <= 0) return;
    setScaleX(s);
    setScaleY(s);
}

void SceneThumb::enable() {
    // A second call would otherwise register the listeners twice, and one click would act twice.
    if (active_) return;
    setButtonMode(true);
    std::weak_ptr<SceneThumb> weak = selfPtr();
    auto on = [&](const char* type, void (SceneThumb::*handler)()) {
        pointerListeners_.push_back(listen(type, [weak, handler](ev::Event&) {
            if (auto t = weak.lock(); t && !t->disposed()) ((*t).*handler)();
        }));
    };
    on(ev::MouseEvent::CLICK, &SceneThumb::mouseClick);
    on(ev::MouseEvent::ROLL_OVER, &SceneThumb::mouseIn);
    on(ev::MouseEvent::ROLL_OUT, &SceneThumb::mouseOut);
    active_ = true;
}

void SceneThumb::disable() {
    if (active_) {
        setButtonMode(false);
        pointerListeners_.clear();
        active_ = false;
    }
    // Drawn even when the thumbnail was never enabled, as for a scene locked from the start. The
    // size is the unscaled one, since the overlay scales with its parent.
    overlay_->graphics().clear();
    overlay_->graphics().beginFill(0x000000, LOCK_ALPHA);
    overlay_->graphics().drawRect(0, 0, myWidth_, myHeight_);
    overlay_->graphics().endFill();
}

void SceneThumb::mouseIn() {
    // Keeps the highlight from replacing the lock shade.
    if (!active_) return;
    mouseIsOver_ = true;
    overlay_->graphics().clear();
    overlay_->graphics().beginFill(0xFFFFFF, HIGHLIGHT_ALPHA);
    overlay_->graphics().drawRect(0, 0, myWidth_, myHeight_);
    overlay_->graphics().endFill();
}

void SceneThumb::mouseOut() {
    mouseIsOver_ = false;
    overlay_->graphics().clear();
}

void SceneThumb::mouseClick() {
    // The actions start play and so take this screen away; the thumbnail lives on for its steps.
    auto keep = selfPtr();
    // Set before setScene runs, so the state already holds it when the scene changes.
    GameState::set("meezeResetScore", true);
    core::ActionManager::doAction("setScene," + std::to_string(myID_));
    core::ActionManager::doAction("setVar,mouseEmulatedMoveAmount,25");
}

bool SceneThumb::registerClick(double, double) {
    if (locked_ || !CustomButton::isVisible(*this)) return false;
    mouseClick();
    return true;
}

void SceneThumb::followEmulatedPointer() {
    if (!emulatedMouse_) return;
    auto* pointer = core::MouseEmulator::REFERENCE;
    if (!pointer) return;
    // The bounds in the pointer's own layer when it is on the stage, else in stage coordinates.
    const runtime::geom::Rect bounds = getBounds(pointer->stage() ? pointer : nullptr);
    const bool inside = bounds.contains(pointer->xPos, pointer->yPos);
    if (inside && !pointerOver_) {
        // A locked thumbnail becomes the target too (its Enter is refused), without a highlight.
        pointerOver_ = true;
        auto me = selfPtr();
        pointer->activeButton = std::shared_ptr<core::EmulatedMouseClickInterface>(
            me, static_cast<core::EmulatedMouseClickInterface*>(this));
        mouseIn();
    } else if (!inside && pointerOver_) {
        // Leaving releases the target, also a locked one, whose shade stays.
        pointerOver_ = false;
        // Another thumbnail may have become the target earlier in the same frame, and its claim
        // must survive.
        if (auto target = pointer->activeButton.lock(); target.get() == this) pointer->activeButton.reset();
        // mouseIn leaves mouseIsOver_ false on a locked thumbnail, so mouseOut is not called to
        // wipe its overlay.
        if (mouseIsOver_) mouseOut();
    }
}

void SceneThumb::onDispose() {
    pointerListeners_.clear();
    // The frame step no longer runs once the thumbnail is disposed, so a target still held is
    // released here.
    if (auto* pointer = core::MouseEmulator::REFERENCE)
        if (auto target = pointer->activeButton.lock(); target.get() == this) pointer->activeButton.reset();
}

} // namespace engine::menu
