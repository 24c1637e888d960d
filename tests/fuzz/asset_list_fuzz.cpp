// Fuzz target: the external asset list as it arrives from its address: game variables set from
// it and pictures and sounds queued for download (queued only: no transfer runs here).
#include "engine/GameState.h"
#include "engine/core/ExternalAssetList.h"
#include "runtime/core/Guard.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::startRun(); }

// Each input starts from the fresh module the one before left, and leaves one behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::GameState::set("imageListLocation", "http://127.0.0.1:9/assets/list.xml");
    const std::string text(fuzz::text(data, size));
    // An error while the list is read ends that reading, as it ends the event that read it.
    runtime::core::guarded("external asset list", [&] { engine::core::ExternalAssetList::arrived(text); });
    fuzz::freshModule();
    return 0;
}
