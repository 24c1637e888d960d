#pragma once
// Anything whose numeric properties can be animated by name.
#include <string_view>

namespace runtime::tween {

class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    // False when the target has no numeric property of that name.
    virtual bool getTweenProperty(std::string_view name, double& value) const = 0;
    virtual bool setTweenProperty(std::string_view name, double value) = 0;
};

} // namespace runtime::tween
