/*
 * Moves a drawn arrow by key presses and passes Enter on as a click. The constructor ties the key
 * listener and the cursor action to this object, and the destructor takes both off again. A key
 * press runs through the step, the move, the take-back at the borders, the click and then redraw;
 * the action also ends in redraw. xPos and yPos are the source that redraw copies to mousePoint
 * and the drawing, so a direct write to them shows only after the next redraw.
 */
#include "engine/core/MouseEmulator.h"

#include "engine/GameState.h"
#include "engine/core/NumberText.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"

#include <cmath>

namespace engine::core {

using runtime::core::Log;
namespace Keyboard = runtime::events::Keyboard;

MouseEmulator* MouseEmulator::REFERENCE = nullptr;

namespace {
// An arrow with a dark outline, its tip at the origin, readable over light and dark pictures.
void drawPointer(runtime::display::Graphics& g) {
    g.clear();
    g.lineStyle(1.5, 0x202020);
    g.beginFill(0xFFFFFF);
    g.moveTo(0, 0);
    g.lineTo(0, 19);
    g.lineTo(4.5, 14.5);
    g.lineTo(8, 22);
    g.lineTo(11, 20.5);
    g.lineTo(7.5, 13.5);
    g.lineTo(13.5, 13.5);
    g.lineTo(0, 0);
    g.endFill();
}
} // namespace

MouseEmulator::MouseEmulator() : cursorImage(std::make_shared<runtime::display::Shape>()) {
    REFERENCE = this;
    // The pointer is only drawn: clicks meant for the game pass through it.
    setMouseEnabled(false);
    setMouseChildren(false);
    drawPointer(cursorImage->graphics());
    addChild(cursorImage);
    // Without a loop there is no stage to listen to: stage_ stays empty, and keyDownHandler runs
    // only when called directly.
    if (runtime::clock::Loop::exists()) {
        auto& stage = runtime::clock::Loop::instance().stage();
        stage_ = std::static_pointer_cast<runtime::display::Stage>(stage.shared_from_this());
        keyListener_ =
            stage.addEventListener(runtime::events::KeyboardEvent::KEY_DOWN, [this](runtime::events::Event& e) {
                keyDownHandler(static_cast<runtime::events::KeyboardEvent&>(e).keyCode);
            });
    }
    // The handler reads two arguments without checking the count, and the lambda holds a bare
    // this, which is why the destructor must unregister it.
    setCursorAction_ = ActionCallback::make(2, 2, [this](const std::vector<std::string>& a) { setCursorPosition(a); });
    ActionManager::registerAction("setCursorPosition", setCursorAction_);
}

MouseEmulator::~MouseEmulator() {
    // A later instance may have taken over REFERENCE; it must stay published when this one goes.
    if (REFERENCE == this) REFERENCE = nullptr;
    if (auto s = stage_.lock(); s && keyListener_) s->removeEventListener(keyListener_);
    ActionManager::unregisterAction("setCursorPosition", setCursorAction_);
}

double MouseEmulator::moveAmount() {
    const GameValue v = GameState::get("mouseEmulatedMoveAmount");
    if (v.isAbsent() || v.isNoValue()) return DEFAULT_STEP;
    const double step = v.toNumber();
    // A step that is no number, endless or backwards would throw the pointer out of the game
    // for good; 0 is a pointer that stays where it is.
    if (!std::isfinite(step) || step < 0) {
        Log::write("MouseEmulator: mouseEmulatedMoveAmount " + v.toText() + " is no step; " +
                   NumberText::format(DEFAULT_STEP) + " is used");
        return DEFAULT_STEP;
    }
    return step;
}

void MouseEmulator::keyDownHandler(uint32_t keyCode) {
    Log::write(std::to_string(keyCode));
    const double step = moveAmount();
    switch (keyCode) {
    case Keyboard::LEFT:
        xPos -= step;
        Log::write("move left");
        break;
    case Keyboard::UP:
        yPos -= step;
        Log::write("move up");
        break;
    case Keyboard::RIGHT:
        xPos += step;
        Log::write("move right");
        break;
    case Keyboard::DOWN:
        yPos += step;
        Log::write("move down");
        break;
    default: break;
    }
    // A step out of the design area is taken back, whatever key was pressed.
    if (xPos < 0) xPos += step;
    if (yPos < 0) yPos += step;
    // The border itself is inside. With a step of 25 and a width of 800, RIGHT from 790 gives 815
    // and falls back to 790, so the pointer can stop short of the border.
    if (xPos > GameState::getNumber("nativeGameWidth")) xPos -= step;
    if (yPos > GameState::getNumber("nativeGameHeight")) yPos -= step;
    // The click comes after the take-back, so the target gets the corrected position. An expired
    // or unset target is skipped, and what registerClick answers is not used.
    if (keyCode == Keyboard::ENTER)
        if (auto target = activeButton.lock()) target->registerClick(xPos, yPos);
    redraw();
}

void MouseEmulator::setCursorPosition(const std::vector<std::string>& args) {
    double* coordinates[] = {&xPos, &yPos};
    for (size_t i = 0; i < 2; i++) {
        // Each coordinate stands alone: when x is no number and y is 40, x is kept and y still
        // becomes 40.
        const double v = GameValue(args[i]).toNumber();
        if (std::isnan(v)) {
            Log::write("MouseEmulator.setCursorPosition: \"" + args[i] + "\" is no number; the pointer keeps " +
                       (i ? "y " : "x ") + NumberText::format(*coordinates[i]));
            continue;
        }
        *coordinates[i] = v;
    }
    redraw();
}

void MouseEmulator::redraw() {
    mousePoint = {xPos, yPos};
    cursorImage->setPosition(xPos, yPos);
    Log::write("cursor x:" + NumberText::format(xPos));
    Log::write("cursor y:" + NumberText::format(yPos));
}

} // namespace engine::core
