/*
 * Carries one patch through a play of its scene: shown or hidden, hinted, clicked and found. A
 * click enters at triggerHit, which passes it to the scene; foundDifference then marks the patch,
 * fades its picture and runs the action its element names. Fades and visibility change the opacity
 * of view_, while hint effects get the patch object itself. Scene and picture are held weakly, so
 * screen effects are skipped once either is gone.
 */
#include "engine/DifferenceArea.h"

#include "engine/ActionManagerPellory.h"
#include "engine/DifferenceImage.h"
#include "engine/DifferenceScene.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/effects/HintEffectManager.h"
#include "runtime/core/Log.h"
#include "runtime/tween/Easing.h"
#include "runtime/tween/Tween.h"

namespace engine {

using runtime::events::Event;

namespace {
// Adds 1 to a counter of the game state; an unset counter starts from 0.
void count(std::string_view name) {
    const GameValue v = GameState::get(name);
    const double before = v.isAbsent() || v.isNoValue() ? 0 : v.toNumber();
    GameState::set(name, before + 1);
}
} // namespace

DifferenceArea::DifferenceArea(std::weak_ptr<DifferenceScene> scene, std::weak_ptr<DifferenceImage> picture,
                               pugi::xml_node myData, int index)
    : myData(myData), indexPos(index), scene(std::move(scene)), picture(std::move(picture)),
      view_(std::make_shared<runtime::display::Bitmap>(nullptr, true)),
      visibleVar_(myData.attribute("visibleVar").value()) {
    addChild(view_);
    // The listener belongs to this object, so the check ends with it at the latest.
    if (myData.attribute("visibleVar"))
        addRegistration(listen(Event::ENTER_FRAME, [this](Event&) { checkVisibility(); }));
}

// Called here because a virtual call made from a base destructor would no longer reach this
// class's onDispose.
DifferenceArea::~DifferenceArea() { dispose(); }

void DifferenceArea::receiveBitmapData(const runtime::bitmap::BitmapDataPtr& patchPicture) {
    bitmapData = patchPicture;
    view_->setBitmapData(patchPicture);
}

void DifferenceArea::setState(bool shown) { view_->setAlpha(shown ? 1 : 0); }

double DifferenceArea::opacity() const { return view_->alpha(); }

// Follows the patch's current position. Without a picture the size is 0 by 0, and only the click
// tolerance around that point can hit it.
runtime::geom::Rect DifferenceArea::hitRect() const {
    const double w = bitmapData ? bitmapData->width() : 0, h = bitmapData ? bitmapData->height() : 0;
    return {x(), y(), w, h};
}

// Runs every frame. "false" forces the opacity to 0 each time, while "true" acts only at exactly
// 0, so a fade under way is left alone and bubbleRevealed is set once per appearance. Other values
// change nothing.
void DifferenceArea::checkVisibility() {
    const GameValue v = GameState::get(visibleVar_);
    if (v.isText("false")) {
        view_->setAlpha(0);
    } else if (v.isText("true") && view_->alpha() == 0) {
        view_->setAlpha(1);
        GameState::set("bubbleRevealed", "true");
    }
}

void DifferenceArea::triggerHit() {
    // Tested before `active`, so clicking a patch already found is never counted as a bad
    // selection.
    if (found) return;
    const auto owner = scene.lock();
    if (!active) {
        if (const auto screen = owner ? owner->gameInterface.lock() : nullptr) screen->badSelection();
        return;
    }
    if (owner) owner->foundDifference(*this, indexPos);
}

void DifferenceArea::foundDifference(DifferenceArea& clicked) {
    // The action started by fadeTo can change the game; this reference keeps the patch alive until
    // the method returns.
    auto keep = shared_from_this();
    if (revealed && revealEmitter) {
        // Five more particles, then the border stops.
        revealEmitter->numParticles = 5;
        revealEmitter->infinite = false;
    }
    const auto owner = scene.lock();
    const auto onPicture = picture.lock();
    if (const auto screen = owner ? owner->gameInterface.lock() : nullptr; screen && onPicture) {
        const runtime::geom::Rect r = hitRect();
        // Passes the centre and half the size, cut to whole pixels: a picture at x 400 with a
        // patch at x 50, 61 wide, gives 480 and 30.
        screen->showGoodEffect(int(onPicture->x() + r.x + r.width / 2), int(onPicture->y() + r.y + r.height / 2),
                               int(r.width / 2), int(r.height / 2));
    }
    // Set before the matchClick return, so the copy that was not clicked counts as found too,
    // although its look stays.
    found = true;
    if (GameState::get("matchClick").isText("true")) {
        // Only the copy that took the click changes: it ends like the other copy.
        if (&clicked != this) return;
        if (opacity() == 0)
            fadeTo(1, "visibleAction");
        else
            fadeTo(0, "invisibleAction");
        return;
    }
    if (completeState)
        fadeTo(1, "visibleAction");
    else
        fadeTo(0, "invisibleAction");
}

// The action runs at once, while the fade is only starting, and not when the fade ends.
void DifferenceArea::fadeTo(double target, const char* actionAttribute) {
    runtime::tween::TweenOptions options;
    options.ease = runtime::tween::Easing::easeOutBounce;
    runtime::tween::Tween::to(view_, FADE_SECONDS, {{"alpha", target}}, std::move(options));
    const pugi::xml_attribute action = myData.attribute(actionAttribute);
    if (!action) return;
    // Straight to the game's action table: one whole action, no chaining, no placeholders.
    if (ActionManagerPellory::REFERENCE)
        ActionManagerPellory::REFERENCE->performAction(action.value());
    else
        runtime::core::Log::write(std::string("DifferenceArea: no action table for the ") + actionAttribute + " \"" +
                                  action.value() + "\"");
}

bool DifferenceArea::showHint(int level) {
    // Refusing before anything is counted keeps numHints to hints really given; the false result
    // makes the picture's showHint try its next patch.
    if (!active || found || revealed || opacity() == 0) return false;
    count("numHints");
    const runtime::geom::Rect r = hitRect();
    // The strongest hint raises both counters. `revealed` is set even when no border can be shown,
    // which is why foundDifference also checks revealEmitter.
    if (level == 3) {
        count("numReveals");
        revealed = true;
        const auto owner = scene.lock();
        const auto onPicture = picture.lock();
        if (const auto screen = owner ? owner->gameInterface.lock() : nullptr; screen && onPicture)
            revealEmitter = screen->showRevealEffect(int(onPicture->x() + r.x), int(onPicture->y() + r.y), int(r.width),
                                                     int(r.height));
        return true;
    }
    std::string style = level == 1 ? "flicker" : "shake";
    // The limit itself still shakes: at level 2 a patch 150 by 150 shakes, and one 151 wide
    // flickers.
    if (r.width > SHAKE_LIMIT || r.height > SHAKE_LIMIT) style = "flicker";
    effects::HintEffectManager::Hint(std::static_pointer_cast<runtime::display::DisplayObject>(shared_from_this()),
                                     style);
    return true;
}

// Kills by the same object that fadeTo animates, so no fade goes on changing the view after
// disposal.
void DifferenceArea::onDispose() { runtime::tween::Tween::killTweensOf(view_.get()); }

} // namespace engine
