#pragma once
// A sound download: fetched with a fresh random query so that no cache answers it, decoded as
// data only, and registered as the sound itself.
#include "engine/core/AssetDownload.h"
#include "runtime/sound/Sound.h"

namespace engine::core {

class AssetDownloadSound : public AssetDownload {
public:
    using AssetDownload::AssetDownload;

    runtime::sound::SoundPtr sound;

    void download() override;

    // The address fetched: the queued one, "?" and a random number (also after a query).
    std::string fetchedAddress() const;

    // Longer sounds are refused from their header, so that a small file cannot fill the
    // memory: 32 MiB of samples.
    static constexpr size_t MAX_DECODED_BYTES = size_t(32) << 20;

private:
    AssetValue take(Decoded& decoded) override;
};

} // namespace engine::core
