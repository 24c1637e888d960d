#pragma once
// The play input layer over both pictures of the current scene. It lies at the scene area's
// corner with the scene layer's scale, so its coordinates are the scene's. It turns pointer
// clicks ("mouse" mode), taps on one of two crosshairs ("touch" mode), the touch-mode keys and
// the emulated pointer into clicks on one picture, in that picture's coordinates, and records
// where the click's feedback is shown (popupTextX, popupTextY).
//
// A tap is used up when it is released: the pointer's release anywhere on the stage clicks at
// the selected crosshair's centre while a tap is still possible, and from then on no tap is
// possible until the next press near a crosshair. So a later release without a press of its
// own in this layer (a press on a button outside it, released anywhere) clicks nothing.
#include "engine/core/EmulatedMouseClickInterface.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"

#include <memory>
#include <string>

namespace engine {

class DifferenceImage;

class DifferenceSceneUserInput : public runtime::display::Sprite, public core::EmulatedMouseClickInterface {
public:
    // Reads controlMode, dragTolerance and the mouseEmulation switch once; builds the crosshairs.
    DifferenceSceneUserInput();
    ~DifferenceSceneUserInput() override;
    static DifferenceSceneUserInput* REFERENCE;

    // "mouse" or "touch" (any other text takes no pointer input and delivers no click).
    const std::string controlMode;
    std::shared_ptr<DifferenceImage> orgImage, difImage;
    // The input rectangles of picture 1 and picture 2, in layer coordinates.
    runtime::geom::Rect image1Rect, image2Rect;

    void assignDifferenceImages(std::shared_ptr<DifferenceImage> picture1, std::shared_ptr<DifferenceImage> picture2);
    // Keeps the rectangles, makes the whole scene area take the pointer and centres the
    // crosshairs on the rectangles.
    void receiveRects(const runtime::geom::Rect& rect1, const runtime::geom::Rect& rect2);
    void enableInput() { inputEnabled_ = true; }
    void disableInput() { inputEnabled_ = false; }
    bool inputEnabled() const { return inputEnabled_; }

    // A click at a layer point; dropped while input is disabled.
    void sendClick(double x, double y);
    // The emulated pointer's Enter: a click at the pointer's position while no menu covers the
    // game (the point given is not used).
    bool registerClick(double x, double y) override;

    const std::shared_ptr<runtime::display::Shape>& crosshair1() const { return crosshair1_; }
    // Null outside "touch" mode.
    const std::shared_ptr<runtime::display::Shape>& crosshair2() const { return crosshair2_; }
    double dragTolerance() const { return dragTolerance_; }

    // Steps of the arrow keys in "touch" mode, in layer pixels.
    static constexpr double KEY_STEP = 10;

    static void reset() { REFERENCE = nullptr; }

private:
    struct Point {
        double x, y;
    };
    void arriveOnStage();
    void everyFrame();
    void press(const runtime::events::MouseEvent& e);
    void release();
    void keyDown(uint32_t keyCode);
    // Whether p lies on a picture; the same spot on the other picture goes to `mirror`.
    bool mirrorPoint(Point p, Point& mirror) const;
    Point pictureOrigin(const std::shared_ptr<DifferenceImage>& picture, const runtime::geom::Rect& rect) const;
    Point pointerInLayer() const;
    bool emulatedPointInLayer(Point& p) const;
    void showFeedbackAt(Point layerPoint);
    static bool menusHidden();

    const double dragTolerance_;
    const bool emulatedPointer_;
    std::shared_ptr<runtime::display::Shape> crosshair1_, crosshair2_;
    runtime::display::Shape* selected_ = nullptr;
    Point pressPoint_;
    bool pointerDown_ = false;
    bool tapPossible_ = false;
    bool inputEnabled_ = true;
    bool arrived_ = false;
    std::weak_ptr<runtime::display::Stage> stage_;
    runtime::events::ListenerId stageUp_ = 0, stageKey_ = 0;
};

} // namespace engine
