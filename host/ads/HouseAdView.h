#pragma once
// The house advertisement on the screen, the module's root: one banner at a time, the next one
// on "next" (after the last, the first again), and a click on the banner asks the host to open
// the banner's link.
#include "host/ads/HouseBanner.h"
#include "runtime/display/Sprite.h"

#include <cstddef>
#include <memory>

namespace host::ads {

class HouseAdView : public runtime::display::Sprite {
public:
    HouseAdView();

    void showNext();

private:
    void show(size_t index);

    size_t index_ = 0;
    std::shared_ptr<HouseBanner> banner_;
};

} // namespace host::ads
