#pragma once
// The loading screen's four logo animations of the made-up studio "Puddlehop Studio": a pond
// emblem with a frog and the studio's name, each animation bringing them in another way.
#include "AssetList.h"
#include "ScenePainter.h"
#include "TextPainter.h"

#include <string>

namespace games::marshwell::generator {

class LogoAnimation {
public:
    static constexpr int FRAMES = 18;
    static constexpr int FRAME_RATE = 12;
    static constexpr int ANIMATIONS = 4;

    LogoAnimation(const ScenePainter& painter, const TextPainter& text) : painter_(painter), text_(text) {}

    // Frame `frame` (0..FRAMES-1) of animation `clip` (1..ANIMATIONS), 550x400 with a transparent
    // background; the last frame of every animation shows the whole logo at rest.
    Surface frame(int clip, int frame) const;
    // Writes logo/Movieclip<c>_f<nn>.png under `outDir` and lists each animation.
    void writeAll(const std::string& outDir, AssetList& list) const;

private:
    void emblem(cairo_t* cr, double rippleT, double frogX, double frogY, double frogScale, bool frogBlink) const;
    void name(cairo_t* cr, double alpha, int lettersShown, double dropT) const;

    const ScenePainter& painter_;
    const TextPainter& text_;
};

} // namespace games::marshwell::generator
