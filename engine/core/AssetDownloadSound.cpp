/*
 * Fetches a sound under an address made unique by a random query and shares the decoded sound
 * between this record and the library.
 */
#include "engine/core/AssetDownloadSound.h"

#include "engine/core/NumberText.h"
#include "runtime/core/Random.h"

namespace engine::core {

std::string AssetDownloadSound::fetchedAddress() const {
    return url + "?" + NumberText::format(runtime::core::Random::next());
}

void AssetDownloadSound::download() { fetchAndDecode(fetchedAddress(), Kind::SOUND, MAX_DECODED_BYTES); }

AssetValue AssetDownloadSound::take(Decoded& decoded) {
    sound = std::move(decoded.sound);
    return sound;
}

} // namespace engine::core
