#pragma once
// The game screen: scene flow, score, misses, hints, clock and effects; not built yet. What
// exists are the scene-area figures the scenes and the play input read, and the operations
// the scenes call, which only log.
#include "engine/effects/ParticleEmitter.h"
#include "runtime/display/Sprite.h"

#include <memory>

namespace engine {

class DifferenceArea;

class GameInterface : public runtime::display::Sprite {
public:
    GameInterface();

    // The scene area in game coordinates, and its size (1 by 1 until sized).
    static inline runtime::geom::Rect interfaceRectangle{};
    static inline int sceneWidth = 1;
    static inline int sceneHeight = 1;

    // The scene number the game screen is at.
    int currentSceneNumber = 0;

    // A click that found no difference.
    virtual void badSelection();
    // A found difference, after both pictures marked it found.
    virtual void foundDifference(DifferenceArea& area);
    // The found burst around (x, y) with the radii; null when particle effects are off.
    virtual std::shared_ptr<effects::ParticleEmitter> showGoodEffect(int x, int y, int radiusX, int radiusY);
    // The endless sparkle around the rectangle, in scene coordinates.
    virtual std::shared_ptr<effects::ParticleEmitter> showRevealEffect(int x, int y, int width, int height);

    // Tests: the scene area back to its start values.
    static void reset();
};

} // namespace engine
