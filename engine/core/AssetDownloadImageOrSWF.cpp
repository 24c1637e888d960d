/*
 * Fetches a picture from its queued address, turns away movie files by their first three bytes,
 * and hands the decoded pixels to the base class for registration.
 */
#include "engine/core/AssetDownloadImageOrSWF.h"

namespace engine::core {

void AssetDownloadImageOrSWF::download() { fetchAndDecode(url, Kind::PICTURE, MAX_DECODED_BYTES); }

std::string AssetDownloadImageOrSWF::refuse(const std::string& b) const {
    const bool movie =
        b.size() >= 3 && (b.compare(0, 3, "FWS") == 0 || b.compare(0, 3, "CWS") == 0 || b.compare(0, 3, "ZWS") == 0);
    return movie ? "a movie; downloaded code is never run" : "";
}

AssetValue AssetDownloadImageOrSWF::take(Decoded& decoded) {
    content = std::move(decoded.picture);
    // Returns a copy of the pointer, so the record and the library share the same pixels.
    return content;
}

} // namespace engine::core
