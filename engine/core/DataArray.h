#pragma once
// An ordered list kept in the asset library and shared by reference: the scene pictures
// ("images"), the lists of difference patches ("differences"), the scene objects ("scenes").
// An entry is a display object or a list of its own.
#include "runtime/display/DisplayObject.h"

#include <memory>
#include <variant>
#include <vector>

namespace engine::core {

class DataArray;
using DataArrayPtr = std::shared_ptr<DataArray>;
using DataArrayItem = std::variant<runtime::display::DisplayObjectPtr, DataArrayPtr>;

class DataArray {
public:
    std::vector<DataArrayItem> items;

    size_t size() const { return items.size(); }
    void push(DataArrayItem item) { items.push_back(std::move(item)); }
    // The entry as a display object or as a list; null when it is the other kind or out of range.
    runtime::display::DisplayObjectPtr object(size_t index) const;
    DataArrayPtr array(size_t index) const;
};

} // namespace engine::core
