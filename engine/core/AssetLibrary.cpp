/*
 * Keeps named assets in one map and runs the download queue that adds to it. Registration and
 * lookup both go through slot, which treats a null value like a missing name. Queued downloads run
 * singly: queueStep starts one, its onFinish leads to finishStep, and that calls queueStep again
 * until the queue is empty. The queue length and the decoded byte count grow over the whole run
 * and return to zero only when it ends.
 */
#include "engine/core/AssetLibrary.h"

#include "engine/GameState.h"
#include "engine/core/AssetDownloadImageOrSWF.h"
#include "engine/core/AssetDownloadSound.h"
#include "engine/core/ExternalAssetList.h"
#include "engine/core/NumberText.h"
#include "runtime/core/Log.h"
#include "runtime/display/Bitmap.h"

namespace engine::core {

using runtime::core::Log;
namespace display = runtime::display;

namespace {
// The monostate case needs its own branch, since that type cannot be compared with nullptr.
bool isNull(const AssetValue& v) {
    return std::visit(
        [](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
                return true;
            else
                return x == nullptr;
        },
        v);
}
// Answers a pointer into the map, valid only while that entry exists. A name holding null is
// reported as absent, so a later registration may still fill it.
const AssetValue* slot(const std::string& name) {
    auto it = AssetLibrary::_data.find(name);
    return it == AssetLibrary::_data.end() || isNull(it->second) ? nullptr : &it->second;
}
display::DisplayObjectPtr objectIn(const std::string& name) {
    const AssetValue* v = slot(name);
    auto* p = v ? std::get_if<display::DisplayObjectPtr>(v) : nullptr;
    return p ? *p : nullptr;
}
} // namespace

bool AssetLibrary::taken(const std::string& name) {
    if (!slot(name)) return false;
    Log::write("Asset name:" + name + " already exist! We are ignoring this register command.");
    return true;
}

void AssetLibrary::registerAsset(const std::string& name, AssetValue value) {
    if (!taken(name)) _data[name] = std::move(value);
}
void AssetLibrary::registerDataArray(const std::string& name, DataArrayPtr list) {
    registerAsset(name, std::move(list));
}
void AssetLibrary::registerSoundAsset(const std::string& name, runtime::sound::SoundPtr sound) {
    registerAsset(name, std::move(sound));
}
void AssetLibrary::registerBitmap(const std::string& name, runtime::bitmap::BitmapDataPtr pixels) {
    // Checked here rather than through registerAsset, so that the line below is logged only for a
    // bitmap that is really stored.
    if (taken(name)) return;
    Log::write("register bitmap:" + name);
    _data[name] = std::move(pixels);
}
void AssetLibrary::registerMovieclip(const std::string& name, std::shared_ptr<display::MovieClip> animation) {
    // Stored as the base display object, the form the variant holds; getMovieClip casts it back
    // and answers null for any other display object.
    registerAsset(name, display::DisplayObjectPtr(std::move(animation)));
}
void AssetLibrary::registerGameElement(const std::string& name, GameElementPtr element) {
    registerAsset(name, display::DisplayObjectPtr(std::move(element)));
}

runtime::bitmap::BitmapDataPtr AssetLibrary::getBitmap(const std::string& name) {
    const AssetValue* v = slot(name);
    if (!v) {
        Log::write("ERROR NOT HERE:" + name);
        return nullptr;
    }
    // A name may hold a Bitmap object or bare pixel data, and both answer pixels. Any other kind
    // of asset gives null without a log line.
    if (auto* object = std::get_if<display::DisplayObjectPtr>(v))
        if (auto bitmap = std::dynamic_pointer_cast<display::Bitmap>(*object)) return bitmap->bitmapData();
    auto* pixels = std::get_if<runtime::bitmap::BitmapDataPtr>(v);
    return pixels ? *pixels : nullptr;
}

std::shared_ptr<display::MovieClip> AssetLibrary::getMovieClip(const std::string& name) {
    return std::dynamic_pointer_cast<display::MovieClip>(objectIn(name));
}

runtime::sound::SoundPtr AssetLibrary::getSoundAsset(const std::string& name) {
    const AssetValue* v = slot(name);
    auto* p = v ? std::get_if<runtime::sound::SoundPtr>(v) : nullptr;
    return p ? *p : nullptr;
}

DataArrayPtr AssetLibrary::getDataArray(const std::string& name) {
    const AssetValue* v = slot(name);
    auto* p = v ? std::get_if<DataArrayPtr>(v) : nullptr;
    return p ? *p : nullptr;
}

GameElementPtr AssetLibrary::getGameElement(const std::string& name) {
    return std::dynamic_pointer_cast<GameElement>(objectIn(name));
}

void AssetLibrary::downloadImage(const std::string& name, const std::string& url) {
    queue(std::make_shared<AssetDownloadImageOrSWF>(name, url));
}

void AssetLibrary::downloadSound(const std::string& name, const std::string& url) {
    queue(std::make_shared<AssetDownloadSound>(name, url));
}

void AssetLibrary::queue(std::shared_ptr<AssetDownload> download) {
    Log::write("Queue: " + download->url);
    // Counted before queueStep, which computes the progress from this length.
    _queueLength += 1;
    _remoteAssetQueue.push_back(std::move(download));
    queueStep();
}

void AssetLibrary::queueStep() {
    // While a download runs, a new one only waits; finishStep comes back here to start it.
    if (_downloading) return;
    if (_remoteAssetQueue.empty()) {
        _queueLength = 0;
        // An empty queue ends the list, so the next download queued starts with the full decoding
        // budget.
        decoded_ = 0;
        Log::write("Done downloading!");
        GameState::set("downloadingAssets", false);
        GameState::set("externalAssetDownloadPercent", 1.0);
        return;
    }
    _downloading = true;
    running_ = _remoteAssetQueue.front();
    _remoteAssetQueue.pop_front();
    running_->onFinish = [](AssetDownload& d) { finishStep(d); };
    // Completions always come on a later frame, so nothing below is overtaken by them.
    running_->download();
    Log::write("Download: " + running_->url);
    // Must be zero before the overall figure is computed below; a leftover 1 from the previous
    // download would count the new one as already finished.
    GameState::set("assetDownloadPercent", 0.0);
    GameState::set("downloadingAssets", true);
    GameState::set("externalAssetDownloadPercent", externalAssetDownloadPercent());
}

// Reached after success and failure alike, so one failed download does not stop the queue.
void AssetLibrary::finishStep(AssetDownload& download) {
    if (download.error) Log::write("Download asset error: " + download.name + " (" + download.url + ")");
    Log::write("Download complete, percent: " + NumberText::format(externalAssetDownloadPercent()));
    // Cleared before queueStep, which would otherwise return at once and leave the remaining
    // downloads waiting.
    _downloading = false;
    // The record stays alive until its own handler returns (it holds itself meanwhile).
    running_.reset();
    queueStep();
}

void AssetLibrary::updateDownloadedPercent() {
    GameState::set("externalAssetDownloadPercent", externalAssetDownloadPercent());
}

// The comparison comes first because the sizes are unsigned: subtracting a larger count would wrap
// round to a huge allowance.
size_t AssetLibrary::decodingLeft() { return decoded_ >= listBudget_ ? 0 : listBudget_ - decoded_; }

void AssetLibrary::countDecoded(size_t bytes) { decoded_ += bytes; }

double AssetLibrary::externalAssetDownloadPercent() {
    if (_queueLength == 0) return 1;
    const double waiting = double(_remoteAssetQueue.size());
    const double f = GameState::getNumber("assetDownloadPercent");
    // Finished downloads count whole and the running one by its fraction. With 3 queued, 1 waiting
    // and the running one at 0.5, this is (3 - 1 - 1 + 0.5) / 3 = 0.5.
    return (double(_queueLength) - waiting - 1 + f) / double(_queueLength);
}

void AssetLibrary::reset() {
    _data.clear();
    _remoteAssetQueue.clear();
    _downloading = false;
    _queueLength = 0;
    // If this was the last reference, the record's destructor also cancels its decoding.
    running_.reset();
    decoded_ = 0;
    listBudget_ = LIST_DECODING_BUDGET;
    ExternalAssetList::reset();
    WebFetch::reset();
    runtime::net::DownloadDecoder::reset();
}

} // namespace engine::core
