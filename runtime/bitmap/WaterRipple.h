#pragma once
// Hand-written: a water-ripple effect over a display layer. A height field on a coarse grid (one
// node per cell of the layer) follows the damped wave equation; disturbances raise it, and
// every displayed frame the layer shows its picture displaced by the slope of the surface,
// interpolated between the grid nodes in fixed point. No packaged library offers this effect.
//
// While the effect runs, the layer shows the effect's own picture; the layer's picture stays
// the source, which its owner may go on drawing into (the effect reads it late in the frame).
// stop() gives the layer its picture back.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/bitmap/PictureLayer.h"
#include "runtime/clock/FrameHook.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace runtime::bitmap {

class WaterRipple {
public:
    // After the frame's other per-frame work (tweens, transitions) has drawn the source.
    static constexpr int FRAME_ORDER = 100;

    // Starts over `layer` (which must show a picture): displacements of up to `strength`
    // pixels, one grid node per `cellSize` pixels. Throws std::invalid_argument for a layer
    // without a picture, a cell size below 2 or a negative strength.
    WaterRipple(const std::shared_ptr<PictureLayer>& layer, double strength, int cellSize);
    ~WaterRipple();
    WaterRipple(const WaterRipple&) = delete;
    WaterRipple& operator=(const WaterRipple&) = delete;

    // A square source `size` pixels across centred at (x, y) in layer coordinates, with a
    // strength from 0 to 1; the part outside the layer has no effect.
    void disturb(double x, double y, double size, double strength);
    // From 0 (no visible displacement) to 1 (full).
    double displayFactor() const { return displayFactor_; }
    void setDisplayFactor(double f);
    // No further frame work, buffers freed, the layer shows its own picture again.
    void stop();
    bool running() const { return running_; }

    // How many disturbances reached the surface (those wholly outside it did not).
    int disturbances() const { return disturbances_; }
    // The height of the surface at the grid node nearest to a layer point (0 outside).
    int heightAt(double x, double y) const;

    // One step of the simulation and a redraw of the displaced picture; the frame hook calls it.
    void advance();

private:
    int node(int i, int j) const { return (j + 1) * stride_ + (i + 1); }
    void step();
    void computeVectors();
    void render();

    std::weak_ptr<PictureLayer> layer_;
    BitmapDataPtr source_, output_;
    double strength_;
    int cell_;
    int width_, height_;
    int cols_ = 0, rows_ = 0, stride_ = 0;   // grid nodes; the buffers carry a border of still water
    std::vector<int32_t> level_, lastLevel_; // height field now and one step before
    std::vector<int32_t> vectorX_, vectorY_; // displacement per node, 16.16 pixels
    std::vector<uint8_t> moving_;            // per cell: whether any of its corners moves
    double displayFactor_ = 1;
    int disturbances_ = 0;
    bool running_ = false;
    clock::FrameHook hook_;
};

} // namespace runtime::bitmap
