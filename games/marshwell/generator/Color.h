#pragma once
// An RGB colour with the few operations the painters need (parse, lighten, darken, mix).
#include <string>

namespace games::marshwell::generator {

struct Color {
    double r = 0, g = 0, b = 0;

    // "#rrggbb"; throws std::invalid_argument naming the text when it is not one.
    static Color parse(const std::string& text);
    static Color rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

    // Towards white (amount 0..1).
    Color lighter(double amount) const;
    // Towards black (amount 0..1).
    Color darker(double amount) const;
    Color mix(const Color& other, double amount) const;
    std::string hex() const;
};

} // namespace games::marshwell::generator
