/*
 * Computes how stage pixels map to window pixels and back. The offset and scale that fit chooses
 * are used by toStage for input and by toArea for redraws, so both agree with what is drawn.
 */
#include "host/ui/StagePlacement.h"

#include <algorithm>
#include <cmath>

namespace host::ui {

StagePlacement StagePlacement::fit(int stageWidth, int stageHeight, int areaWidth, int areaHeight) {
    if (stageWidth <= 0 || stageHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
    // The tighter direction decides: 1024x600 in 2048x1300 allows 2 and about 2.17, so the scale
    // is 2, x is 0 and y is 50.
    double scale = std::min(double(areaWidth) / stageWidth, double(areaHeight) / stageHeight);
    // Centre on whole pixels so that an unscaled stage is drawn without filtering.
    double x = std::floor((areaWidth - stageWidth * scale) / 2);
    double y = std::floor((areaHeight - stageHeight * scale) / 2);
    return {x, y, scale};
}

runtime::geom::Point StagePlacement::toStage(double areaX, double areaY) const {
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale > 0)) return {areaX, areaY};
    return {(areaX - x) / scale, (areaY - y) / scale};
}

runtime::geom::Rect StagePlacement::toArea(const runtime::geom::Rect& r) const {
    if (r.isEmpty()) return {};
    double pad = isIdentityScale() ? 0 : 1;
    double l = std::floor(x + r.x * scale) - pad, t = std::floor(y + r.y * scale) - pad;
    double rr = std::ceil(x + r.right() * scale) + pad, b = std::ceil(y + r.bottom() * scale) + pad;
    return {l, t, rr - l, b - t};
}

bool StagePlacement::covers(int stageWidth, int stageHeight, int areaWidth, int areaHeight) const {
    return x <= 0 && y <= 0 && x + stageWidth * scale >= areaWidth && y + stageHeight * scale >= areaHeight;
}

bool StagePlacement::isIdentityScale() const { return scale == 1 && x == std::floor(x) && y == std::floor(y); }

} // namespace host::ui
