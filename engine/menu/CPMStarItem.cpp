/*
 * Builds a black slot and, if it is visible, puts a signed ad module over it. create() reads the
 * ids before load(), because query() builds the address from them; load() wires the log listeners
 * and starts the request, and unload() undoes that. readIds() and query() are virtual as a pair,
 * so a subclass can ask with other ids through the same loading path.
 */
#include "engine/menu/CPMStarItem.h"

#include "engine/core/NumberText.h"
#include "engine/externalAPIs/LoadingScreen.h"
#include "engine/menu/ElementReader.h"
#include "runtime/core/Log.h"
#include "runtime/display/Shape.h"
#include "runtime/events/Event.h"
#include "runtime/net/ServiceSettings.h"

namespace engine::menu {

using runtime::core::Log;
namespace ev = runtime::events;

namespace {
const char* const BLOCKED = "Ad blocking software, OR url is incorrect: ";
const char* const AD_ERROR = "CPMSTAR ERROR:";
} // namespace

void CPMStarItem::readIds() {
    poolId_ = ElementReader::number(myData_, "poolID", 0);
    subPoolId_ = ElementReader::number(myData_, "subPoolID", 0);
}

std::string CPMStarItem::query() const {
    return "?poolid=" + core::NumberText::format(poolId_) + "&subpoolid=" + core::NumberText::format(subPoolId_);
}

std::string CPMStarItem::requestUrl(const std::string& adViewUrl) const { return adViewUrl + query(); }

void CPMStarItem::create() {
    MenuItemBase::create();
    readIds();
    // The black slot, beneath the item's own media.
    auto slot = std::make_shared<runtime::display::Shape>();
    slot->graphics().beginFill(0x000000, 1);
    slot->graphics().drawRect(0, 0, WIDTH, HEIGHT);
    slot->graphics().endFill();
    addChildAt(slot, 0);
    // The base's creation ran the visibility rules: a slot hidden now never asks for an ad.
    if (visible() && !externalAPIs::LoadingScreen::gameInBuilder) load();
}

void CPMStarItem::load() {
    const runtime::net::ServiceSettings& settings = runtime::net::ServiceSettings::current();
    // Returning here leaves loaded_ false, so a later unload() has nothing to undo.
    if (settings.adViewUrl.empty()) {
        Log::write(std::string(BLOCKED) + "no ad-view address (adViewUrl) is set");
        return;
    }
    const std::string url = requestUrl(settings.adViewUrl);
    adUnit_ = std::make_shared<runtime::module::Loader>();
    // Held weakly so that the loader's callbacks don't keep the slot alive; the disposed() test
    // covers a slot already disposed but still referenced elsewhere.
    std::weak_ptr<MenuItemBase> weak = self();
    completeListener_ = adUnit_->addEventListener(ev::Event::COMPLETE, [weak, url](ev::Event&) {
        if (auto w = weak.lock(); w && !w->disposed()) Log::write("CPMStarItem: ad loaded from " + url);
    });
    errorListener_ = adUnit_->addEventListener(ev::Event::IO_ERROR, [weak](ev::Event& e) {
        if (auto w = weak.lock(); w && !w->disposed())
            Log::write(std::string(BLOCKED) + static_cast<ev::ErrorEvent&>(e).text);
    });
    adUnit_->setUncaughtErrorHandler([weak](const std::string& message, const std::string& where) {
        if (auto w = weak.lock(); w && !w->disposed()) Log::write(std::string(AD_ERROR) + message + " (" + where + ")");
    });
    // Its own code domain, opened only from bytes whose signature holds; one request, no retry.
    adUnit_->loadSigned(url, settings.adViewPublicKey);
    // Set once the request is issued, not when the ad arrives: after a failed load it is still
    // true, and unload() then takes the loader out as usual.
    loaded_ = true;
    addChild(adUnit_);
}

void CPMStarItem::unload() {
    if (!loaded_) return;
    loaded_ = false;
    if (!adUnit_) return;
    adUnit_->removeEventListener(completeListener_);
    adUnit_->removeEventListener(errorListener_);
    adUnit_->unloadAndStop();
    // Removed only while it is still a child of this slot.
    if (adUnit_->parent() == this) removeChild(adUnit_.get());
    adUnit_.reset();
}

void CPMStarItem::dispose() {
    if (disposed_) return;
    // Runs before the base's disposal, while the slot still holds its loader.
    unload();
    MenuItemBase::dispose();
}

} // namespace engine::menu
