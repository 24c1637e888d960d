#pragma once
// One of the two pictures of a scene: the base picture at the bottom, the patch layer with this
// picture's own patches above it, and on top the items that the scene's imageSet element
// places on the picture. Decides what a click on the picture means (the hit test) and which
// patch a hint points at.
#include "engine/core/ActionInterface.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace engine {
namespace menu {
class MenuScreen;
}

class DifferenceArea;
class DifferenceScene;
class GameInterface;

class DifferenceImage : public runtime::display::Sprite,
                        public core::ActionInterface,
                        public runtime::core::Disposable {
public:
    DifferenceImage(std::weak_ptr<DifferenceScene> scene, std::weak_ptr<GameInterface> gameInterface,
                    pugi::xml_node myData);
    ~DifferenceImage() override;

    std::weak_ptr<DifferenceScene> difScene;
    std::weak_ptr<GameInterface> gameInterface;
    pugi::xml_node myData;
    // The base picture shown, bottom layer; null before the first showBitmap.
    std::shared_ptr<runtime::display::Bitmap> currentBitmap;
    // The items placed on this picture.
    std::shared_ptr<menu::MenuScreen> menuScreen;
    // This picture's patches; list position = patch index.
    std::vector<std::shared_ptr<DifferenceArea>> differenceAreas;
    std::vector<pugi::xml_node> difAreaData;

    // Replaces the base picture, then builds the item screen anew.
    void showBitmap(const runtime::bitmap::BitmapDataPtr& picture);
    // Disposes the item screen and builds a new one from the current scene's imageSet element.
    void createMenuItems();
    // Drops the patches, builds the item screen anew and makes one patch per patch picture
    // that has its difArea element.
    void receiveDifferenceAreas(const std::vector<pugi::xml_node>& areas,
                                const std::vector<runtime::bitmap::BitmapDataPtr>& pictures);
    void receiveStates(const std::vector<bool>& active, const std::vector<bool>& start, const std::vector<bool>& end);
    runtime::bitmap::BitmapDataPtr basePicture() const;

    // A click at (x, y) in picture coordinates: an item on the picture takes it, or the nearest
    // valid patch within the click tolerance, or it is a miss.
    void registerClick(double x, double y);
    // The patch at `index` of this picture goes through its found transition.
    void foundDifference(DifferenceArea& clicked, int index);
    // Tries the patches from a random one on, wrapping round; false when none took the hint.
    bool showHint(int level);
    // Nothing hands a picture an action.
    void performAction(const std::string& actionData) override { (void)actionData; }

private:
    // The end of the item screen and of the patches' behaviour.
    void onDispose() override;
    void disposeMenuScreen();
    void removePatches();

    std::shared_ptr<runtime::display::Sprite> patchLayer_, itemLayer_;
};

} // namespace engine
