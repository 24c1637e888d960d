/*
 * Reads the mixed list by kind: an index past the end and an entry of the other kind both give
 * null, just like a stored null pointer.
 */
#include "engine/core/DataArray.h"

namespace engine::core {

runtime::display::DisplayObjectPtr DataArray::object(size_t index) const {
    if (index >= items.size()) return nullptr;
    auto* p = std::get_if<runtime::display::DisplayObjectPtr>(&items[index]);
    return p ? *p : nullptr;
}

DataArrayPtr DataArray::array(size_t index) const {
    if (index >= items.size()) return nullptr;
    auto* p = std::get_if<DataArrayPtr>(&items[index]);
    return p ? *p : nullptr;
}

} // namespace engine::core
