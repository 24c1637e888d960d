/*
 * Forwards name lookups for pictures and animations to the asset library, keeping no state or
 * cache of its own between calls.
 */
#include "engine/menu/MenuAssets.h"

#include "engine/core/AssetLibrary.h"

namespace engine::menu {

runtime::bitmap::BitmapDataPtr MenuAssets::picture(const std::string& name) { return core::AssetLibrary::getBitmap(name); }

runtime::display::DisplayObjectPtr MenuAssets::animation(const std::string& name) {
    return core::AssetLibrary::getMovieClip(name);
}

} // namespace engine::menu
