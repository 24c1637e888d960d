#pragma once
// The optional external asset list: a small document fetched from the address that the
// configuration's `useExternalAssets` names, which sets game variables and queues pictures and
// sounds for download. A list that cannot be fetched or read, or that names nothing to fetch,
// counts as done, so that the loading screen does not wait for it forever; an error while it is
// read is logged like a list that failed.
#include "engine/core/WebFetch.h"

#include <memory>
#include <string>

namespace engine::core {

class ExternalAssetList {
public:
    // When `useExternalAssets` has the value "true": the loading waits for the downloads and
    // the list at `xmlPath` is fetched.
    static void startIfConfigured();
    // The folder of `imageListLocation` (up to and including its last "/"), or "".
    static std::string sourcePrefix();

    static void reset();

    // Reads the list's text as it arrived: sets its game variables and queues its downloads
    // (public for the fuzz target, which reads lists without fetching them).
    static void arrived(const std::string& text);

private:
    static void failed(const std::string& reason);
    static void countAsDone();

    static inline std::string address_;
    static inline std::shared_ptr<WebFetch> fetch_;
};

} // namespace engine::core
