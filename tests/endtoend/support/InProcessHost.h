#pragma once
// The host's own headless run inside the calling program, as `host --headless` runs it: the
// stage of 1024x600 aligned top-left, a fixed seed, the saved progress in a folder of the
// caller's, the splash, the load of the real game module beside the program and the
// handshake, then the script. Being in-process, the caller can put its own sound backend in
// first and look at the game while the script runs. A configuration file is read as the host's
// --config reads it. As the headless program does, it never starts a browser: every address
// the game opens goes to a recording opener, set while the host lives.
#include "runtime/core/Result.h"
#include "tests/support/RecordingUrlOpener.h"

#include <filesystem>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace endtoend {

class InProcessHost {
public:
    InProcessHost(const std::filesystem::path& dataDir, uint64_t seed = 7);
    // Puts the browser opener back.
    ~InProcessHost();
    InProcessHost(const InProcessHost&) = delete;
    InProcessHost& operator=(const InProcessHost&) = delete;
    // Success when the script ran to its end, with the configuration document `configFile` in
    // place of the game's own when one is named; otherwise what failed.
    runtime::core::Result<void> run(std::istream& script, const std::filesystem::path& configFile = {});
    // Every game-state variable of the module the host has loaded, as the script's "state"
    // writes them; none when no module is loaded.
    static std::optional<nlohmann::json> gameState();
    // The addresses the game had opened so far, in order (only http and https reach it).
    const std::vector<std::string>& opened() const { return opener_->opened(); }

private:
    std::shared_ptr<runtime::net::RecordingUrlOpener> opener_;
};

} // namespace endtoend
