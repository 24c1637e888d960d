#include "engine/playerUnique/InitPreloaderAssets.h"

#include "engine/core/AssetLibrary.h"
#include "engine/core/EmbeddedAssets.h"
#include "engine/core/ExternalAssetList.h"

#include <string>

namespace engine::playerUnique {

using core::AssetLibrary;

InitPreloaderAssets::InitPreloaderAssets(const core::EmbeddedAssetTable& embedded) {
    core::EmbeddedAssets assets(embedded, "preloader");
    // Direct writes: the last one of a name stays. An asset that cannot be made is left out.
    if (auto picture = assets.picture("Bitmap0")) AssetLibrary::_data["preloader.jpg"] = picture;
    for (int i = 1; i <= 4; ++i)
        if (auto logo = assets.movieClip("Movieclip" + std::to_string(i))) AssetLibrary::_data[LOGO_NAME] = logo;
    core::ExternalAssetList::startIfConfigured();
}

} // namespace engine::playerUnique
