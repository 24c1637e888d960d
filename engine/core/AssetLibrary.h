#pragma once
// The module's one registry of assets: pictures, animations, sounds, game elements and data
// arrays, found by a text name, plus the download queue that fetches assets from the web one
// at a time and writes its progress into the game state.
#include "engine/core/AssetDownload.h"
#include "engine/core/AssetValue.h"
#include "engine/core/DataArray.h"
#include "engine/core/GameElement.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/sound/Sound.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

namespace engine::core {

class AssetLibrary {
public:
    // The open map: the manifests write into it directly (last write wins, nothing logged).
    static inline std::unordered_map<std::string, AssetValue> _data;

    // Registrations: the first one of a name wins; a later one is refused and logged.
    static void registerAsset(const std::string& name, AssetValue value);
    static void registerDataArray(const std::string& name, DataArrayPtr list);
    static void registerSoundAsset(const std::string& name, runtime::sound::SoundPtr sound);
    static void registerBitmap(const std::string& name, runtime::bitmap::BitmapDataPtr pixels);
    static void registerMovieclip(const std::string& name, std::shared_ptr<runtime::display::MovieClip> animation);
    static void registerGameElement(const std::string& name, GameElementPtr element);

    // Lookups answer the stored instance itself (never a copy), or null; only getBitmap logs a miss.
    [[nodiscard]] static runtime::bitmap::BitmapDataPtr getBitmap(const std::string& name);
    [[nodiscard]] static std::shared_ptr<runtime::display::MovieClip> getMovieClip(const std::string& name);
    [[nodiscard]] static runtime::sound::SoundPtr getSoundAsset(const std::string& name);
    [[nodiscard]] static DataArrayPtr getDataArray(const std::string& name);
    [[nodiscard]] static GameElementPtr getGameElement(const std::string& name);

    // Queue a download registered under `name` when it arrives.
    static void downloadImage(const std::string& name, const std::string& url);
    static void downloadSound(const std::string& name, const std::string& url);
    // Writes the overall progress into `externalAssetDownloadPercent`.
    static void updateDownloadedPercent();
    // The overall progress of the queue: 1 when nothing is queued.
    static double externalAssetDownloadPercent();
    // The download that runs now, or null; its transfer reports its bytes to it.
    static const std::shared_ptr<AssetDownload>& runningDownload() { return running_; }

    // What the downloads of one asset list may decode in all, counted from the first download
    // queued after the queue was last empty: 256 MiB unless a test set less.
    static constexpr size_t LIST_DECODING_BUDGET = size_t(256) << 20;
    static size_t listDecodingBudget() { return listBudget_; }
    static void setListDecodingBudgetForTests(size_t bytes) { listBudget_ = bytes; }
    // What is left of it, and a decoded download taking its share.
    static size_t decodingLeft();
    static void countDecoded(size_t bytes);

    // Tests: an empty registry and an idle queue (a running download, its decoding and a
    // pending external list are dropped), and the whole decoding budget again.
    static void reset();

private:
    static bool taken(const std::string& name);
    static void queue(std::shared_ptr<AssetDownload> download);
    static void queueStep();
    static void finishStep(AssetDownload& download);

    static inline std::deque<std::shared_ptr<AssetDownload>> _remoteAssetQueue;
    static inline bool _downloading = false;
    static inline int32_t _queueLength = 0;
    // The running download, owned here while it runs.
    static inline std::shared_ptr<AssetDownload> running_;
    static inline size_t listBudget_ = LIST_DECODING_BUDGET;
    static inline size_t decoded_ = 0;
};

} // namespace engine::core
