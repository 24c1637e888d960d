#include "engine/DifferenceImage.h"

#include "engine/DifferenceArea.h"
#include "engine/DifferenceScene.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/SceneConfig.h"
#include "engine/menu/MenuScreen.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

using runtime::bitmap::BitmapDataPtr;

DifferenceImage::DifferenceImage(std::weak_ptr<DifferenceScene> scene, std::weak_ptr<GameInterface> gameInterface,
                                 pugi::xml_node myData)
    : difScene(std::move(scene)), gameInterface(std::move(gameInterface)), myData(myData),
      patchLayer_(std::make_shared<runtime::display::Sprite>()),
      itemLayer_(std::make_shared<runtime::display::Sprite>()) {
    addChild(patchLayer_);
    addChild(itemLayer_);
}

DifferenceImage::~DifferenceImage() { dispose(); }

BitmapDataPtr DifferenceImage::basePicture() const { return currentBitmap ? currentBitmap->bitmapData() : nullptr; }

void DifferenceImage::showBitmap(const BitmapDataPtr& picture) {
    if (currentBitmap) removeChild(currentBitmap.get());
    currentBitmap = std::make_shared<runtime::display::Bitmap>(picture, true);
    // Index 0 puts the new picture beneath the patch and item layers, which were added in the
    // constructor.
    addChildAt(currentBitmap, 0);
    createMenuItems();
}

void DifferenceImage::disposeMenuScreen() {
    if (!menuScreen) return;
    // The member is emptied before the disposal, so exit actions that come back here find no
    // screen and cannot dispose it twice.
    auto old = std::move(menuScreen);
    menuScreen.reset();
    // Its exit actions run here; an error in one must not stop this picture's own work.
    runtime::core::guarded("DifferenceImage: disposing the item screen", [&] { old->dispose(); });
    // The exit actions may already have detached the screen, hence the parent test.
    if (old->parent() == itemLayer_.get()) itemLayer_->removeChild(old.get());
}

void DifferenceImage::createMenuItems() {
    disposeMenuScreen();
    const auto screen = gameInterface.lock();
    // The game screen prepares a scene after making it current, so this is the scene's own element.
    const pugi::xml_node element = screen ? SceneConfig::imageSet(screen->currentSceneNumber) : myData;
    auto items = std::make_shared<menu::MenuScreen>(element);
    // Stored and attached before rendering, so code run by renderMenu can already find the screen;
    // the local pointer keeps it alive if it is replaced meanwhile.
    menuScreen = items;
    itemLayer_->addChild(items);
    items->renderMenu();
}

void DifferenceImage::removePatches() {
    for (auto& patch : differenceAreas) {
        patch->dispose();
        if (patch->parent() == patchLayer_.get()) patchLayer_->removeChild(patch.get());
    }
    differenceAreas.clear();
}

void DifferenceImage::receiveDifferenceAreas(const std::vector<pugi::xml_node>& areas,
                                             const std::vector<BitmapDataPtr>& pictures) {
    difAreaData = areas;
    // The list must be empty before the loop below, because each patch gets k as its index and
    // foundDifference looks it up by list position.
    removePatches();
    createMenuItems();
    // Extra entries on either side are ignored: five elements with three pictures make three
    // patches, though difAreaData keeps all five.
    const size_t count = std::min(areas.size(), pictures.size());
    auto self = std::static_pointer_cast<DifferenceImage>(shared_from_this());
    for (size_t k = 0; k < count; ++k) {
        auto patch = std::make_shared<DifferenceArea>(difScene, self, areas[k], int(k));
        patch->receiveBitmapData(pictures[k]);
        patch->setPosition(SceneConfig::number(areas[k].attribute("x")), SceneConfig::number(areas[k].attribute("y")));
        patch->points = SceneConfig::number(areas[k].attribute("points"));
        patchLayer_->addChild(patch);
        differenceAreas.push_back(patch);
    }
}

void DifferenceImage::receiveStates(const std::vector<bool>& active, const std::vector<bool>& start,
                                    const std::vector<bool>& end) {
    // Missing entries count as false, so a patch beyond the end of the lists is out of play,
    // hidden, and ends hidden.
    auto at = [](const std::vector<bool>& list, size_t k) { return k < list.size() && list[k]; };
    for (size_t k = 0; k < differenceAreas.size(); ++k) {
        differenceAreas[k]->setActive(at(active, k));
        differenceAreas[k]->setState(at(start, k));
        differenceAreas[k]->setCompleteState(at(end, k));
    }
}

namespace {
// A whole stage pixel reaches picture coordinates through the scaled scene layer a hair off
// the number it stands for (about 1e-14 at scales such as 0.6, 0.8 or 1.28). Distances this
// close count as the same, so that a click exactly on a patch's border, or exactly at the
// click tolerance, hits at every scale, and the later of two patches as near wins.
constexpr double SAME_DISTANCE = 1e-9;
} // namespace

void DifferenceImage::registerClick(double x, double y) {
    auto keep = shared_from_this();
    if (auto items = menuScreen; items && items->registerClick(x, y)) return;

    // A tolerance that is no number, or a negative one, lets no patch be picked.
    double best = GameState::get("clickTolerance").toNumber();
    std::shared_ptr<DifferenceArea> picked;
    for (const auto& patch : differenceAreas) {
        const runtime::geom::Rect r = patch->hitRect();
        const double dx = x > r.right() ? x - r.right() : x < r.x ? r.x - x : 0;
        const double dy = y > r.bottom() ? y - r.bottom() : y < r.y ? r.y - y : 0;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d <= best + SAME_DISTANCE && patch->isValid()) {
            best = std::min(best, d);
            picked = patch;
        }
    }
    if (picked)
        picked->triggerHit();
    else if (auto screen = gameInterface.lock())
        screen->badSelection();
}

void DifferenceImage::foundDifference(DifferenceArea& clicked, int index) {
    if (index < 0 || size_t(index) >= differenceAreas.size()) return;
    // A pointer of its own keeps the patch alive if the transition leads to the list being
    // cleared.
    auto patch = differenceAreas[size_t(index)];
    patch->foundDifference(clicked);
}

bool DifferenceImage::showHint(int level) {
    auto keep = shared_from_this();
    const size_t n = differenceAreas.size();
    // With four patches and a random value of 0.7, start is 2 and the order is 2, 3, 0, 1. Without
    // patches the loop never runs, so the modulo by zero is not reached.
    const auto start = size_t(std::floor(DifferenceScene::random() * double(n)));
    // A snapshot: a hint effect must not change the list being walked.
    const auto patches = differenceAreas;
    for (size_t i = 0; i < n; ++i)
        if (patches[(start + i) % n]->showHint(level)) return true;
    runtime::core::Log::write("Was not able to display a hint");
    return false;
}

void DifferenceImage::onDispose() {
    disposeMenuScreen();
    for (auto& patch : differenceAreas) patch->dispose();
}

} // namespace engine
