#pragma once
// A picture that a menu widget exports for an authoring tool, with the path it is meant for.
#include "runtime/bitmap/BitmapData.h"

#include <string>

namespace engine::menu {

struct ImageExport {
    std::string imagePath = "test.png";
    runtime::bitmap::BitmapDataPtr imageData;
};

} // namespace engine::menu
