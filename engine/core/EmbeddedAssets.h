#pragma once
// Makes instances of embedded assets: pictures (decompressed straight into ARGB32 surfaces),
// animations (a clip with one picture per frame, playing) and sounds. What cannot be found or
// decoded is logged with its class name and answered as null.
#include "engine/core/EmbeddedAsset.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/bitmap/CompressedPixels.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/sound/Sound.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::core {

class EmbeddedAssets {
public:
    // The entries of one manifest of `table`.
    EmbeddedAssets(const EmbeddedAssetTable& table, std::string manifest);
    EmbeddedAssets(const EmbeddedAssets&) = delete;
    EmbeddedAssets& operator=(const EmbeddedAssets&) = delete;

    bool has(std::string_view className) const { return byClass_.count(className) > 0; }
    // What the class is; logged and empty when it is not embedded.
    [[nodiscard]] std::optional<EmbeddedKind> kindOf(std::string_view className) const;

    [[nodiscard]] runtime::bitmap::BitmapDataPtr pixels(std::string_view className);
    // A picture display object wrapping new pixel data.
    [[nodiscard]] std::shared_ptr<runtime::display::Bitmap> picture(std::string_view className);
    [[nodiscard]] std::shared_ptr<runtime::display::MovieClip> movieClip(std::string_view className);
    [[nodiscard]] runtime::sound::SoundPtr sound(std::string_view className);

private:
    const std::vector<const EmbeddedAsset*>* find(std::string_view className, EmbeddedKind kind) const;
    runtime::bitmap::BitmapDataPtr decode(const EmbeddedAsset& asset);
    void complain(std::string_view className, const std::string& what) const;

    std::string manifest_;
    std::unordered_map<std::string_view, std::vector<const EmbeddedAsset*>> byClass_;
    runtime::bitmap::CompressedPixels decoder_;
};

} // namespace engine::core
