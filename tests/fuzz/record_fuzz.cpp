// Fuzz target: the saved-progress record as it lies on the device. The game loads it, saves its
// progress into it, and loads it again: whatever the first file held, the saved one must read
// back without being set aside.
#include "engine/GameState.h"
#include "runtime/storage/RecordFolder.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void emptyFolder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fuzz::recordFolder(), ec)) fs::remove_all(entry.path(), ec);
}

bool anySetAside() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fuzz::recordFolder(), ec))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

void loadAsAtStart() {
    engine::GameState::reset();
    engine::GameState::set("gameName", "fuzz");
    engine::GameState::loadPreviousGame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::startRun(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    emptyFolder();
    const fs::path file = fuzz::recordFolder() / runtime::storage::RecordFolder::fileNameFor("saveStatefuzz");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    loadAsAtStart();
    engine::GameState::set("totalScenes", 3);
    engine::GameState::set("scene1score", 120);
    engine::GameState::saveProgress();

    std::error_code ec;
    if (fs::exists(file, ec)) {
        for (const auto& entry : fs::directory_iterator(fuzz::recordFolder(), ec))
            if (entry.path() != file) fs::remove_all(entry.path(), ec);
        loadAsAtStart();
        if (anySetAside()) std::abort(); // the game wrote a record it cannot read
    }
    runtime::core::Log::clear();
    return 0;
}
