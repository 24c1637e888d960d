#pragma once
// The painters of the scene object types, by type name.
#include "Pen.h"
#include "Props.h"

#include <functional>
#include <map>
#include <string>

namespace games::marshwell::generator {

// Pass 0 draws the picture before the time-of-day tint; pass 1 draws what glows (lit windows,
// lanterns, stars) over the tint.
enum class PaintPass { Base, Glow };

using ShapePainter = std::function<void(Pen&, const Props&, PaintPass)>;

class ShapeRegistry {
public:
    // Anchored painters draw around (0, 0): the scene moves, scales and mirrors them by the
    // object's x, y, s and flip. Free painters draw in picture coordinates themselves.
    enum class Placement { Anchored, Free };

    struct Entry {
        ShapePainter paint;
        Placement placement;
    };

    // Every type of the game's scenes.
    static const ShapeRegistry& standard();

    void add(const std::string& type, Placement placement, ShapePainter paint);
    // Throws naming the type when no painter has it.
    const Entry& find(const std::string& type) const;

private:
    std::map<std::string, Entry> entries_;
};

} // namespace games::marshwell::generator
