#pragma once
// The host's own headless run inside the calling program, as `host --headless` runs it: the
// stage of 1024x600 aligned top-left, a fixed seed, the saved progress in a folder of the
// caller's, the splash, the load of the real game module beside the program and the
// handshake, then the script. Being in-process, the caller can put its own sound backend or
// link opener in first and look at the game while the script runs. A configuration file is
// read as the host's --config reads it.
#include "runtime/core/Result.h"

#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace endtoend {

class InProcessHost {
public:
    InProcessHost(const std::filesystem::path& dataDir, uint64_t seed = 7);
    // Success when the script ran to its end, with the configuration document `configFile` in
    // place of the game's own when one is named; otherwise what failed.
    runtime::core::Result<void> run(std::istream& script, const std::filesystem::path& configFile = {});
    // Every game-state variable of the module the host has loaded, as the script's "state"
    // writes them; none when no module is loaded.
    static std::optional<nlohmann::json> gameState();
};

} // namespace endtoend
