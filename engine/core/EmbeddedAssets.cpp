/*
 * Groups one manifest's table entries by class name and decodes them into pictures, clips and
 * sounds on request. The constructor builds the index once; each request then checks the kind
 * through find and decodes the entries afresh, so two calls for one name give separate instances.
 * Failures are logged through complain and answered as null.
 */
#include "engine/core/EmbeddedAssets.h"

#include "runtime/core/Log.h"
#include "runtime/sound/SoundDecoder.h"

#include <algorithm>

namespace engine::core {

EmbeddedAssets::EmbeddedAssets(const EmbeddedAssetTable& table, std::string manifest) : manifest_(std::move(manifest)) {
    for (size_t i = 0; i < table.count; ++i) {
        const EmbeddedAsset& a = table.assets[i];
        // The index holds pointers into the table and keys that view its class names, so the
        // table's data must outlive this object. Each list gets an entry as it is created, which
        // is why front() can be used elsewhere without an empty check.
        if (manifest_ == a.manifest) byClass_[a.className].push_back(&a);
    }
    // Table order is not relied on: movieClip places frames by their position in this sorted list.
    for (auto& [name, entries] : byClass_)
        std::sort(entries.begin(), entries.end(), [](auto* x, auto* y) { return x->frame < y->frame; });
}

void EmbeddedAssets::complain(std::string_view className, const std::string& what) const {
    runtime::core::Log::write("EmbeddedAssets: " + std::string(className) + " of the " + manifest_ + " manifest " +
                              what);
}

std::optional<EmbeddedKind> EmbeddedAssets::kindOf(std::string_view className) const {
    auto it = byClass_.find(className);
    if (it != byClass_.end()) return it->second.front()->kind;
    complain(className, "is not embedded");
    return std::nullopt;
}

const std::vector<const EmbeddedAsset*>* EmbeddedAssets::find(std::string_view className, EmbeddedKind kind) const {
    auto it = byClass_.find(className);
    // The first entry stands for the whole class. A class of another kind is logged and answered
    // just like a missing one.
    if (it == byClass_.end() || it->second.front()->kind != kind) {
        complain(className, "is not embedded");
        return nullptr;
    }
    return &it->second;
}

runtime::bitmap::BitmapDataPtr EmbeddedAssets::decode(const EmbeddedAsset& a) {
    auto pixels = decoder_.decode(a.data, a.size, a.width, a.height, a.opaque);
    if (!pixels) {
        complain(a.className, "cannot be decoded: " + pixels.error());
        return nullptr;
    }
    return std::move(*pixels);
}

runtime::bitmap::BitmapDataPtr EmbeddedAssets::pixels(std::string_view className) {
    auto* entries = find(className, EmbeddedKind::PICTURE);
    return entries ? decode(*entries->front()) : nullptr;
}

std::shared_ptr<runtime::display::Bitmap> EmbeddedAssets::picture(std::string_view className) {
    auto data = pixels(className);
    return data ? std::make_shared<runtime::display::Bitmap>(std::move(data)) : nullptr;
}

std::shared_ptr<runtime::display::MovieClip> EmbeddedAssets::movieClip(std::string_view className) {
    auto* entries = find(className, EmbeddedKind::FRAME);
    if (!entries) return nullptr;
    auto clip = std::make_shared<runtime::display::MovieClip>(int(entries->size()));
    // Clip frames count from 1, while the table's frame indices start at 0.
    int frame = 1;
    for (const EmbeddedAsset* a : *entries) {
        // A frame that cannot be decoded shows nothing; the others still play.
        if (auto data = decode(*a))
            clip->setFrameContent(frame, {std::make_shared<runtime::display::Bitmap>(std::move(data))});
        // Advances after a failed decode too, so later pictures keep their places: if the second
        // of three fails, frames 1 and 3 are still filled.
        ++frame;
    }
    // It plays once a menu item shows it; kept in the asset library unseen, it costs nothing.
    clip->stop();
    return clip;
}

runtime::sound::SoundPtr EmbeddedAssets::sound(std::string_view className) {
    auto* entries = find(className, EmbeddedKind::SOUND);
    if (!entries) return nullptr;
    auto s = runtime::sound::SoundDecoder::decode(entries->front()->data, entries->front()->size);
    if (!s) {
        complain(className, "cannot be decoded: " + s.error());
        return nullptr;
    }
    return std::move(*s);
}

} // namespace engine::core
