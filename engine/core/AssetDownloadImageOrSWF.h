#pragma once
// A picture download. Pictures are decoded as data only (PNG); a movie is never run, so a
// downloaded movie ends as a failed download, as does anything that is no picture.
#include "engine/core/AssetDownload.h"
#include "runtime/bitmap/BitmapData.h"

namespace engine::core {

class AssetDownloadImageOrSWF : public AssetDownload {
public:
    using AssetDownload::AssetDownload;

    bool complete = false;
    runtime::bitmap::BitmapDataPtr content;

    void download() override;

    // Larger pictures are refused before decoding, so that a small file cannot fill the memory.
    static constexpr int MAX_SIDE = 8192;

private:
    void received(const std::string& bytes);
};

} // namespace engine::core
