/*
 * Saves cairo surfaces as PNG files and loads them back, creating missing folders when writing and
 * settling on one pixel format when reading.
 */
#include "PngFile.h"

#include <filesystem>
#include <stdexcept>

namespace games::marshwell::generator {

void PngFile::write(const Surface& surface, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(path + ": cannot be written: " + cairo_status_to_string(status));
}

Surface PngFile::read(const std::string& path) {
    Surface loaded = Surface::adopt(cairo_image_surface_create_from_png(path.c_str()), path);
    if (cairo_image_surface_get_format(loaded.get()) == CAIRO_FORMAT_ARGB32) return loaded;
    // A PNG without an alpha channel loads in another format; a crop to the full size serves as
    // the conversion.
    return loaded.crop(0, 0, loaded.width(), loaded.height());
}

} // namespace games::marshwell::generator
