#include "engine/core/AssetDownloadSound.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/NumberText.h"
#include "runtime/core/Random.h"

namespace engine::core {

std::string AssetDownloadSound::fetchedAddress() const { return url + "?" + NumberText::format(runtime::core::Random::next()); }

void AssetDownloadSound::download() { fetchAndDecode(fetchedAddress(), Kind::SOUND, MAX_DECODED_BYTES); }

void AssetDownloadSound::keep(Decoded& decoded) {
    GameState::set("assetDownloadPercent", 1.0);
    sound = std::move(decoded.sound);
    complete = true;
    AssetLibrary::registerAsset(name, sound);
}

} // namespace engine::core
