#pragma once
// The kinds of spawn area of a particle emitter.
namespace engine::effects {

struct SpawnAreaType {
    // The area's position is its top-left corner; width and height its size.
    static constexpr int RECTANGLE = 0;
    // The position is the centre; width and height the radii of an ellipse.
    static constexpr int CIRCLE = 1;
    // Every particle starts at the position.
    static constexpr int POINT = 2;
    // The edges of the rectangle of RECTANGLE.
    static constexpr int BORDER = 3;
};

} // namespace engine::effects
