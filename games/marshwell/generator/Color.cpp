/*
 * Converts colours between #rrggbb text and channels held as fractions of 1, and blends them
 * linearly. Blending does not limit its result; only hex brings channels back into range.
 */
#include "Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace games::marshwell::generator {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

Color Color::parse(const std::string& text) {
    // The length check also keeps the digit loop, which reads up to index 6, inside the text.
    if (text.size() != 7 || text[0] != '#')
        throw std::invalid_argument("colour \"" + text + "\" is not of the form #rrggbb");
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = hexDigit(text[i + 1]);
        if (v[i] < 0) throw std::invalid_argument("colour \"" + text + "\" has a digit that is not hexadecimal");
    }
    // Two digits make one channel: "#ff8000" gives 255, 128, 0.
    return rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

Color Color::lighter(double amount) const { return mix({1, 1, 1}, amount); }

Color Color::darker(double amount) const { return mix({0, 0, 0}, amount); }

// Amount 0 gives this colour and 1 the other; 0.2 mixed with 1 by 0.5 gives 0.6.
Color Color::mix(const Color& other, double amount) const {
    return {r + (other.r - r) * amount, g + (other.g - g) * amount, b + (other.b - b) * amount};
}

std::string Color::hex() const {
    // Clamping keeps each channel to two digits, so the text and its terminator exactly fill the 8
    // bytes; 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto c = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c(r), c(g), c(b));
    return buf;
}

} // namespace games::marshwell::generator
