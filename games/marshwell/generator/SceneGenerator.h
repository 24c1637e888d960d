#pragma once
// Makes everything of one scene from its description: the picture, one patch picture per
// difference, the scene's configuration element and its part of the asset list.
#include <string>

namespace games::marshwell::generator {

class SceneGenerator {
public:
    // Patches wider or taller than this could not be shaken as a hint.
    static constexpr int MAX_PATCH_SIZE = 150;
    // A change must alter at least this many pixels by a visible step.
    static constexpr int MIN_VISIBLE_PIXELS = 60;

    // Writes scenes/Org<i>.png, scenes/Org<i>Dif<k>.png, config/imageSet<i>.xml and
    // lists/scene<i>.json under `outDir`. Throws naming the scene and difference when a change
    // changes nothing, too little, or lands on another difference's patch.
    static void run(int index, const std::string& descriptionPath, const std::string& outDir);
};

} // namespace games::marshwell::generator
