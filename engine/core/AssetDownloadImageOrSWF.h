#pragma once
// A picture download. Pictures are decoded as data only (PNG); a movie is never run, so a
// downloaded movie ends as a failed download, as does anything that is no picture.
#include "engine/core/AssetDownload.h"
#include "runtime/bitmap/BitmapData.h"

namespace engine::core {

class AssetDownloadImageOrSWF : public AssetDownload {
public:
    using AssetDownload::AssetDownload;

    runtime::bitmap::BitmapDataPtr content;

    void download() override;

    // Larger pictures are refused from their header, so that a small file cannot fill the
    // memory: 16 MiB of pixels, 4 Mi pixels.
    static constexpr size_t MAX_DECODED_BYTES = size_t(16) << 20;

private:
    std::string refuse(const std::string& bytes) const override;
    AssetValue take(Decoded& decoded) override;
};

} // namespace engine::core
