#pragma once
// The widget of the item type "sceneViewer": a scene's picture fitted and centred in a box. Its
// index is an arithmetic text (placeholders allowed) evaluated every frame; the picture changes
// as soon as the value does. An index that names no scene shows no picture.
#include "engine/CaptureInterface.h"
#include "engine/core/DataArray.h"
#include "engine/menu/MenuItemBase.h"

#include <memory>
#include <string>

namespace engine::menu {

class SceneViewItem : public MenuItemBase {
public:
    static constexpr const char* ORIGINAL_IMAGE = "originalImage";

    const std::string& mode() const { return mode_; }
    double myID() const { return myID_; }
    double currentID() const { return currentID_; }
    const std::shared_ptr<runtime::display::Sprite>& myBitmapSprite() const { return myBitmapSprite_; }
    const runtime::bitmap::BitmapDataPtr& myBitmapData() const { return myBitmapData_; }
    // The scene object held in modes other than "originalImage" (null when there was none).
    const std::shared_ptr<CaptureInterface>& scene() const { return scene_; }

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
    void checkStates() override;

private:
    void showImage();
    void constrain();
    bool fits() const { return constrainText_ != "false"; }

    std::string mode_ = ORIGINAL_IMAGE;
    std::string constrainText_;
    double myWidth_ = 1000, myHeight_ = 650;
    double myID_ = 0, currentID_ = 0;
    std::shared_ptr<runtime::display::Sprite> myBitmapSprite_;
    runtime::bitmap::BitmapDataPtr myBitmapData_;
    core::DataArrayPtr imageArray_, sceneArray_;
    std::shared_ptr<CaptureInterface> scene_;
    bool built_ = false;
};

} // namespace engine::menu
