/*
 * Carries one download from its transfer to a registered asset. Fetched bytes pass through
 * arrived, which may refuse them or hand them to the decoder; decoded then stores the result
 * through keep, and the record ends in either finish or fail. Both call onFinish, which lets the
 * library start the next download. Callbacks hold the record weakly, so a dropped download ends
 * silently.
 */
#include "engine/core/AssetDownload.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "runtime/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::core {

using runtime::net::DownloadDecoder;

AssetDownload::AssetDownload(std::string name_, std::string url_) : name(std::move(name_)), url(std::move(url_)) {}

AssetDownload::~AssetDownload() {
    if (decoding_) DownloadDecoder::cancel(decoding_);
}

// With no known total the division gives NaN (0/0) or infinity (5/0), and both are dropped; 50 of
// 200 bytes stores 0.25. The value 1 is left to keep, once decoding has succeeded.
void AssetDownload::progress(double bytesLoaded, double bytesTotal) {
    const double fraction = bytesLoaded / bytesTotal;
    if (std::isnan(fraction) || fraction >= 1) return;
    GameState::set("assetDownloadPercent", fraction);
    AssetLibrary::updateDownloadedPercent();
}

std::string AssetDownload::refuse(const std::string&) const { return {}; }

// The empty value counts as absent in the library, so a kind without its own take leaves the name
// free.
AssetValue AssetDownload::take(Decoded&) { return {}; }

void AssetDownload::keep(Decoded& decoded) {
    GameState::set("assetDownloadPercent", 1.0);
    AssetValue content = take(decoded);
    complete = true;
    AssetLibrary::registerAsset(name, std::move(content));
}

std::optional<std::string> AssetDownload::attempt(const std::function<void()>& step) {
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("unknown error");
    }
}

void AssetDownload::fetchAndDecode(const std::string& address, Kind kind, size_t maxDecodedBytes) {
    std::weak_ptr<AssetDownload> weak = weak_from_this();
    fetch_ = WebFetch::start(
        address,
        [weak, kind, maxDecodedBytes](WebFetch::Outcome& outcome) {
            auto self = weak.lock();
            if (!self) return;
            if (!outcome.ok) return self->fail(outcome.error);
            self->arrived(kind, std::move(outcome.body), maxDecodedBytes);
        },
        [weak](double loaded, double total) {
            if (auto self = weak.lock()) self->progress(loaded, total);
        });
}

void AssetDownload::arrived(Kind kind, std::string bytes, size_t maxDecodedBytes) {
    auto keepAlive = shared_from_this();
    std::string refusal;
    size_t allowed = 0;
    std::optional<std::string> failure = attempt([&] {
        refusal = refuse(bytes);
        // The smaller bound wins: a picture may take 16 MiB, but with 250 of 256 MiB already
        // decoded only 6 MiB are allowed.
        allowed = std::min(maxDecodedBytes, AssetLibrary::decodingLeft());
        if (!refusal.empty()) return;
        if (allowed == 0) {
            refusal = "the downloads of this asset list have decoded all of the " +
                      std::to_string(AssetLibrary::listDecodingBudget()) + " bytes a list may take";
            return;
        }
        std::weak_ptr<AssetDownload> weak = weak_from_this();
        decoding_ = DownloadDecoder::start(kind, std::move(bytes), allowed, [weak](Decoded& result) {
            if (auto self = weak.lock()) self->decoded(result);
        });
    });
    // Failing happens outside attempt, because fail runs onFinish and so starts the next download,
    // whose exceptions must not be charged to this one.
    if (failure) return fail("its completion failed: " + *failure);
    if (!refusal.empty()) return fail(refusal);
}

void AssetDownload::decoded(Decoded& result) {
    auto keepAlive = shared_from_this();
    // The job is over, so neither fail nor the destructor may cancel this id again.
    decoding_ = 0;
    if (!result.error.empty()) return fail(result.error);
    if (auto failure = attempt([&] {
            keep(result);
            // Counted only after keep succeeded; a failed download takes nothing from the list's
            // budget.
            AssetLibrary::countDecoded(result.decodedBytes);
        }))
        return fail("the decoded asset could not be kept: " + *failure);
    finish();
}

void AssetDownload::fail(const std::string& reason) {
    // onFinish makes the library drop its reference, so this one keeps the members valid until the
    // end.
    auto keepAlive = shared_from_this();
    runtime::core::Log::write("AssetDownload: " + name + " (" + url + ") failed: " + reason);
    error = true;
    fetch_.reset();
    if (decoding_) DownloadDecoder::cancel(decoding_);
    decoding_ = 0;
    if (onFinish) onFinish(*this);
}

void AssetDownload::finish() {
    auto keepAlive = shared_from_this();
    error = false;
    if (onFinish) onFinish(*this);
    fetch_.reset();
}

} // namespace engine::core
