/*
 * Stateless lookups that go to the asset library on every call, so a result reflects what is
 * registered at that moment.
 */
#include "engine/menu/MenuAssets.h"

#include "engine/core/AssetLibrary.h"
#include "runtime/display/Bitmap.h"

namespace engine::menu {

runtime::bitmap::BitmapDataPtr MenuAssets::picture(const std::string& name) {
    return core::AssetLibrary::getBitmap(name);
}

runtime::display::DisplayObjectPtr MenuAssets::animation(const std::string& name) {
    return core::AssetLibrary::getMovieClip(name);
}

core::DataArrayPtr MenuAssets::sceneImages() { return core::AssetLibrary::getDataArray("images"); }

runtime::bitmap::BitmapDataPtr MenuAssets::pictureAt(const core::DataArray* list, size_t index) {
    if (!list) return nullptr;
    // The cast gives null for an empty entry and for an object of another class alike.
    auto bitmap = std::dynamic_pointer_cast<runtime::display::Bitmap>(list->object(index));
    return bitmap ? bitmap->bitmapData() : nullptr;
}

} // namespace engine::menu
