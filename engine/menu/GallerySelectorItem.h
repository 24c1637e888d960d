#pragma once
// The widget of the item type "gallerySelector": one row of thumbnails cut out of the scene
// pictures (each scene's `thumbArea`), bound to the game-state key `galleryScene`. Choosing one
// writes its scene's index into the key; the one whose index the key holds is lit. A row
// narrower than the item is centred, on the item's `backgroundColor` when one is given.
#include "engine/core/DataArray.h"
#include "engine/menu/ImageSelectorThumb.h"
#include "engine/menu/MenuItemBase.h"
#include "engine/menu/ThumbGrid.h"

#include <optional>
#include <vector>

namespace engine::menu {

class GallerySelectorItem : public MenuItemBase {
public:
    static constexpr double ROW_MAX_WIDTH = 1000;

    void dispose() override;
    void positionThumbs();

    // One entry per scene, null for a scene that has no gallery thumbnail.
    const std::vector<ImageSelectorThumbPtr>& sceneThumbArray() const { return sceneThumbArray_; }
    const std::shared_ptr<runtime::display::Sprite>& thumbLayer() const { return thumbLayer_; }
    double maxSceneHeight() const { return maxSceneHeight_; }
    // The rectangle of scene `index`'s picture that its gallery thumbnail shows, clipped to the
    // picture; none when the scene has no thumbnail (a size that is not a positive number).
    static std::optional<runtime::geom::Rect> thumbArea(int index, const runtime::bitmap::BitmapData& picture);

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
    void checkStates() override;

private:
    void fillSceneThumbArray();

    ThumbGrid grid_;
    double availableWidth_ = 0, availableHeight_ = 0, maxSceneWidth_ = 0, maxSceneHeight_ = 0;
    core::DataArrayPtr imageArray_;
    size_t totalScenes_ = 0;
    std::vector<ImageSelectorThumbPtr> sceneThumbArray_;
    std::shared_ptr<runtime::display::Sprite> thumbLayer_;
};

} // namespace engine::menu
