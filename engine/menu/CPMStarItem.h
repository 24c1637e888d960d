#pragma once
// The widget of the item type "cpmstar": an ad slot of 300 by 250 pixels, black until its ad
// shows. When it is visible as it is built, it loads the ad network's ad-view module once, from
// the ad-view address of the build's settings with the slot's pool and sub-pool ids as the
// query; the module runs only when its signature holds under the settings' adViewPublicKey. A
// failed load is only logged and never retried; disposing the slot unloads the ad.
#include "engine/menu/MenuItemBase.h"
#include "runtime/module/Loader.h"

#include <memory>
#include <string>

namespace engine::menu {

class CPMStarItem : public MenuItemBase {
public:
    static constexpr double WIDTH = 300, HEIGHT = 250;

    void dispose() override;
    // Drops the ad and takes its loader out of the slot.
    void unload();

    double poolId() const { return poolId_; }
    double subPoolId() const { return subPoolId_; }
    bool loaded() const { return loaded_; }
    const std::shared_ptr<runtime::module::Loader>& adUnit() const { return adUnit_; }
    // The request address: the ad-view address with the slot's query.
    std::string requestUrl(const std::string& adViewUrl) const;

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
    // The slot's ids from its element, and the query that asks for its ad.
    virtual void readIds();
    virtual std::string query() const;

private:
    void load();

    double poolId_ = 0, subPoolId_ = 0;
    bool loaded_ = false;
    std::shared_ptr<runtime::module::Loader> adUnit_;
    runtime::events::ListenerId completeListener_ = 0, errorListener_ = 0;
};

} // namespace engine::menu
