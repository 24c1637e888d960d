#pragma once
// Where menu widgets take their pictures and animations from: the asset library, by name.
#include "engine/core/DataArray.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/DisplayObject.h"

#include <string>

namespace engine::menu {

class MenuAssets {
public:
    // The registered picture's pixel data, or null (the asset library logs the miss).
    static runtime::bitmap::BitmapDataPtr picture(const std::string& name);
    // The registered animation itself (not a copy), or null.
    static runtime::display::DisplayObjectPtr animation(const std::string& name);
    // The data array "images" (the scene pictures), or null before it is registered.
    static core::DataArrayPtr sceneImages();
    // The pixels of entry `index` of a list of pictures; null when the entry is missing or no picture.
    static runtime::bitmap::BitmapDataPtr pictureAt(const core::DataArray* list, size_t index);
};

} // namespace engine::menu
