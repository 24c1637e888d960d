/*
 * Sets up the two Pango contexts text is laid out with and keeps them in one process-wide object,
 * built on the first instance() call. The constructor finds the font folder, lists its files and
 * fills one fontconfig configuration per context; the order in which rules are loaded decides
 * which family name wins. makeContext then ties each configuration to a font map and gives up the
 * caller's reference. A missing folder, a rule that does not load or a font that cannot be
 * registered is logged, and the set-up goes on.
 */
#include "runtime/text/FontRegistry.h"

#include "runtime/core/Log.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace runtime::text {
namespace fs = std::filesystem;
namespace {

// The holder is a local static, so it exists before the first caller uses it, whatever the
// start-up order. It is empty until instance() fills it and again after reset().
std::unique_ptr<FontRegistry>& current() {
    static std::unique_ptr<FontRegistry> r;
    return r;
}

// Family names of the configuration, mapped before the system's own rules run.
constexpr const char* FAMILY_RULES = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>Marker Felt Wide</family><prefer><family>Comic Neue</family></prefer></alias>
  <alias binding="same"><family>Marker Felt</family><prefer><family>Comic Neue</family></prefer></alias>
  <alias binding="same"><family>Maiandra GD</family><prefer><family>Cabin</family></prefer></alias>
  <alias binding="same"><family>Arial</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>_sans</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)";

// Unknown families end in the sans-serif list, which starts with DejaVu Sans on Debian; the
// rule after the system's rules keeps DejaVu Sans in every list even where it does not.
constexpr const char* FALLBACK_RULE = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern"><edit name="family" mode="append_last" binding="weak"><string>DejaVu Sans</string></edit></match>
</fontconfig>
)";

// Among the bundled fonts alone, families they do not have draw in Comic Neue.
constexpr const char* EMBEDDED_FALLBACK_RULE = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern"><edit name="family" mode="append_last" binding="weak"><string>Comic Neue</string></edit></match>
</fontconfig>
)";

// FcTrue makes fontconfig report rules it cannot parse. `what` only names the rules in the log
// line.
bool loadRules(FcConfig* config, const char* rules, const char* what) {
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules), FcTrue)) return true;
    core::Log::write(std::string("text: could not load the ") + what + " font rules");
    return false;
}

// The error_code overload makes a missing or unreadable path count as "not a folder" instead of
// throwing.
bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string findFontDir() {
    // An empty variable counts as unset. One that names no folder is logged and the search goes on
    // with the next place.
    if (const char* env = std::getenv("MW_FONT_DIR"); env && *env) {
        if (isDirectory(env)) return env;
        core::Log::write(std::string("text: MW_FONT_DIR \"") + env + "\" is not a folder; looking elsewhere");
    }
    std::error_code ec;
    // On Linux this link names the running program: /opt/app/bin/x leads to /opt/app/bin/fonts,
    // whatever the working directory is.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && isDirectory(exe.parent_path() / "fonts")) return (exe.parent_path() / "fonts").string();
#ifdef MW_FONT_DIR
    if (isDirectory(MW_FONT_DIR)) return MW_FONT_DIR;
#endif
    core::Log::write("text: no folder of bundled fonts found; only device fonts are available");
    return {};
}

// Looks at the folder itself, not at its subfolders. An empty `dir` returns early, so no read
// error is logged on top of findFontDir's message.
std::vector<std::string> fontFiles(const std::string& dir) {
    std::vector<std::string> files;
    if (dir.empty()) return files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string ext = e.path().extension().string();
        // Extensions are compared in lower case, so "A.TTF" is taken as well.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".otf" || ext == ".ttf" || ext == ".ttc" || ext == ".otc") files.push_back(e.path().string());
    }
    if (ec) core::Log::write("text: could not read the font folder \"" + dir + "\": " + ec.message());
    // A directory is listed in no set order; sorting registers the fonts in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

void addFonts(FcConfig* config, const std::vector<std::string>& files) {
    for (const auto& f : files)
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(f.c_str())))
            core::Log::write("text: could not register the bundled font \"" + f + "\"");
}

// A context over its own font map; the font map and the configuration live as long as it.
PangoContext* makeContext(FcConfig* config) {
    // Takes over the caller's reference to `config`, which must not be used after the call.
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config); // the font map holds its own reference
    PangoContext* ctx = pango_font_map_create_context(map);
    g_object_unref(map);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Without metric hinting, advances are not rounded to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    // At 72 dpi a 12 point font is 12 pixels high; at 96 dpi it would be 16. The sizes HtmlText
    // writes rely on this.
    pango_cairo_context_set_resolution(ctx, 72);
    // Left unset, the language would come from the user's locale, which can change the fonts
    // picked.
    pango_context_set_language(ctx, pango_language_from_string("en"));
    return ctx;
}

} // namespace

// The constructor is private, so std::make_unique could not call it.
FontRegistry& FontRegistry::instance() {
    if (!current()) current().reset(new FontRegistry());
    return *current();
}

// Destroys the registry, so references from an earlier instance() call must not be used
// afterwards.
void FontRegistry::reset() { current().reset(); }

// files_ is computed from fontDir_, so fontDir_ must stay declared before it in the class.
FontRegistry::FontRegistry() : fontDir_(findFontDir()), files_(fontFiles(fontDir_)) {
    if (!fontDir_.empty() && files_.empty()) core::Log::write("text: no bundled fonts in \"" + fontDir_ + "\"");

    // This configuration starts empty and never loads the system's, so the bundled files are its
    // only fonts.
    FcConfig* embedded = FcConfigCreate();
    loadRules(embedded, FAMILY_RULES, "family");
    loadRules(embedded, EMBEDDED_FALLBACK_RULE, "embedded fallback");
    addFonts(embedded, files_);
    embedded_ = makeContext(embedded);

    FcConfig* device = FcConfigCreate();
    loadRules(device, FAMILY_RULES, "family");
    // The null name loads the system's default configuration. It goes between the two rule sets:
    // the aliases act before its rules, the fallback is appended after them.
    if (!FcConfigParseAndLoad(device, nullptr, FcTrue))
        core::Log::write("text: could not load the system font configuration; device fonts are missing");
    loadRules(device, FALLBACK_RULE, "fallback");
    // Rules and font folders have to be loaded before this, since fontconfig does not define what
    // later configuration changes do.
    if (!FcConfigBuildFonts(device)) core::Log::write("text: could not list the device fonts");
    addFonts(device, files_);
    device_ = makeContext(device);
}

bool FontRegistry::hasEmbeddedFamily(const std::string& family) const {
    // The family as the embedded set resolves it (after its aliases), compared with what it
    // finds: a family it lacks resolves to its fallback under another name.
    FcConfig* config = pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(pango_context_get_font_map(embedded_)));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // After this the first family is the one the aliases prefer: "Arial" gives "Liberation Sans",
    // while "Foo" stays first with "Comic Neue" behind it. If the match for "Foo" is Comic Neue,
    // the names differ and the answer is false.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8* wanted = nullptr;
    std::string resolved;
    // `wanted` points into the pattern, so the name is copied out before the pattern is destroyed.
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &wanted) == FcResultMatch) resolved = reinterpret_cast<char*>(wanted);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    FcChar8* got = nullptr;
    // A font can carry several family names, so each is compared. With no match at all the loop
    // does not run and the answer is false.
    for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(got, reinterpret_cast<const FcChar8*>(resolved.c_str())) == 0) found = true;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

FontRegistry::~FontRegistry() {
    g_object_unref(embedded_);
    g_object_unref(device_);
}

} // namespace runtime::text
