#pragma once
// Colours as 0xAARRGGBB in the two forms the runtime meets, each its own type so that one is
// never taken for the other: straight (Argb), as callers give and read colours, and
// premultiplied (PremultipliedArgb), as ARGB32 pixels store them, every colour channel already
// multiplied by alpha / 255.
#include <cstdint>

namespace runtime::bitmap {

struct Argb {
    uint32_t value = 0;
    // The same colour at full alpha.
    [[nodiscard]] constexpr Argb opaque() const { return {value | 0xFF000000u}; }
};

struct PremultipliedArgb {
    uint32_t value = 0;
};

// Rounded to the nearest step.
[[nodiscard]] constexpr PremultipliedArgb premultiply(Argb c) {
    const uint32_t a = c.value >> 24;
    auto channel = [&](int shift) { return ((((c.value >> shift) & 255) * a + 127) / 255) << shift; };
    return {(a << 24) | channel(16) | channel(8) | channel(0)};
}

// Rounded down; fully transparent pixels read as 0.
[[nodiscard]] constexpr Argb unpremultiply(PremultipliedArgb p) {
    const uint32_t a = p.value >> 24;
    if (a == 0) return {0};
    if (a == 255) return {p.value};
    auto channel = [&](int shift) { return (((p.value >> shift) & 255) * 255 / a) << shift; };
    return {(a << 24) | channel(16) | channel(8) | channel(0)};
}

} // namespace runtime::bitmap
