#pragma once
// A sound download: fetched with a fresh random query so that no cache answers it, decoded as
// data only, and registered as the sound itself.
#include "engine/core/AssetDownload.h"
#include "runtime/sound/Sound.h"

namespace engine::core {

class AssetDownloadSound : public AssetDownload {
public:
    using AssetDownload::AssetDownload;

    bool complete = false;
    runtime::sound::SoundPtr sound;

    void download() override;

    // The address fetched: the queued one, "?" and a random number (also after a query).
    std::string fetchedAddress() const;

private:
    void received(const std::string& bytes);
};

} // namespace engine::core
