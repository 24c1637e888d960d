#pragma once
// Where the stage sits in the window's drawing area: scaled to fit, centred, the rest black.
// The window asks one replaceable function for it, so the host can choose other placement rules.
#include "runtime/geom/Geometry.h"

namespace host::ui {

struct StagePlacement {
    double x = 0, y = 0; // top-left corner of the stage in area pixels
    double scale = 1;    // area pixels per stage pixel

    // The largest uniform scale at which the whole stage fits the area, centred.
    static StagePlacement fit(int stageWidth, int stageHeight, int areaWidth, int areaHeight);

    runtime::geom::Point toStage(double areaX, double areaY) const;
    // The area pixels that show a stage rectangle, rounded out to whole pixels (and one pixel
    // more when scaled, for the bilinear filter's reach).
    runtime::geom::Rect toArea(const runtime::geom::Rect& stageRect) const;
    // Whether the stage, placed so, leaves no part of the area uncovered.
    bool covers(int stageWidth, int stageHeight, int areaWidth, int areaHeight) const;
    // Drawn pixel for pixel: no filtering needed.
    bool isIdentityScale() const;

    bool operator==(const StagePlacement&) const = default;
};

} // namespace host::ui
