#pragma once
// The fonts text fields may use. At first use it registers the project's bundled fonts with
// fontconfig and maps the family names the configuration uses onto installed faces:
// "Marker Felt Wide" and "Marker Felt" -> the bundled Comic Neue, "Maiandra GD" -> the bundled
// Cabin Bold, "Arial" -> Liberation Sans, "_sans" and unknown families -> DejaVu Sans (among
// the bundled fonts alone: Comic Neue).
//
// Two font sets exist side by side: the device set (every installed font plus the bundled
// ones) and the embedded set (the bundled fonts only), each with its own fontconfig
// configuration, Pango font map and Pango context. The process-wide fontconfig configuration
// is left alone.
#include <pango/pango.h>

#include <string>
#include <vector>

namespace runtime::text {

class FontRegistry {
public:
    // The registry, configured at the first call after start or reset(). The bundled fonts
    // come from the folder named by the environment variable MW_FONT_DIR, else from fonts/
    // beside the running program, else from the project's own fonts/ folder.
    static FontRegistry& instance();
    // Drops the configuration (tests, a changed MW_FONT_DIR); the next instance() builds it
    // again. Layouts made before keep their old fonts alive until they are released.
    static void reset();

    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The shared context for layouts: embedded fonts only, or the device fonts. Its font
    // options (grey antialiasing, slight hinting, unhinted metrics), resolution (72 dpi, so
    // points equal pixels) and language ("en") are fixed, so text looks and measures the same
    // on every machine with the same fonts.
    PangoContext* context(bool embeddedOnly) const { return embeddedOnly ? embedded_ : device_; }

    // The folder the bundled fonts came from (empty when none was found) and the files
    // registered from it.
    const std::string& fontDirectory() const { return fontDir_; }
    const std::vector<std::string>& bundledFiles() const { return files_; }
    // Whether the embedded set has the family itself (or the face an alias gives it) rather
    // than only its fallback.
    bool hasEmbeddedFamily(const std::string& family) const;

private:
    FontRegistry();

    std::string fontDir_;
    std::vector<std::string> files_;
    PangoContext* embedded_ = nullptr;
    PangoContext* device_ = nullptr;
};

} // namespace runtime::text
