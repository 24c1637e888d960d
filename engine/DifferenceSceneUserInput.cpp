/*
 * Converts pointer, key and emulated input into a click on one picture. Handlers are attached on
 * the first arrival on a stage; from then on everyFrame moves the crosshairs and decides whether a
 * press has become a drag, while press and release share selected_, pointerDown_ and tapPossible_
 * with it. Each route to a click ends in sendClick, which picks the picture by mode and converts
 * the point. The pictures and their rectangles have to be supplied through assignDifferenceImages
 * and receiveRects before a click can land.
 */
#include "engine/DifferenceSceneUserInput.h"

#include "engine/DifferenceGame.h"
#include "engine/DifferenceImage.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/core/DataXML.h"
#include "engine/core/MouseEmulator.h"

#include <cmath>
#include <limits>

namespace engine {

using runtime::display::Shape;
using runtime::events::Event;
using runtime::events::KeyboardEvent;
using runtime::events::MouseEvent;
using runtime::geom::Rect;
namespace Keyboard = runtime::events::Keyboard;

DifferenceSceneUserInput* DifferenceSceneUserInput::REFERENCE = nullptr;

namespace {
// Comparisons with NaN are false, so no separate flag for a missing press point is needed.
constexpr double NOT_SET = std::numeric_limits<double>::quiet_NaN();

// The crosshair: a ring with four ticks, centred on the shape's own origin, drawn light over
// dark so that it shows on every picture.
std::shared_ptr<Shape> makeCrosshair() {
    auto shape = std::make_shared<Shape>();
    auto& g = shape->graphics();
    const struct {
        double width;
        uint32_t rgb;
        double alpha;
    } strokes[] = {{4, 0x000000, 0.55}, {2, 0xFFFFFF, 1}};
    for (const auto& s : strokes) {
        g.lineStyle(s.width, s.rgb, s.alpha);
        g.drawCircle(0, 0, 14);
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            // Each tick runs from radius 7 to 21 and so crosses the ring at 14, leaving the centre
            // open.
            g.moveTo(dx * 7, dy * 7);
            g.lineTo(dx * 21, dy * 21);
        }
    }
    return shape;
}
} // namespace

// The second crosshair exists only in touch mode, so code that runs in other modes must test it
// for null. Handlers that need the stage or a shared pointer to this layer wait for
// ADDED_TO_STAGE, as neither is available during construction.
DifferenceSceneUserInput::DifferenceSceneUserInput()
    : controlMode(GameState::getText("controlMode")), dragTolerance_(GameState::get("dragTolerance").toNumber()),
      emulatedPointer_(std::string_view(core::DataXML::getConfig("mouseEmulation").attribute("enabled").value()) ==
                       "true"),
      crosshair1_(makeCrosshair()), pressPoint_{NOT_SET, NOT_SET} {
    REFERENCE = this;
    addChild(crosshair1_);
    if (controlMode == "touch") {
        crosshair2_ = makeCrosshair();
        addChild(crosshair2_);
    }
    addEventListener(Event::ADDED_TO_STAGE, [this](Event&) { arriveOnStage(); });
}

DifferenceSceneUserInput::~DifferenceSceneUserInput() {
    // A newer layer may already have taken the reference, and destroying the older one must not
    // clear it.
    if (REFERENCE == this) REFERENCE = nullptr;
    // The stage can outlive the layer, so its listeners are removed by hand. An id of 0 means that
    // none was registered, and an expired stage has nothing left to remove.
    if (auto stage = stage_.lock()) {
        if (stageUp_) stage->removeEventListener(stageUp_);
        if (stageKey_) stage->removeEventListener(stageKey_);
    }
}

void DifferenceSceneUserInput::arriveOnStage() {
    // Handlers are registered on the first arrival only; later arrivals keep them.
    if (arrived_ || !stage()) return;
    arrived_ = true;
    auto onStage = std::static_pointer_cast<runtime::display::Stage>(stage()->shared_from_this());
    stage_ = onStage;
    // Listeners on the stage hold a weak pointer because they are not owned by this layer; those
    // on the layer itself can capture this directly.
    std::weak_ptr<DifferenceSceneUserInput> weak =
        std::static_pointer_cast<DifferenceSceneUserInput>(shared_from_this());
    addEventListener(Event::ENTER_FRAME, [this](Event&) { everyFrame(); });
    if (controlMode == "touch") {
        addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) { press(static_cast<MouseEvent&>(e)); });
        // Listening on the stage catches a release outside the layer too. Otherwise pointerDown_
        // would stay true and the crosshairs would go on following the pointer.
        stageUp_ = onStage->addEventListener(MouseEvent::MOUSE_UP, [weak](Event&) {
            if (auto self = weak.lock()) self->release();
        });
    } else if (controlMode == "mouse") {
        addEventListener(MouseEvent::CLICK, [this](Event& e) {
            const auto& m = static_cast<MouseEvent&>(e);
            const auto p = globalToLocal({m.stageX, m.stageY});
            sendClick(p.x, p.y);
        });
    }
    stageKey_ = onStage->addEventListener(KeyboardEvent::KEY_DOWN, [weak](Event& e) {
        if (auto self = weak.lock()) self->keyDown(static_cast<KeyboardEvent&>(e).keyCode);
    });
}

void DifferenceSceneUserInput::assignDifferenceImages(std::shared_ptr<DifferenceImage> picture1,
                                                      std::shared_ptr<DifferenceImage> picture2) {
    orgImage = std::move(picture1);
    difImage = std::move(picture2);
}

// In touch mode both crosshairs mark the same spot of the picture when the rectangles show equal
// parts of it. A rectangle at 0, 0 of 400 by 600 puts its crosshair at 200, 300.
void DifferenceSceneUserInput::receiveRects(const Rect& rect1, const Rect& rect2) {
    image1Rect = rect1;
    image2Rect = rect2;
    // A fully transparent fill: the whole scene area takes the pointer.
    auto& g = graphics();
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, GameInterface::interfaceRectangle.width, GameInterface::interfaceRectangle.height);
    g.endFill();
    crosshair1_->setPosition(rect1.x + rect1.width / 2, rect1.y + rect1.height / 2);
    if (crosshair2_) crosshair2_->setPosition(rect2.x + rect2.width / 2, rect2.y + rect2.height / 2);
}

// The corner of the rectangle is not enough, since getInputRects clips it to the scene area. For a
// picture moved up to y = -50 the rectangle starts at 0, yet a click at y = 10 lies at 60 in the
// picture. The corner serves only when there is no picture.
DifferenceSceneUserInput::Point DifferenceSceneUserInput::pictureOrigin(const std::shared_ptr<DifferenceImage>& picture,
                                                                        const Rect& rect) const {
    if (picture) return {picture->x(), picture->y()};
    return {rect.x, rect.y};
}

// The stored values are in the coordinates of the layer's parent, so the layer's own position and
// scale are applied first.
void DifferenceSceneUserInput::showFeedbackAt(Point p) {
    const auto g = matrix().apply(runtime::geom::Point{p.x, p.y});
    GameState::set("popupTextX", g.x);
    GameState::set("popupTextY", g.y);
}

// Mouse mode clicks the picture under the point; touch mode clicks the same spot on the opposite
// picture. With origins at 0, 0 and 401, 0, a touch-mode click at 50, 80 reaches picture 2 as 50,
// 80 with its feedback at 451, 80. A point outside both rectangles clicks nothing.
void DifferenceSceneUserInput::sendClick(double x, double y) {
    if (!inputEnabled_) return;
    // The click can also release this layer, so it is held until both rectangles have been tested.
    auto keep = shared_from_this();
    // Pictures that take a click may be replaced by it (a find can end the scene).
    const auto picture1 = orgImage, picture2 = difImage;
    const Point p{x, y};
    const Point o1 = pictureOrigin(picture1, image1Rect), o2 = pictureOrigin(picture2, image2Rect);
    // The point in the coordinates of the picture it lies on, tested on the picture the mode names.
    if (controlMode == "mouse") {
        // Written before registerClick, so that whatever the click sets off already finds the new
        // feedback position.
        showFeedbackAt(p);
        if (image1Rect.contains(p.x, p.y) && picture1) picture1->registerClick(p.x - o1.x, p.y - o1.y);
        if (image2Rect.contains(p.x, p.y) && picture2) picture2->registerClick(p.x - o2.x, p.y - o2.y);
    } else if (controlMode == "touch") {
        if (image1Rect.contains(p.x, p.y) && picture2) {
            const Point q{p.x - o1.x, p.y - o1.y};
            showFeedbackAt({q.x + o2.x, q.y + o2.y});
            picture2->registerClick(q.x, q.y);
        }
        if (image2Rect.contains(p.x, p.y) && picture1) {
            const Point q{p.x - o2.x, p.y - o2.y};
            showFeedbackAt({q.x + o1.x, q.y + o1.y});
            picture1->registerClick(q.x, q.y);
        }
    }
}

// With no game or no menu manager there is nothing to cover the pictures, so the answer is true.
bool DifferenceSceneUserInput::menusHidden() {
    const DifferenceGame* game = DifferenceGame::REFERENCE;
    return !game || !game->menuScreenManager || !game->menuScreenManager->visible();
}

// Leaves p untouched when it returns false, so callers must not use the point in that case.
bool DifferenceSceneUserInput::emulatedPointInLayer(Point& p) const {
    const core::MouseEmulator* pointer = core::MouseEmulator::REFERENCE;
    if (!pointer) return false;
    // Game coordinates are those of the layer's parent: undo the layer's position and scale.
    const auto local = matrix().inverted().apply(runtime::geom::Point{pointer->xPos, pointer->yPos});
    p = {local.x, local.y};
    return true;
}

// True means that the click was passed to sendClick, which can still drop it while input is
// disabled or when the point is off both pictures.
bool DifferenceSceneUserInput::registerClick(double x, double y) {
    (void)x, (void)y;
    Point p;
    if (!menusHidden() || !emulatedPointInLayer(p)) return false;
    sendClick(p.x, p.y);
    return true;
}

// Requires a stage; everyFrame checks for one before calling.
DifferenceSceneUserInput::Point DifferenceSceneUserInput::pointerInLayer() const {
    const runtime::display::Stage* s = stage();
    const auto p = globalToLocal({s->mouseX(), s->mouseY()});
    return {p.x, p.y};
}

// With origins at 0, 0 and 401, 0, the point 50, 80 mirrors to 451, 80 and the other way round.
// When p is on neither picture, mirror is left as it was.
bool DifferenceSceneUserInput::mirrorPoint(Point p, Point& mirror) const {
    const Point o1 = pictureOrigin(orgImage, image1Rect), o2 = pictureOrigin(difImage, image2Rect);
    const bool in1 = image1Rect.contains(p.x, p.y), in2 = image2Rect.contains(p.x, p.y);
    if (in1) mirror = {p.x - o1.x + o2.x, p.y - o1.y + o2.y};
    if (in2) mirror = {p.x - o2.x + o1.x, p.y - o2.y + o1.y};
    return in1 || in2;
}

void DifferenceSceneUserInput::everyFrame() {
    if (!stage()) return;
    // The drag test needs the real pointer, so it comes before p is replaced by the emulated one.
    Point p = pointerInLayer();
    // Moving more than the tolerance from the press point makes the press a drag (NaN: no press yet).
    if (std::abs(p.x - pressPoint_.x) > dragTolerance_ || std::abs(p.y - pressPoint_.y) > dragTolerance_)
        tapPossible_ = false;
    if (emulatedPointer_ && !emulatedPointInLayer(p)) return;
    Point m{};
    const bool inside = mirrorPoint(p, m);
    if (emulatedPointer_ && inside && menusHidden())
        core::MouseEmulator::REFERENCE->activeButton =
            std::static_pointer_cast<DifferenceSceneUserInput>(shared_from_this());
    if (controlMode == "mouse") {
        // The crosshair marks the matching spot on the other picture, not the place under the
        // pointer, and is hidden when the pointer is off both.
        if (inside) crosshair1_->setPosition(m.x, m.y);
        crosshair1_->setVisible(inside);
    } else if (controlMode == "touch" && !tapPossible_ && inside && pointerDown_) {
        // Crosshair 1 follows the pointer and crosshair 2 its mirror, whichever picture the
        // pointer is on. A press away from both crosshairs also gets here, because it never allows
        // a tap, so they jump to it on the next frame.
        crosshair1_->setPosition(p.x, p.y);
        crosshair2_->setPosition(m.x, m.y);
    }
}

void DifferenceSceneUserInput::press(const MouseEvent& e) {
    const auto p = globalToLocal({e.stageX, e.stageY});
    pressPoint_ = {p.x, p.y};
    pointerDown_ = true;
    auto near = [&](const std::shared_ptr<Shape>& c) {
        return c && std::abs(p.x - c->x()) < dragTolerance_ && std::abs(p.y - c->y()) < dragTolerance_;
    };
    // Crosshair 2 is tested first and wins if the press is near both. With neither near, the press
    // can only drag.
    selected_ = near(crosshair2_) ? crosshair2_.get() : near(crosshair1_) ? crosshair1_.get() : nullptr;
    tapPossible_ = selected_ != nullptr;
}

// A drag ends without a click, and the crosshairs stay where they were left.
void DifferenceSceneUserInput::release() {
    pointerDown_ = false;
    if (!tapPossible_ || !selected_) return;
    // The release uses up the tap: a later release without a press of its own (a press on a
    // button outside the layer) clicks nothing.
    tapPossible_ = false;
    // Sends the centre of the crosshair and not the point pressed, so a tap that is slightly off
    // still hits the marked spot. As this is touch mode, the click goes to the picture opposite
    // the chosen crosshair.
    sendClick(selected_->x(), selected_->y());
}

void DifferenceSceneUserInput::keyDown(uint32_t keyCode) {
    if (controlMode != "touch") return;
    double dx = 0, dy = 0;
    switch (keyCode) {
    case Keyboard::LEFT: dx = -KEY_STEP; break;
    case Keyboard::UP: dy = -KEY_STEP; break;
    case Keyboard::RIGHT: dx = KEY_STEP; break;
    case Keyboard::DOWN: dy = KEY_STEP; break;
    // Crosshair 1 alone supplies the point, so with it on picture 1 the click goes to picture 2.
    case Keyboard::ENTER: sendClick(crosshair1_->x(), crosshair1_->y()); return;
    default: return;
    }
    // Both move by the same step, which keeps the distance between them. The second one is sure to
    // exist, as the method has already returned in other modes.
    for (const auto& c : {crosshair1_, crosshair2_}) c->setPosition(c->x() + dx, c->y() + dy);
}

} // namespace engine
