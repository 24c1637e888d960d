#pragma once
// A PNG read into the form the game module embeds: premultiplied ARGB32 rows without padding,
// fully opaque pixels given alpha 255 (cairo reads opaque PNGs as RGB24, whose spare byte is
// undefined).
#include <cstdint>
#include <string>
#include <vector>

namespace games::marshwell::embed {

class PngPixels {
public:
    explicit PngPixels(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const { return opaque_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

private:
    int width_ = 0, height_ = 0;
    bool opaque_ = true;
    std::vector<uint32_t> pixels_;
};

} // namespace games::marshwell::embed
