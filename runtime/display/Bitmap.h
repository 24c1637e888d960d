#pragma once
#include "runtime/bitmap/BitmapData.h"
#include "runtime/bitmap/PictureLayer.h"
#include "runtime/display/DisplayObject.h"

namespace runtime::display {

// Shows a picture at its origin; the picture may be shared by many bitmaps.
class Bitmap : public DisplayObject, public bitmap::PictureLayer {
public:
    explicit Bitmap(bitmap::BitmapDataPtr data = nullptr, bool smoothing = false);
    ~Bitmap() override;

    const bitmap::BitmapDataPtr& bitmapData() const override { return data_; }
    void setBitmapData(bitmap::BitmapDataPtr data) override;
    void repaintLayer() override { invalidate(); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);

    Rect contentBounds() const override;
    // An opaque picture covers its rectangle (less its edge pixels).
    Rect opaqueContentBounds() const override;
    void renderContent(cairo_t* cr, double alpha) const override;

private:
    bitmap::BitmapDataPtr data_;
    int listener_ = 0;
    bool smoothing_;
};

} // namespace runtime::display
