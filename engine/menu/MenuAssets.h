#pragma once
// Where menu widgets take their pictures and animations from: the asset library, by name.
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
};

} // namespace engine::menu
