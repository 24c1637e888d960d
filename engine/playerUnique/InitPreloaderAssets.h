#pragma once
// The loading screen's asset manifest of this game: its picture and the logo animations, and
// the external asset list when the configuration asks for one.
#include "engine/core/EmbeddedAsset.h"

namespace engine::playerUnique {

class InitPreloaderAssets {
public:
    static constexpr const char* LOGO_NAME = "plLogo.swf";

    explicit InitPreloaderAssets(const core::EmbeddedAssetTable& embedded = core::embeddedAssets());
};

} // namespace engine::playerUnique
