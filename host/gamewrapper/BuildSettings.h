#pragma once
// The data of one store build, from the build's settings file (the file the runtime's service
// settings come from: named after the program, beside it): the addresses of the more-games
// page and of the advertisement modules, the remote advertisement's signing key, the direct
// links to other apps, the stores' own addresses, and the analytics account. Nothing of it is
// built into the program, and the analytics key is never written to a log.
#include "host/gamewrapper/DirectLink.h"

#include <filesystem>
#include <string>
#include <vector>

namespace host::gamewrapper {

class BuildSettings {
public:
    struct Analytics {
        double gameNumber = 0;
        std::string guid;
        std::string apiKey;
        std::string source;
    };

    // The more-games page; a file named without "://" is taken beside the settings file.
    std::string moreGamesURL;
    std::string inGameAdURL;
    // The public key (base64 of an Ed25519 key) the remote advertisement module must be signed
    // with, "inGameAdPublicKey"; empty: no remote advertisement runs, the packaged one shows.
    std::string inGameAdPublicKey;
    // The packaged advertisement module beside the program, as a file:// address.
    std::string localAdURL;
    std::vector<DirectLink> directLinks;
    Analytics analytics;
    // The AMAZON store's web address, to which its app links go.
    std::string amazonStoreURL;
    // The address of the NOOK store's detail pages; the product number goes after it.
    std::string nookDetailsURL;

    // The settings of the running program, read once.
    static const BuildSettings& current();
    // A missing or unreadable file gives empty settings; a key of the wrong kind is logged
    // (by name only) and left empty. A relative localAdURL or moreGamesURL is taken beside the
    // file.
    static BuildSettings fromFile(const std::filesystem::path& file);

    // Tests: these settings until reset().
    static void useForTests(BuildSettings settings);
    static void reset();

    static constexpr size_t MAX_DIRECT_LINKS = 64;
};

} // namespace host::gamewrapper
