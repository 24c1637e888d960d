#include "runtime/net/ServiceSettings.h"

#include "runtime/core/Log.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace runtime::net {
namespace {

std::optional<ServiceSettings>& loaded() {
    static std::optional<ServiceSettings> settings;
    return settings;
}

// A missing key or a value of another type, such as a number, gives an empty text and so no
// address.
std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

} // namespace

nlohmann::json ServiceSettings::readObject(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > MAX_FILE_BYTES) {
        core::Log::write("settings: " + file.string() + " is larger than " + std::to_string(MAX_FILE_BYTES) +
                         " bytes; it is not read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Never its content: the file may hold keys.
        core::Log::write("settings: " + file.string() + " holds no JSON object; it is not used");
        return nullptr;
    }
    return parsed;
}

std::filesystem::path ServiceSettings::defaultFile() {
    if (const char* file = std::getenv("MW_SETTINGS"); file && *file) return file;
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "settings.json";
    exe[n] = 0;
    std::filesystem::path program(exe);
    return program.parent_path() / (program.filename().string() + ".settings.json");
}

ServiceSettings ServiceSettings::fromFile(const std::filesystem::path& file) {
    ServiceSettings settings;
    nlohmann::json parsed = readObject(file);
    if (!parsed.is_object()) return settings;
    settings.analyticsUrl = textOf(parsed, "analyticsUrl");
    settings.beaconUrl = textOf(parsed, "beaconUrl");
    settings.caFile = textOf(parsed, "caFile");
    if (!settings.caFile.empty() && std::filesystem::path(settings.caFile).is_relative())
        settings.caFile = (std::filesystem::absolute(file).parent_path() / settings.caFile).lexically_normal().string();
    settings.adViewPublicKey = textOf(parsed, "adViewPublicKey");
    settings.adViewUrl = textOf(parsed, "adViewUrl");
    return settings;
}

const ServiceSettings& ServiceSettings::current() {
    if (!loaded()) loaded() = fromFile(defaultFile());
    return *loaded();
}

void ServiceSettings::useForTests(ServiceSettings settings) { loaded() = std::move(settings); }

void ServiceSettings::reset() { loaded().reset(); }

} // namespace runtime::net
