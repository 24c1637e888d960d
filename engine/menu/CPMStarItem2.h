#pragma once
// The widget of the item type "cpmstar2": the ad slot of "cpmstar", asking for its ad by a
// content-spot id, the text as configured.
#include "engine/menu/CPMStarItem.h"

#include <string>

namespace engine::menu {

class CPMStarItem2 : public CPMStarItem {
public:
    const std::string& contentSpotId() const { return contentSpotId_; }

protected:
    friend class MenuItemBase;
    using CPMStarItem::CPMStarItem;
    void readIds() override;
    std::string query() const override;

private:
    std::string contentSpotId_;
};

} // namespace engine::menu
