#pragma once
// Pictures kept compressed in a program's data: premultiplied ARGB32 rows (width * 4 bytes
// each, native byte order, as cairo keeps them) in one zstd frame. Decoding writes straight into
// the new picture's surface, near memory speed; one decoder serves many pictures.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/core/Result.h"

#include <cstddef>
#include <string>

struct ZSTD_DCtx_s;

namespace runtime::bitmap {

class CompressedPixels {
public:
    CompressedPixels();
    ~CompressedPixels();
    CompressedPixels(const CompressedPixels&) = delete;
    CompressedPixels& operator=(const CompressedPixels&) = delete;

    // The picture of `width` x `height` pixels, or the failure saying why.
    core::Result<BitmapDataPtr> decode(const void* data, size_t size, int width, int height, bool opaque);

private:
    ZSTD_DCtx_s* zstd_;
};

} // namespace runtime::bitmap
