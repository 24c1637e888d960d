#pragma once
// Vector drawing of a shape or sprite: fills of colour, gradient or bitmap, lines, and the
// rectangles, rounded rectangles, circles, ellipses and paths made of them.
#include "runtime/geom/Angle.h"
#include "runtime/geom/Geometry.h"

#include <cairo.h>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace runtime::bitmap {
class BitmapData;
}

namespace runtime::display {

class DisplayObject;

enum class GradientType { Linear, Radial };

class Graphics {
public:
    explicit Graphics(DisplayObject* owner) : owner_(owner) {}

    void clear();
    void beginFill(uint32_t rgb, double alpha = 1.0);
    // colors 0xRRGGBB, alphas 0..1, ratios 0..255; the matrix maps the unit gradient box
    // (-819.2..819.2 along x) into place, as createGradientBox makes it.
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, geom::Matrix matrix);
    void beginBitmapFill(std::shared_ptr<bitmap::BitmapData> bitmap, geom::Matrix matrix = {}, bool repeat = true,
                         bool smooth = false);
    void endFill();
    // thickness NaN: no line.
    void lineStyle(double thickness, uint32_t rgb = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);

    // A gradient box matrix: the gradient spans width by height at (tx, ty), turned by rotation.
    static geom::Matrix createGradientBox(double width, double height, geom::Angle rotation = {}, double tx = 0,
                                          double ty = 0);

    bool empty() const { return cmds_.empty(); }
    geom::Rect bounds() const { return bounds_; }
    void render(cairo_t* cr, double alpha) const;
    bool hitTest(double x, double y) const;

private:
    enum class Op { Fill, GradientFill, BitmapFill, EndFill, Line, Move, LineTo, Curve, Rect, RoundRect, Ellipse };
    struct Cmd {
        Op op;
        double v[6] = {};
        uint32_t rgb = 0;
        double alpha = 1;
        std::shared_ptr<void> extra; // gradient or bitmap data
    };
    struct Gradient;
    struct BitmapFillData;
    static Cmd cmd(Op op, std::initializer_list<double> v, uint32_t rgb = 0, double alpha = 1,
                   std::shared_ptr<void> extra = nullptr);
    void add(Cmd c);
    void include(double x, double y, double pad = 0);
    void replay(cairo_t* cr, double alpha, bool hitOnly, double hx, double hy, bool* hit) const;

    DisplayObject* owner_;
    std::vector<Cmd> cmds_;
    geom::Rect bounds_;
    bool hasBounds_ = false;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    double lineWidth_ = 0;
};

} // namespace runtime::display
