/*
 * Shows a picture as if seen through moving water. Each frame advances a damped wave on a coarse
 * grid of nodes, turns the slopes of its surface into displacement vectors and redraws the source,
 * displaced, into an output picture that the layer then shows. Disturbances just raise node
 * heights and become visible with the next frame. Stopping hands the source picture back and frees
 * the buffers, after which the other methods that use them do nothing.
 */
#include "runtime/bitmap/WaterRipple.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace runtime::bitmap {
namespace {
// Height of a disturbance of strength 1, and the most the surface may rise or fall.
constexpr int32_t AMPLITUDE = 1 << 10;
// Applied wherever a height is written. It also keeps the arithmetic in step() small: at most 8192
// + 4096 before the multiplication by 31, far inside 32 bits.
constexpr int32_t LIMIT = 4 * AMPLITUDE;
// Displacements below this (16.16 pixels) do not move a sample and count as still water.
constexpr int32_t STILL = 1 << 11;
} // namespace

WaterRipple::WaterRipple(const std::shared_ptr<PictureLayer>& layer, double strength, int cellSize)
    : layer_(layer), strength_(strength), cell_(cellSize) {
    if (!layer || !layer->bitmapData() || !layer->bitmapData()->surface())
        throw std::invalid_argument("WaterRipple: the layer shows no picture");
    if (cellSize < 2) throw std::invalid_argument("WaterRipple: cell size " + std::to_string(cellSize) + " is below 2");
    // Written as a negation so that NaN is rejected too.
    if (!(strength >= 0)) throw std::invalid_argument("WaterRipple: strength is negative");
    source_ = layer->bitmapData();
    width_ = source_->width();
    height_ = source_->height();
    // Enough nodes to close the last, possibly cut-off cell: width 100 with cells of 8 gives 13
    // cells and 14 nodes, the last at 104.
    cols_ = (width_ + cell_ - 1) / cell_ + 1;
    rows_ = (height_ + cell_ - 1) / cell_ + 1;
    // One border node on each side lets the neighbour lookups run without bounds checks.
    stride_ = cols_ + 2;
    size_t nodes = size_t(stride_) * size_t(rows_ + 2);
    level_.assign(nodes, 0);
    lastLevel_.assign(nodes, 0);
    vectorX_.assign(nodes, 0);
    vectorY_.assign(nodes, 0);
    moving_.assign(size_t(cols_) * size_t(rows_), 0);
    output_ = std::make_shared<BitmapData>(width_, height_, true, 0);
    running_ = true;
    // Started last, when all that a frame uses is in place. The callback holds `this`, so the
    // destructor has to stop it.
    hook_.start(FRAME_ORDER, [this] { advance(); });
}

WaterRipple::~WaterRipple() { stop(); }

// NaN is caught first because clamp would let it through into the vector scale.
void WaterRipple::setDisplayFactor(double f) { displayFactor_ = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0); }

void WaterRipple::disturb(double x, double y, double size, double strength) {
    if (!running_ || !(size > 0)) return;
    geom::Rect square =
        geom::Rect{x - size / 2, y - size / 2, size, size}.intersected({0, 0, double(width_), double(height_)});
    if (square.isEmpty()) return;
    auto range = [&](double from, double to, int last, int& a, int& b) {
        // Picks the nodes inside the interval. With cells of 8, 10 to 30 gives nodes 2 to 3; 10 to
        // 14 contains none, so its middle, 12, is rounded to node 2.
        a = int(std::ceil(from / cell_));
        b = int(std::floor(to / cell_));
        if (a > b) a = b = int(std::lround((from + to) / 2 / cell_)); // smaller than a cell
        a = std::max(a, 0);
        b = std::min(b, last);
    };
    int i0, i1, j0, j1;
    range(square.x, square.right(), cols_ - 1, i0, i1);
    range(square.y, square.bottom(), rows_ - 1, j0, j1);
    int32_t amount = int32_t(std::lrint(std::clamp(strength, 0.0, 1.0) * AMPLITUDE));
    for (int j = j0; j <= j1; j++)
        for (int i = i0; i <= i1; i++) {
            int32_t& h = level_[node(i, j)];
            // Disturbances add up: four of full strength on still water reach the limit.
            h = std::clamp(h + amount, -LIMIT, LIMIT);
        }
    disturbances_++;
}

// Height of the nearest node, not interpolated, in units where a full disturbance is 1024. It is 0
// outside the picture, for NaN and after stopping.
int WaterRipple::heightAt(double x, double y) const {
    if (!running_ || !(x >= 0 && x < width_ && y >= 0 && y < height_)) return 0;
    int i = std::min(int(std::lround(x / cell_)), cols_ - 1), j = std::min(int(std::lround(y / cell_)), rows_ - 1);
    return level_[node(i, j)];
}

// The locked pointer keeps the layer alive for the whole frame. The repaint request must come
// before rendering, because the layer may already be showing the output picture that render()
// overwrites.
void WaterRipple::advance() {
    if (!running_) return;
    auto layer = layer_.lock();
    if (!layer) {
        stop();
        return;
    }
    step();
    computeVectors();
    layer->repaintLayer();
    render();
    // Until its first frame the layer shows its own picture, as drawn by its owner.
    if (layer->bitmapData() != output_) layer->setBitmapData(output_);
}

// lastLevel_ enters as the state one step back and is overwritten with the new one. That works in
// place because a node reads just its own old value there. A lone node at 1024 in still water
// gives each neighbour 512 * 31 / 32 = 496 and itself drops to 0.
void WaterRipple::step() {
    // Damped wave: each node moves toward the mean of its neighbours, overshooting what it
    // did last step; the border of still water around the grid absorbs the waves.
    for (int j = 0; j < rows_; j++) {
        int k = node(0, j);
        for (int i = 0; i < cols_; i++, k++) {
            int32_t n = (level_[k - 1] + level_[k + 1] + level_[k - stride_] + level_[k + stride_]) / 2 - lastLevel_[k];
            n = n * 31 / 32; // rounds toward zero, so every wave dies out
            lastLevel_[k] = std::clamp(n, -LIMIT, LIMIT);
        }
    }
    // Now level_ is the new surface and lastLevel_ the one before it, as the next step expects.
    std::swap(level_, lastLevel_);
}

// With strength 10 and display factor 1, k is 320, so a height difference of 1024 between the two
// neighbours gives 327680, or 5 pixels in 16.16.
void WaterRipple::computeVectors() {
    // The slope of the surface, in pixels of displacement; a full disturbance tilts by about
    // the whole strength.
    double k = strength_ * displayFactor_ / (2.0 * AMPLITUDE) * 65536.0;
    int32_t most = int32_t(strength_ * 65536.0);
    for (int j = 0; j < rows_; j++) {
        int n = node(0, j);
        for (int i = 0; i < cols_; i++, n++) {
            auto v = [&](int32_t slope) {
                int32_t d = int32_t(std::clamp(double(slope) * k, -double(most), double(most)));
                // Dropping shifts under 1/32 pixel lets calm cells take the plain copy in
                // render().
                return std::abs(d) < STILL ? 0 : d;
            };
            vectorX_[n] = v(level_[n + 1] - level_[n - 1]);
            vectorY_[n] = v(level_[n + stride_] - level_[n - stride_]);
        }
    }
    for (int j = 0; j + 1 < rows_; j++)
        for (int i = 0; i + 1 < cols_; i++) {
            int a = node(i, j), c = node(i, j + 1);
            // A cell counts as moving when any vector at its four corners is nonzero.
            moving_[size_t(j) * cols_ + i] = (vectorX_[a] | vectorY_[a] | vectorX_[a + 1] | vectorY_[a + 1] |
                                              vectorX_[c] | vectorY_[c] | vectorX_[c + 1] | vectorY_[c + 1]) != 0;
        }
}

void WaterRipple::render() {
    cairo_surface_t* ss = source_->surface();
    cairo_surface_t* os = output_->surface();
    // If the source has lost its surface or changed size, the output keeps its last frame.
    if (!ss || !os || source_->width() != width_ || source_->height() != height_) return;
    cairo_surface_flush(ss);
    cairo_surface_flush(os);
    const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ss));
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(os));
    const int ss4 = cairo_image_surface_get_stride(ss) / 4, os4 = cairo_image_surface_get_stride(os) / 4;
    const int maxX = width_ - 1, maxY = height_ - 1;

    for (int j = 0; j + 1 < rows_; j++) {
        int y0 = j * cell_, y1 = std::min(y0 + cell_, height_);
        const uint8_t* moving = &moving_[size_t(j) * cols_];
        for (int y = y0; y < y1; y++) {
            const uint32_t* srow = src + std::ptrdiff_t(y) * ss4;
            uint32_t* orow = out + std::ptrdiff_t(y) * os4;
            // How far down the cell this row lies, in 16.16: row 2 of 8 gives 16384, a quarter.
            int64_t fy = (int64_t(y - y0) << 16) / cell_;
            for (int i = 0; i + 1 < cols_; i++) {
                int x0 = i * cell_, x1 = std::min(x0 + cell_, width_);
                if (x0 >= x1) break;
                if (!moving[i]) {
                    // The copy is needed even in calm water, since the output still holds the
                    // previous frame's displaced pixels.
                    std::memcpy(orow + x0, srow + x0, size_t(x1 - x0) * 4);
                    continue;
                }
                int a = node(i, j), c = node(i, j + 1);
                auto down = [&](const std::vector<int32_t>& v, int top, int bottom) {
                    return int64_t(v[top]) + ((int64_t(v[bottom]) - v[top]) * fy >> 16);
                };
                int64_t lx = down(vectorX_, a, c), rx = down(vectorX_, a + 1, c + 1);
                int64_t ly = down(vectorY_, a, c), ry = down(vectorY_, a + 1, c + 1);
                int32_t px = int32_t(lx) + (1 << 15), py = int32_t(ly) + (1 << 15); // sample at the pixel centre
                // Divided by the full cell size even where the picture's edge cuts the cell short,
                // because the right-hand nodes still lie a whole cell away.
                int32_t sx = int32_t((rx - lx) / cell_), sy = int32_t((ry - ly) / cell_);
                for (int x = x0; x < x1; x++) {
                    // Samples that would fall outside the picture repeat its edge pixels.
                    int u = std::clamp(x + (px >> 16), 0, maxX);
                    int v = std::clamp(y + (py >> 16), 0, maxY);
                    orow[x] = src[std::ptrdiff_t(v) * ss4 + u];
                    px += sx;
                    py += sy;
                }
            }
        }
    }
    cairo_surface_mark_dirty(os);
}

void WaterRipple::stop() {
    if (!running_) return;
    running_ = false;
    hook_.stop();
    // The source goes back only if the layer still shows the output; a picture set by someone else
    // in the meantime stays. This has to happen before both pointers are reset.
    if (auto layer = layer_.lock(); layer && layer->bitmapData() == output_) layer->setBitmapData(source_);
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<int32_t>().swap(level_);
    std::vector<int32_t>().swap(lastLevel_);
    std::vector<int32_t>().swap(vectorX_);
    std::vector<int32_t>().swap(vectorY_);
    std::vector<uint8_t>().swap(moving_);
    output_.reset();
    source_.reset();
}

} // namespace runtime::bitmap
