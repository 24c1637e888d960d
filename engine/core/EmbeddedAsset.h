#pragma once
// The table of the assets that the build embeds into the game module: one entry per picture,
// per frame of an animation and per sound. Pictures are premultiplied ARGB32 rows (width * 4
// bytes each, native byte order, as cairo keeps them) compressed with zstd, one frame per
// entry; sounds are the bytes of their sound file.
#include <cstddef>
#include <cstdint>

namespace engine::core {

enum class EmbeddedKind : uint8_t { PICTURE, FRAME, SOUND };

struct EmbeddedAsset {
    const char* manifest;  // the manifest that embeds it: "preloader" or "main"
    const char* className; // "Bitmap0", "Org3Dif15", "Movieclip2", "musicSound"
    EmbeddedKind kind;
    bool opaque;       // pictures: every pixel fully opaque
    int width, height; // pictures and frames
    int frame;         // frames: 0-based index in the animation
    const unsigned char* data;
    size_t size;
};

struct EmbeddedAssetTable {
    const EmbeddedAsset* assets;
    size_t count;
};

// The table the build generated for this program: empty in a program linked without the
// generated table (the manifests then log every asset as missing).
const EmbeddedAssetTable& embeddedAssets();

} // namespace engine::core
