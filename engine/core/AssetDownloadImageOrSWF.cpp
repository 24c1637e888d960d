/*
 * Checks downloaded bytes in steps, cheapest first: movie signature, PNG header, side lengths,
 * then the full decode. Each refusal ends in fail; only a decoded picture is registered and
 * finished.
 */
#include "engine/core/AssetDownloadImageOrSWF.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"

#include <cstring>

namespace engine::core {

namespace {
bool isMovie(const std::string& b) {
    return b.size() >= 3 && (b.compare(0, 3, "FWS") == 0 || b.compare(0, 3, "CWS") == 0 || b.compare(0, 3, "ZWS") == 0);
}
// Width and height from a PNG's header, or false when the bytes are no PNG.
bool pngSize(const std::string& b, uint32_t& w, uint32_t& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    // PNG stores numbers with the high byte first: bytes 0, 0, 1, 64 make 320.
    auto be32 = [&](size_t at) {
        auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    w = be32(16);
    h = be32(20);
    return true;
}
} // namespace

void AssetDownloadImageOrSWF::download() {
    // The bare `this` holds because fetch locks the record before it calls back.
    fetch(url, [this](const std::string& bytes) { received(bytes); });
}

void AssetDownloadImageOrSWF::received(const std::string& bytes) {
    if (isMovie(bytes)) return fail("a movie; downloaded code is never run");
    uint32_t w = 0, h = 0;
    if (!pngSize(bytes, w, h)) return fail("not a picture (PNG expected)");
    if (w == 0 || h == 0 || w > uint32_t(MAX_SIDE) || h > uint32_t(MAX_SIDE))
        return fail("picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is refused");
    auto picture = runtime::bitmap::BitmapData::fromPng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!picture) return fail("corrupt picture data");
    // progress() drops fractions of 1 and above, so completion has to be written here.
    GameState::set("assetDownloadPercent", 1.0);
    content = std::move(picture);
    complete = true;
    // Registered before finish(), which may start the next download. If the name is taken, the
    // older asset stays and the download still counts as successful.
    AssetLibrary::registerAsset(name, content);
    finish();
}

} // namespace engine::core
