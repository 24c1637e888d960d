/*
 * Reads a JSON settings file into a BuildSettings value and keeps one such value for the whole
 * process. A missing text key silently gives an empty text; a value of the wrong kind is logged
 * and skipped, and reading goes on with the other keys. The shared value is read from the default
 * file when it is first asked for and stays until it is replaced or reset.
 */
#include "host/gamewrapper/BuildSettings.h"

#include "runtime/core/Log.h"
#include "runtime/net/ServiceSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace host::gamewrapper {
namespace {

using nlohmann::json;

// The one shared value, empty until current or useForTests fills it. A function's static is
// created on first use, so it does not depend on the order in which other files' globals are set
// up.
std::optional<BuildSettings>& loaded() {
    static std::optional<BuildSettings> settings;
    return settings;
}

void wrongKind(const std::filesystem::path& file, const std::string& key, const char* kind) {
    runtime::core::Log::write("settings: " + file.string() + ": \"" + key + "\" is not " + kind + "; it is left empty");
}

std::string textOf(const json& object, const char* key, const std::filesystem::path& file) {
    auto it = object.find(key);
    if (it == object.end()) return "";
    if (!it->is_string()) {
        wrongKind(file, key, "a text");
        return "";
    }
    return it->get<std::string>();
}

// A file named without "://" as a file:// address, a relative one taken beside `file`.
std::string addressBeside(const std::filesystem::path& file, const std::string& text) {
    // An empty text must stay empty to mean "not set"; joined to the folder it would become the
    // folder's own address.
    if (text.empty() || text.find("://") != std::string::npos) return text;
    std::filesystem::path p(text);
    if (p.is_relative()) p = std::filesystem::absolute(file).parent_path() / p;
    return "file://" + p.lexically_normal().string();
}

} // namespace

BuildSettings BuildSettings::fromFile(const std::filesystem::path& file) {
    BuildSettings s;
    json root = runtime::net::ServiceSettings::readObject(file);
    // Without an object at the root, the caller gets the default settings.
    if (!root.is_object()) return s;
    s.moreGamesURL = addressBeside(file, textOf(root, "moreGamesURL", file));
    // Taken as written: unlike moreGamesURL and localAdURL, a plain file name here is not turned
    // into a file address.
    s.inGameAdURL = textOf(root, "inGameAdURL", file);
    s.inGameAdPublicKey = textOf(root, "inGameAdPublicKey", file);
    s.amazonStoreURL = textOf(root, "amazonStoreURL", file);
    s.nookDetailsURL = textOf(root, "nookDetailsURL", file);
    s.localAdURL = addressBeside(file, textOf(root, "localAdURL", file));

    if (auto it = root.find("directLinks"); it != root.end()) {
        if (!it->is_array()) {
            wrongKind(file, "directLinks", "a list");
        } else {
            for (const json& link : *it) {
                // Checked before an entry is added, so a list of exactly MAX_DIRECT_LINKS passes
                // without a message. Entries that are not objects do not count towards the limit
                // unless it is already reached.
                if (s.directLinks.size() == MAX_DIRECT_LINKS) {
                    runtime::core::Log::write("settings: " + file.string() + ": more than " +
                                              std::to_string(MAX_DIRECT_LINKS) +
                                              " direct links; the rest are left out");
                    break;
                }
                if (!link.is_object()) {
                    wrongKind(file, "directLinks", "a list of objects");
                    continue;
                }
                // A link without one of its two keys is still added, with an empty text in its
                // place.
                s.directLinks.push_back({textOf(link, "packageName", file), textOf(link, "url", file)});
            }
        }
    }
    if (auto it = root.find("analytics"); it != root.end()) {
        if (!it->is_object()) {
            wrongKind(file, "analytics", "an object");
        } else {
            const json& a = *it;
            if (auto n = a.find("gameNumber"); n != a.end()) {
                if (n->is_number())
                    s.analytics.gameNumber = n->get<double>();
                else
                    wrongKind(file, "analytics.gameNumber", "a number");
            }
            s.analytics.guid = textOf(a, "guid", file);
            s.analytics.apiKey = textOf(a, "apiKey", file);
            s.analytics.source = textOf(a, "source", file);
        }
    }
    return s;
}

const BuildSettings& BuildSettings::current() {
    // The file is read once; later changes to it are not seen until reset. The returned reference
    // points into the shared value, so useForTests changes what it shows and reset ends its
    // validity.
    if (!loaded()) loaded() = fromFile(runtime::net::ServiceSettings::defaultFile());
    return *loaded();
}

void BuildSettings::useForTests(BuildSettings settings) { loaded() = std::move(settings); }
void BuildSettings::reset() { loaded().reset(); }

} // namespace host::gamewrapper
