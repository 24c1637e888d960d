#pragma once
// One difference patch on one picture: the patch picture, whether it is in play, found or
// revealed, its end state once found, and its shown or hidden state (the opacity of the patch
// picture). The patch object itself is what hint effects move and flicker.
#include "engine/effects/ParticleEmitter.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace engine {

class DifferenceImage;
class DifferenceScene;

class DifferenceArea : public runtime::display::Sprite, public runtime::core::Disposable {
public:
    // Starts the per-frame check of the element's visibleVar, which ends with the patch.
    DifferenceArea(std::weak_ptr<DifferenceScene> scene, std::weak_ptr<DifferenceImage> picture, pugi::xml_node myData,
                   int index);
    ~DifferenceArea() override;

    pugi::xml_node myData;
    runtime::bitmap::BitmapDataPtr bitmapData;
    double points = 0;
    // The patch's position in the scene's patch list.
    int indexPos;
    // In play in this play of the scene.
    bool active = false;
    bool found = false;
    // Has had the strongest hint.
    bool revealed = false;
    // Shown (true) or hidden (false) once found.
    bool completeState = false;
    // The endless particle border of the strongest hint.
    std::shared_ptr<effects::ParticleEmitter> revealEmitter;
    std::weak_ptr<DifferenceScene> scene;
    std::weak_ptr<DifferenceImage> picture;

    // Shows a smoothed view of the patch picture as the patch's only content.
    void receiveBitmapData(const runtime::bitmap::BitmapDataPtr& patchPicture);
    void setActive(bool b) { active = b; }
    // Shown (opacity 1) or hidden (opacity 0).
    void setState(bool shown);
    void setCompleteState(bool b) { completeState = b; }
    // Opacity of the patch picture: 1 shown, 0 hidden; only exactly 0 counts as hidden.
    double opacity() const;
    // Where the patch stands in the picture, with the size of its patch picture.
    runtime::geom::Rect hitRect() const;

    // The hit test may pick it: found or in play.
    bool isValid() const { return found || active; }
    // Picked by a click: a found patch takes it without effect, one out of play is a miss.
    void triggerHit();
    // The found transition; `clicked` is the patch object that took the click.
    void foundDifference(DifferenceArea& clicked);
    // A hint of `level` on this copy; false when the patch takes no hint.
    bool showHint(int level);

    // Length of the found fades, in seconds.
    static constexpr double FADE_SECONDS = 2;
    // Patch pictures wider or taller than this only flicker.
    static constexpr int SHAKE_LIMIT = 150;

private:
    // Ends the fades (the per-frame check is a registration).
    void onDispose() override;
    void checkVisibility();
    void fadeTo(double opacity, const char* actionAttribute);

    std::shared_ptr<runtime::display::Bitmap> view_;
    std::string visibleVar_;
};

} // namespace engine
