#pragma once
// One queued download of the asset library: the registry name, the address as queued, whether
// it failed, and the callback the queue sets when it starts it. The kinds (pictures, sounds)
// start their transfer in `download`; what arrives is decoded on the runtime's decoding worker,
// so that the loop never waits for it, within the bounds of its kind and of the asset list.
//
// Every failure on the way ends the download as failed, logged, and the queue goes on: the
// transfer, a refusal of the bytes, a bound, the decoding, and an exception anywhere in the
// completion.
#include "engine/core/AssetValue.h"
#include "engine/core/WebFetch.h"
#include "runtime/net/DownloadDecoder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::core {

class AssetDownload : public std::enable_shared_from_this<AssetDownload> {
public:
    AssetDownload(std::string name, std::string url);
    virtual ~AssetDownload();

    bool error = false;
    // Set once the content arrived, was decoded and is registered.
    bool complete = false;
    std::string name;
    std::string url;
    std::function<void(AssetDownload&)> onFinish;

    virtual void download() {}

    // Bytes of the running transfer: the fraction goes to `assetDownloadPercent` and the overall
    // progress is updated, but only below 1 and only when a total is known.
    void progress(double bytesLoaded, double bytesTotal);

protected:
    using Kind = runtime::net::DownloadDecoder::Kind;
    using Decoded = runtime::net::DownloadDecoder::Result;

    // Fetches `address` and has what arrives decoded as `kind`, allowing `maxDecodedBytes` or
    // what is left of the asset list's budget, whichever is less; `keep` then takes the result.
    void fetchAndDecode(const std::string& address, Kind kind, size_t maxDecodedBytes);
    // The reason to refuse the bytes before they are decoded, or "" to decode them.
    virtual std::string refuse(const std::string& bytes) const;
    // Moves the decoded picture or sound into the record; what is registered under the name.
    virtual AssetValue take(Decoded& decoded);

private:
    // The success steps of every kind: the progress shows the whole file, the record takes the
    // content and is complete, and the content is registered under the name.
    void keep(Decoded& decoded);
    void arrived(Kind kind, std::string bytes, size_t maxDecodedBytes);
    void decoded(Decoded& result);
    // The error path: logs why, marks the record failed, finishes it, lets go of the work.
    void fail(const std::string& reason);
    // The completion path once the content is registered.
    void finish();
    // Runs `step` of the completion; the message of an exception it raised, if any.
    static std::optional<std::string> attempt(const std::function<void()>& step);

    std::shared_ptr<WebFetch> fetch_;
    runtime::net::DownloadDecoder::Id decoding_ = 0;
};

} // namespace engine::core
