#pragma once
// The main asset manifest of this game: the menu pictures, the sounds, and the scene pictures
// with their difference patches, published as the data arrays "images" and "differences".
#include "engine/core/EmbeddedAsset.h"
#include "engine/core/EmbeddedAssets.h"

#include <string>

namespace engine::playerUnique {

class InitMainAssets {
public:
    static constexpr int SCENE_COUNT = 27;

    explicit InitMainAssets(const core::EmbeddedAssetTable& embedded = core::embeddedAssets());

private:
    // Makes an instance of the embedded class and registers it by what it is: a picture's
    // pixel data, an animation or a sound (first registration wins).
    void registerClass(const std::string& name, const std::string& className);

    core::EmbeddedAssets assets_;
};

} // namespace engine::playerUnique
