/*
 * Fetches a sound past any cache, decodes it and registers it, or fails with the decoder's reason.
 */
#include "engine/core/AssetDownloadSound.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/NumberText.h"
#include "runtime/core/Random.h"
#include "runtime/sound/SoundDecoder.h"

namespace engine::core {

// `url` itself stays unchanged, so the log shows the address as queued. Each call draws a new
// number, so two calls give different addresses.
std::string AssetDownloadSound::fetchedAddress() const { return url + "?" + NumberText::format(runtime::core::Random::next()); }

void AssetDownloadSound::download() {
    fetch(fetchedAddress(), [this](const std::string& bytes) { received(bytes); });
}

void AssetDownloadSound::received(const std::string& bytes) {
    std::string why;
    auto decoded = runtime::sound::SoundDecoder::decode(bytes.data(), bytes.size(), why);
    if (!decoded) return fail(why);
    // Written here because progress() never reports a full 1.
    GameState::set("assetDownloadPercent", 1.0);
    sound = std::move(decoded);
    complete = true;
    AssetLibrary::registerAsset(name, sound);
    finish();
}

} // namespace engine::core
