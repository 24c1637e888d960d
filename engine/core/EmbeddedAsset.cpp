#include "engine/core/EmbeddedAsset.h"

// Defined by the generated sources of the programs that embed the game's assets; a weak
// reference, so that programs which compile the engine without them still link.
extern "C" __attribute__((weak, visibility("hidden"))) const engine::core::EmbeddedAssetTable*
mw_embedded_asset_table();

namespace engine::core {

const EmbeddedAssetTable& embeddedAssets() {
    static const EmbeddedAssetTable EMPTY{nullptr, 0};
    return mw_embedded_asset_table ? *mw_embedded_asset_table() : EMPTY;
}

} // namespace engine::core
