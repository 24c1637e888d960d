#pragma once
// Something that gives snapshots of its pictures by name.
#include "runtime/bitmap/BitmapData.h"

#include <string>

namespace engine {

class CaptureInterface {
public:
    virtual ~CaptureInterface() = default;
    // A new picture of what the named picture shows now; null for an unknown name.
    virtual runtime::bitmap::BitmapDataPtr getBitmapData(const std::string& name) = 0;
};

} // namespace engine
