#pragma once
// What one slot of the asset library holds: nothing, pixel data (downloads), a display object
// (a picture wrapping pixel data, an animation, a game element), a sound, or a data array.
#include "engine/core/DataArray.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/sound/Sound.h"

#include <variant>

namespace engine::core {

using AssetValue = std::variant<std::monostate, runtime::bitmap::BitmapDataPtr, runtime::display::DisplayObjectPtr,
                                runtime::sound::SoundPtr, DataArrayPtr>;

} // namespace engine::core
