#pragma once
// What the fuzz targets share: the game module and the runtime as a fresh test has them, kept
// away from the outside world (addresses are recorded, not opened; sounds play into a recording
// backend; web transfers go to a closed local port; no service settings; records in a folder of
// the run's own), and the input as text.
#include "engine/ResetForTests.h"
#include "runtime/core/Log.h"
#include "runtime/sound/SoundMixer.h"
#include "runtime/storage/RecordFolder.h"
#include "tests/support/RecordingSoundBackend.h"
#include "tests/support/RecordingUrlOpener.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The records folder of this run, removed when the run ends.
inline const std::filesystem::path& recordFolder() {
    static const std::filesystem::path folder = [] {
        // In memory where there is such a folder: saving a record syncs it to the disk.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string name = (base / "mw-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(recordFolder(), ec);
        });
        return std::filesystem::path(name);
    }();
    return folder;
}

// A freshly loaded module with the stand-ins in place: at the start of a run and after each
// input, so that an input frees what it made (the fuzzer checks for leaks when it does not).
inline void freshModule() {
    engine::resetForTests();
    runtime::storage::RecordFolder::useForTests(recordFolder());
    runtime::net::UrlOpener::setCurrent(std::make_shared<runtime::net::RecordingUrlOpener>());
    runtime::sound::SoundMixer::setBackend(std::make_shared<runtime::sound::RecordingSoundBackend>());
}

// Once per run, before anything else (LLVMFuzzerInitialize): the outside world shut out and a
// fresh module. Returns 0, what LLVMFuzzerInitialize returns.
inline int startRun() {
    ::setenv("MW_SETTINGS", "/nonexistent/mw-fuzz-settings.json", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Every web address goes through a proxy where nothing listens: no name is ever looked up
    // and a transfer fails at once.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        ::setenv(name, "http://127.0.0.1:9", 1);
    ::unsetenv("NO_PROXY");
    ::unsetenv("no_proxy");
    recordFolder();
    freshModule();
    return 0;
}

} // namespace fuzz
