#pragma once
// The widget of the item type "sceneSelector": a grid of one thumbnail per scene, read from plain
// numbers of the item (area, columns, rows, gaps). Scenes past the highest scene reached are
// locked; a click on an unlocked thumbnail starts play at that scene. There is no paging: scenes
// past the grid's last cell are built but not shown.
#include "engine/core/DataArray.h"
#include "engine/menu/MenuItemBase.h"
#include "engine/menu/SceneThumb.h"
#include "engine/menu/ThumbGrid.h"

#include <vector>

namespace engine::menu {

class SceneSelectorItem : public MenuItemBase {
public:
    void dispose() override;
    // Recomputes the cell size and places every thumbnail that has a cell.
    void positionThumbs();

    const std::vector<SceneThumbPtr>& sceneThumbArray() const { return sceneThumbArray_; }
    size_t totalScenes() const { return totalScenes_; }
    double availableWidth() const { return availableWidth_; }
    double availableHeight() const { return availableHeight_; }
    double maxSceneWidth() const { return maxSceneWidth_; }
    double maxSceneHeight() const { return maxSceneHeight_; }
    const ThumbGrid& grid() const { return grid_; }

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;

private:
    void computeCells();
    void fillSceneThumbArray();

    ThumbGrid grid_;
    double availableWidth_ = 0, availableHeight_ = 0, maxSceneWidth_ = 0, maxSceneHeight_ = 0;
    core::DataArrayPtr imageArray_;
    size_t totalScenes_ = 0;
    std::vector<SceneThumbPtr> sceneThumbArray_;
};

} // namespace engine::menu
