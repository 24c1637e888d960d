/*
 * Compares a screenshot with a stored PNG pixel by pixel and leaves evidence on disk when they
 * differ. compare() loads both pictures into one pixel format, measures each pixel by its worst
 * channel and builds a diff picture along the way, which is written only when some pixel is over
 * the tolerance. Two cases come before that: a build whose drawing is not comparable passes at
 * once, and update mode overwrites the reference.
 */
#include "tests/endtoend/support/ReferencePicture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace endtoend {
namespace fs = std::filesystem;

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture as ARGB32 pixels, or null when it cannot be read.
Surface load(const fs::path& file) {
    // Cairo returns a surface object even on failure, so the status has to be checked rather than
    // the pointer.
    Surface png(cairo_image_surface_create_from_png(file.c_str()), &cairo_surface_destroy);
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return Surface(nullptr, &cairo_surface_destroy);
    const int w = cairo_image_surface_get_width(png.get()), h = cairo_image_surface_get_height(png.get());
    // A PNG may load in another format, for example without alpha. Redrawing it as ARGB32 gives 4
    // bytes a pixel, which at() and put() count on.
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_surface(cr, png.get(), 0, 0);
    // SOURCE replaces the target pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pending drawing must be finished before the pixel memory is read directly.
    cairo_surface_flush(out.get());
    return out;
}

// Rows are found by the stride, which may be larger than 4 times the width. x and y are not
// checked, so they must lie inside the picture.
uint32_t at(cairo_surface_t* s, int x, int y) {
    const auto* row = cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return v;
}

void put(cairo_surface_t* s, int x, int y, uint32_t v) {
    auto* row = cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
    std::memcpy(row + size_t(x) * 4, &v, 4);
}

// The largest difference among the four bytes, alpha included: 0xFF102030 against 0xFF142010
// differs by 32, 0, 4 and 0 from the lowest byte up, so the result is 32.
int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
    return most;
}

} // namespace

fs::path ReferencePicture::referenceDir() { return fs::path(MW_TEST_FIXTURES) / "references"; }

// The folder is a sibling of MW_OUT_DIR: /b/out gives /b/test-artifacts/endtoend.
fs::path ReferencePicture::artifactDir() { return fs::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "endtoend"; }

bool ReferencePicture::updating() {
    const char* v = std::getenv("MW_UPDATE_REFERENCES");
    return v && std::string(v) == "1";
}

bool ReferencePicture::referenceBuild() {
#if defined(__GNUC__) && !defined(__clang__)
    return true;
#else
    return false;
#endif
}

ReferencePicture::Result ReferencePicture::compare(const fs::path& actual, const std::string& name) {
    Result r;
    if (!referenceBuild()) {
        r.matches = true;
        r.message = "not compared: the references are the ordinary build's";
        return r;
    }
    const fs::path reference = referenceDir() / (name + ".png");
    std::error_code ec;
    if (updating()) {
        fs::create_directories(referenceDir(), ec);
        // A folder that could not be created shows up here as a failed copy, since this call sets
        // `ec` anew.
        fs::copy_file(actual, reference, fs::copy_options::overwrite_existing, ec);
        r.matches = !ec;
        r.message = ec ? "cannot write reference " + reference.string() + ": " + ec.message() : "reference rewritten";
        return r;
    }
    Surface got = load(actual);
    // The comma expression sets the message and returns `r`, whose `matches` is still false.
    if (!got) return r.message = "cannot read screenshot " + actual.string(), r;
    Surface want = load(reference);
    fs::create_directories(artifactDir(), ec);
    const fs::path kept = artifactDir() / (name + ".png");
    if (!want) {
        fs::copy_file(actual, kept, fs::copy_options::overwrite_existing, ec);
        r.message = "no reference picture " + reference.string() + " (the screenshot is at " + kept.string() +
                    "; tools/update-references.sh makes the references)";
        return r;
    }
    const int w = cairo_image_surface_get_width(got.get()), h = cairo_image_surface_get_height(got.get());
    // Sizes must agree before the loop, which reads both pictures at the same coordinates.
    if (w != cairo_image_surface_get_width(want.get()) || h != cairo_image_surface_get_height(want.get())) {
        r.message = name + ": the screenshot is " + std::to_string(w) + "x" + std::to_string(h) + ", the reference " +
                    std::to_string(cairo_image_surface_get_width(want.get())) + "x" +
                    std::to_string(cairo_image_surface_get_height(want.get()));
        return r;
    }
    Surface diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy);
    cairo_surface_flush(diff.get());
    int worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t a = at(got.get(), x, y), b = at(want.get(), x, y);
            const int d = channelDistance(a, b);
            worst = std::max(worst, d);
            // A difference of 12 still passes and 13 counts. `worst` also takes in the tolerated
            // differences.
            if (d > CHANNEL_TOLERANCE) {
                if (r.differingPixels++ == 0) firstX = x, firstY = y;
                put(diff.get(), x, y, 0xFFFF0000u);
            } else {
                // The reference at a quarter of its brightness, so that the red stands out.
                const uint32_t faded = 0xFF000000u | ((b >> 2) & 0x3F3F3Fu);
                // The mask drops the two bits that the shift brings in from the neighbouring
                // channel: a channel of 200 becomes 50.
                put(diff.get(), x, y, faded);
            }
        }
    // Cairo has to be told that the pixels were written behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(diff.get());
    if (r.differingPixels == 0) {
        r.matches = true;
        return r;
    }
    const fs::path diffFile = artifactDir() / (name + "-diff.png");
    cairo_surface_write_to_png(diff.get(), diffFile.c_str());
    fs::copy_file(actual, kept, fs::copy_options::overwrite_existing, ec);
    r.message = name + ": " + std::to_string(r.differingPixels) + " pixels differ by more than " +
                std::to_string(CHANNEL_TOLERANCE) + " (at most " + std::to_string(worst) + "), the first at " +
                std::to_string(firstX) + "," + std::to_string(firstY) + "; screenshot " + kept.string() + ", diff " +
                diffFile.string();
    return r;
}

} // namespace endtoend
