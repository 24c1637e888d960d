#include "engine/menu/MenuAssets.h"

#if __has_include("engine/core/AssetLibrary.h")
#include "engine/core/AssetLibrary.h"
#define MW_HAS_ASSET_LIBRARY 1
#endif

namespace engine::menu {

runtime::bitmap::BitmapDataPtr MenuAssets::picture(const std::string& name) {
#ifdef MW_HAS_ASSET_LIBRARY
    return core::AssetLibrary::getBitmap(name);
#else
    (void)name;
    return nullptr;
#endif
}

runtime::display::DisplayObjectPtr MenuAssets::animation(const std::string& name) {
#ifdef MW_HAS_ASSET_LIBRARY
    return core::AssetLibrary::getMovieClip(name);
#else
    (void)name;
    return nullptr;
#endif
}

} // namespace engine::menu
