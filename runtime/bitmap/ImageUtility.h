#pragma once
// Cutting and resizing pictures for the menus, in four resize styles, always smoothed:
//  - ConstrainProportions: uniform scale by the smaller ratio; the output has the scaled size
//    (whole pixels, fractions cut off);
//  - Center: uniform scale by the smaller ratio; the output has the requested size, the picture
//    centred in it and the margins transparent;
//  - Crop: uniform scale by the larger ratio; the output has the requested size, the picture
//    centred and what overflows cut off;
//  - Stretch: each axis scaled to the requested size.
#include "runtime/bitmap/BitmapData.h"

#include <optional>
#include <string_view>

namespace runtime::bitmap {

enum class ResizeStyle { ConstrainProportions, Center, Crop, Stretch };

class ImageUtility {
public:
    // "constrainProportions", "center", "crop" or "stretch".
    static std::optional<ResizeStyle> styleFromName(std::string_view name);
    // A new picture of `width` by `height` (whole pixels) made from `source` in `style`; null
    // when the source is missing or empty or the asked size is not at least one pixel each way.
    static BitmapDataPtr resize(const BitmapData* source, double width, double height, ResizeStyle style);
    // A new transparent picture of the rectangle's size with the pixels of `area` copied from
    // `source`; the part of the rectangle outside the source stays transparent. Null when the
    // rectangle is not at least one pixel each way.
    static BitmapDataPtr crop(const BitmapData& source, const geom::Rect& area);
};

} // namespace runtime::bitmap
