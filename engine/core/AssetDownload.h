#pragma once
// One queued download of the asset library: the registry name, the address as queued, whether
// it failed, and the callback the queue sets when it starts it. The kinds (pictures, sounds)
// fetch and decode in `download`.
#include "engine/core/WebFetch.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::core {

class AssetDownload : public std::enable_shared_from_this<AssetDownload> {
public:
    AssetDownload(std::string name, std::string url);
    virtual ~AssetDownload() = default;

    bool error = false;
    std::string name;
    std::string url;
    std::function<void(AssetDownload&)> onFinish;

    virtual void download() {}

    // Bytes of the running transfer: the fraction goes to `assetDownloadPercent` and the overall
    // progress is updated, but only below 1 and only when a total is known.
    void progress(double bytesLoaded, double bytesTotal);

protected:
    // Fetches `address`; `received` gets the bytes of a transfer that succeeded.
    void fetch(const std::string& address, std::function<void(const std::string& bytes)> received);
    // The error path: logs why, marks the record failed, finishes it, lets go of the transfer.
    void fail(const std::string& reason);
    // The completion path once the content is registered.
    void finish();

private:
    std::shared_ptr<WebFetch> fetch_;
};

} // namespace engine::core
