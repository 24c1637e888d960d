#pragma once
// What an effect over a shown picture (the water ripple) needs of the layer that shows it: the
// picture it shows, a picture to show instead, and a repaint. The display tree's bitmap is one.
#include "runtime/bitmap/BitmapData.h"

namespace runtime::bitmap {

class PictureLayer {
public:
    virtual ~PictureLayer() = default;
    virtual const BitmapDataPtr& bitmapData() const = 0;
    virtual void setBitmapData(BitmapDataPtr data) = 0;
    // Records the area the layer covers now, before its look changes.
    virtual void repaintLayer() = 0;
};

} // namespace runtime::bitmap
