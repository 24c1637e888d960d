#pragma once
// The configuration element of one scene: its `imageSet` with one `difArea` per patch, in the
// order of the patch pictures.
#include "PatchExtractor.h"
#include "SceneDescription.h"

#include <string>
#include <vector>

namespace games::marshwell::generator {

class ImageSetWriter {
public:
    // XML text of the element, indented for a child of the document root. `rects` holds the
    // patch rectangle of every difference of the scene, in order.
    static std::string write(int sceneIndex, const SceneDescription& scene, const std::vector<PatchRect>& rects);
};

} // namespace games::marshwell::generator
