/*
 * Finds the generated content on disk and decodes it into values that tests can compare: pixels,
 * sound samples and JSON. The folder helpers share one lookup rule, and the asset list is read
 * from below the generated folder they return. Picture and Wav read their file in the constructor
 * and throw on one they reject, so an object that exists holds decoded data.
 */
#pragma once
// Access to the sample game's generated content in the build tree, for the content tests.
#include <cairo.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace games_test {

namespace fs = std::filesystem;

// The build puts the programs in <build>/out and the generated content in
// <build>/games/marshwell/generated.
// The build's folders: from compile definitions or the environment when the test setup gives
// them, else from where the test program lies (beside the game module in <build>/out) and from
// its fixtures folder (<source>/tests/games/fixtures).
#ifndef MW_OUT_DIR
#define MW_OUT_DIR ""
#endif
#ifndef MW_SOURCE_DIR
#define MW_SOURCE_DIR ""
#endif

// An empty string counts as not given, for the compiled value and the environment alike. The
// caller builds the fallback before this runs, even when it goes unused.
inline fs::path buildFolder(const char* compiled, const char* variable, const fs::path& fallback) {
    if (*compiled) return compiled;
    if (const char* env = std::getenv(variable); env && *env) return env;
    return fallback;
}

// For /b/out the result is /b/games/marshwell/generated. A trailing slash would break this, since
// parent_path of /b/out/ is /b/out.
inline fs::path generatedDir() {
    const fs::path out = buildFolder(MW_OUT_DIR, "MW_OUT_DIR", fs::read_symlink("/proc/self/exe").parent_path());
    return out.parent_path() / "games" / "marshwell" / "generated";
}

inline fs::path sourceDir() {
    return buildFolder(MW_SOURCE_DIR, "MW_SOURCE_DIR",
                       fs::path(MW_TEST_FIXTURES).parent_path().parent_path().parent_path());
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// A decoded PNG, always as premultiplied ARGB32.
class Picture {
public:
    // Copies the loaded image into a new ARGB32 surface, because cairo picks the loaded format
    // from the file and returns a PNG without alpha as RGB24.
    explicit Picture(const fs::path& file) {
        cairo_surface_t* loaded = cairo_image_surface_create_from_png(file.c_str());
        // Cairo reports failure through an error surface, not a null pointer. Nothing owns that
        // surface yet, hence the destroy before the throw.
        if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(loaded);
            throw std::runtime_error(file.string() + ": not a readable PNG");
        }
        width_ = cairo_image_surface_get_width(loaded);
        height_ = cairo_image_surface_get_height(loaded);
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
        cairo_t* cr = cairo_create(surface_.get());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, loaded, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(loaded);
        cairo_surface_flush(surface_.get());
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows lie stride bytes apart, so y is applied in bytes and x in pixels. There is no bounds
    // check: x and y must lie inside the picture.
    uint32_t at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface_.get()))[x];
    }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }

private:
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    int width_ = 0, height_ = 0;
};

// Largest difference of one colour channel between two pixels.
inline int channelDistance(uint32_t a, uint32_t b) {
    int best = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        best = std::max(best, d < 0 ? -d : d);
    }
    return best;
}

// A 16-bit PCM WAV file.
struct Wav {
    int channels = 0, sampleRate = 0, bitsPerSample = 0, format = 0;
    std::vector<int16_t> samples;

    // A file that cannot be opened yields no bytes and fails the header test. Data is read as
    // 16-bit whatever the fmt chunk says, so callers check format and bitsPerSample themselves.
    explicit Wav(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto u16 = [&](size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bytes.at(at)) |
                                    static_cast<unsigned char>(bytes.at(at + 1)) << 8);
        };
        auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
        if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE")
            throw std::runtime_error(file.string() + ": not a RIFF WAVE file");
        for (size_t at = 12; at + 8 <= bytes.size();) {
            const std::string id(bytes.data() + at, 4);
            const uint32_t size = u32(at + 4);
            if (id == "fmt ") {
                format = u16(at + 8);
                channels = u16(at + 10);
                sampleRate = static_cast<int>(u32(at + 12));
                bitsPerSample = u16(at + 22);
            } else if (id == "data") {
                if (at + 8 + size > bytes.size()) throw std::runtime_error(file.string() + ": data chunk is cut short");
                samples.resize(size / 2);
                for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(u16(at + 8 + 2 * i));
            }
            // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
            at += 8 + size + (size & 1);
        }
    }
    // A frame is one sample per channel, so 88200 stereo samples are 44100 frames.
    size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

inline nlohmann::json assetList() {
    std::ifstream in(generatedDir() / "assets.json");
    if (!in) throw std::runtime_error((generatedDir() / "assets.json").string() + ": missing; build the project first");
    return nlohmann::json::parse(in);
}

} // namespace games_test
