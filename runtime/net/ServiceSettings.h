#pragma once
// The addresses of the web services this build reports to, and what its signed downloads
// trust, from the build's settings file: a JSON object read once at start, from $MW_SETTINGS
// when set, else the file named after the program beside it ("host.settings.json" for the
// program "host"). Other keys of the file belong to the host and are left alone here. Missing
// file or keys: no address, and nothing is sent; no key, and nothing downloaded runs.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace runtime::net {

class ServiceSettings {
public:
    std::string analyticsUrl; // the analytics service, "analyticsUrl"
    std::string beaconUrl;    // the page-view beacon, "beaconUrl"
    // The certificate authorities that downloads of code trust instead of the system's, "caFile"
    // (a path; a relative one is taken beside the settings file). Empty: the system's.
    std::string caFile;
    // The public key (base64 of an Ed25519 key) that modules downloaded for the menus' ad slots
    // must be signed with, "adViewPublicKey". Empty: none of them runs.
    std::string adViewPublicKey;
    // The ad network's ad-view module that the menus' ad slots load, "adViewUrl" (an https
    // address without a query). Empty: the slots stay black.
    std::string adViewUrl;

    static const ServiceSettings& current();
    // Reads a settings file; a file that is missing gives empty settings, one that is no JSON
    // object is logged (without its content) and gives empty settings too.
    static ServiceSettings fromFile(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();
    // The JSON object of a settings file; null when the file is missing, too large or holds no
    // object (the last two logged, never with the file's content).
    static nlohmann::json readObject(const std::filesystem::path& file);
    // Settings files are small; a larger file is refused.
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;

    // Tests: these settings until reset(), which makes the next current() read the file again.
    static void useForTests(ServiceSettings settings);
    static void reset();
};

} // namespace runtime::net
