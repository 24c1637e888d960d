/*
 * Keeps one banner as its child and replaces the object on each step. The click listener sits on
 * the view and reads banner_ when the click comes, so it serves whichever banner is then shown.
 */
#include "host/ads/HouseAdView.h"

#include "host/ads/AdAPI.h"
#include "runtime/events/MouseEvent.h"

namespace host::ads {

HouseAdView::HouseAdView() {
    setName("house ad");
    setButtonMode(true);
    show(0);
    addEventListener(runtime::events::MouseEvent::CLICK,
                     [this](runtime::events::Event&) { AdAPI::openLink(banner_->design().link); });
}

void HouseAdView::showNext() { show((index_ + 1) % HouseBanner::designs().size()); }

void HouseAdView::show(size_t index) {
    // There is no banner to remove only on the first call, from the constructor.
    if (banner_) removeChild(banner_.get());
    index_ = index;
    banner_ = std::make_shared<HouseBanner>(HouseBanner::designs()[index]);
    addChild(banner_);
}

} // namespace host::ads
