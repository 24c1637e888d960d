/*
 * Carries one download from transfer to outcome. A subclass calls fetch and, when its bytes
 * arrive, ends in either finish or fail; both report through `onFinish`, which lets the queue move
 * on.
 */
#include "engine/core/AssetDownload.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "runtime/core/Log.h"

#include <cmath>

namespace engine::core {

AssetDownload::AssetDownload(std::string name_, std::string url_) : name(std::move(name_)), url(std::move(url_)) {}

void AssetDownload::progress(double bytesLoaded, double bytesTotal) {
    const double fraction = bytesLoaded / bytesTotal;
    // An unknown total of 0 gives NaN or infinity and is dropped here; 50 of 200 bytes reports
    // 0.25.
    if (std::isnan(fraction) || fraction >= 1) return;
    GameState::set("assetDownloadPercent", fraction);
    AssetLibrary::updateDownloadedPercent();
}

void AssetDownload::fetch(const std::string& address, std::function<void(const std::string& bytes)> received) {
    // The record owns the transfer, so a strong pointer in its callbacks would form a cycle.
    // Results for a dropped record are ignored.
    std::weak_ptr<AssetDownload> weak = weak_from_this();
    fetch_ = WebFetch::start(address, [weak, received = std::move(received)](const WebFetch::Outcome& outcome) {
        auto self = weak.lock();
        if (!self) return;
        if (!outcome.ok) self->fail(outcome.error);
        else received(outcome.body);
    }, [weak](double loaded, double total) {
        if (auto self = weak.lock()) self->progress(loaded, total);
    });
}

void AssetDownload::fail(const std::string& reason) {
    // `onFinish` may release the owner's last reference; this one keeps the record alive until the
    // method returns.
    auto keep = shared_from_this();
    runtime::core::Log::write("AssetDownload: " + name + " (" + url + ") failed: " + reason);
    error = true;
    fetch_.reset();
    if (onFinish) onFinish(*this);
}

void AssetDownload::finish() {
    auto keep = shared_from_this();
    error = false;
    if (onFinish) onFinish(*this);
    fetch_.reset();
}

} // namespace engine::core
