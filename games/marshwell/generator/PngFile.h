#pragma once
// Reading and writing PNG files of ARGB32 surfaces.
#include "Surface.h"

#include <string>

namespace games::marshwell::generator {

class PngFile {
public:
    // Throws naming the path when the file cannot be written.
    static void write(const Surface& surface, const std::string& path);
    // Always ARGB32, whatever the file holds; throws naming the path.
    static Surface read(const std::string& path);
};

} // namespace games::marshwell::generator
