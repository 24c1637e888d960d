/*
 * Picks the folder for records and turns a record name into a file name. path() consults its
 * sources anew on each call and takes the first usable one, creating nothing. fileNameFor()
 * depends on the name alone, so a name leads to the same file in later runs.
 */
#include "runtime/storage/RecordFolder.h"

#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace runtime::storage {
namespace {

std::filesystem::path& testFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Unset and empty look alike to callers, so an empty variable falls through to the next choice.
std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::filesystem::path homeFolder() {
    std::string home = envValue("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

// The multiplication wraps modulo 2^64. The result becomes part of file names, so changing a
// constant would cut long-named records off from their existing files.
uint64_t fnv1a(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool keptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

std::filesystem::path RecordFolder::path() {
    if (!testFolder().empty()) return testFolder();
    if (std::string dir = envValue("MW_DATA_DIR"); !dir.empty()) return dir;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (std::filesystem::path xdg = envValue("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "marshwell";
    return homeFolder() / ".local" / "share" / "marshwell";
}

std::string RecordFolder::fileNameFor(std::string_view recordName) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : recordName) {
        if (keptAsIs(c)) {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += HEX[c >> 4];
            encoded += HEX[c & 15];
        }
    }
    if (encoded.size() > MAX_ENCODED_LENGTH) {
        // Leaves 160 characters, and "~" with 16 hex digits makes 177. A "%" at index 159 moves
        // the cut to 159, one at index 158 moves it to 158.
        size_t cut = MAX_ENCODED_LENGTH - 20;
        // Never cut inside a "%XX" triple.
        if (encoded[cut - 1] == '%')
            cut -= 1;
        else if (encoded[cut - 2] == '%')
            cut -= 2;
        char hash[17];
        uint64_t h = fnv1a(recordName);
        for (int i = 15; i >= 0; --i, h >>= 4) hash[i] = HEX[h & 15];
        hash[16] = 0;
        encoded = encoded.substr(0, cut) + "~" + hash;
    }
    return encoded + ".json";
}

void RecordFolder::useForTests(std::filesystem::path folder) { testFolder() = std::move(folder); }

void RecordFolder::reset() { testFolder().clear(); }

} // namespace runtime::storage
