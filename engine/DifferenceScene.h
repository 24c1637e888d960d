#pragma once
// One puzzle of the game: a base picture shown twice (picture 1 and picture 2), the patches
// that make their differences, the random choice of the patches in play, the layout of the
// two pictures in the scene area, and the scene clock.
#include "engine/CaptureInterface.h"
#include "engine/TarnwickTimer.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace engine {

class DifferenceArea;
class DifferenceImage;
class GameInterface;

// The rectangles of the scene area that take the clicks of picture 1 and picture 2.
struct PictureRects {
    runtime::geom::Rect org, dif;
};

class DifferenceScene : public runtime::display::Sprite, public CaptureInterface, public runtime::core::Disposable {
    struct Passkey {};

public:
    // A scene of the game screen made from its imageSet element: both pictures, no base
    // picture and no patch yet; the display and find counts are read (readCounts).
    static std::shared_ptr<DifferenceScene> create(const std::shared_ptr<GameInterface>& gameInterface,
                                                   pugi::xml_node myData);
    DifferenceScene(Passkey, const std::shared_ptr<GameInterface>& gameInterface, pugi::xml_node myData);
    ~DifferenceScene() override;

    std::shared_ptr<DifferenceImage> orgImage, difImage;
    pugi::xml_node myData;
    std::vector<pugi::xml_node> difAreaData;
    // How many patches are in play, and how many finds complete the scene.
    double numDifferences = 5;
    double findCount = 0;
    // Patches found in this play.
    int foundNumber = 0;
    // The scene has been prepared (set by the game screen).
    bool loaded = false;
    std::string transition;
    // "topBottom" or "leftRight": the last layout made.
    std::string orientation;
    // Seconds counted up on a 1000 ms period.
    TarnwickTimer timer;
    std::weak_ptr<GameInterface> gameInterface;
    // Copies of attributes that nothing reads.
    std::string timeLimit, sceneType, failScene;
    bool isFinal = false;

    // The display count (displaycount, 5 for absent, 0 or less) and the find count (findcount),
    // then the overrides overrideDisplayCount and overrideFindCount while they hold a value.
    void readCounts();

    // Both pictures show the base picture.
    void setBitmaps(const runtime::bitmap::BitmapDataPtr& picture);
    // The random choice of the patches in play and their start and end states on both pictures.
    void prepareDifferences(const std::vector<pugi::xml_node>& areas,
                            const std::vector<runtime::bitmap::BitmapDataPtr>& pictures,
                            const std::string& correctSide = "");
    void receiveDifferenceAreas(const std::vector<pugi::xml_node>& areas,
                                const std::vector<runtime::bitmap::BitmapDataPtr>& pictures);
    // By patch index: picture 1 takes (active, start1, end1), picture 2 (active, start2, end2).
    void receiveStates(const std::vector<bool>& active, const std::vector<bool>& start1, const std::vector<bool>& end1,
                       const std::vector<bool>& start2, const std::vector<bool>& end2);
    void updateLayout();

    // The patch indexes in play: the forced ones in document order, then drawn ones.
    std::vector<int> generateRandomSelections(double count, size_t n) const;

    // Position and displayed size of each picture, in scene coordinates.
    runtime::geom::Rect getOrgRect() const;
    runtime::geom::Rect getDifRect() const;
    // Each picture's base-picture area clipped to the scene area and, where the two would still
    // overlap, to the centre line of the separator, so no point lies in both.
    PictureRects getInputRects() const;

    // Sets the time allowed by difficultyLevel, starts the clock and computes the time left.
    void beginShowingScene();
    void finishShowingScene();

    // "currentOrg" or "currentDif": an opaque snapshot of that picture; null for other names.
    runtime::bitmap::BitmapDataPtr getBitmapData(const std::string& name) override;

    // A hint of level 1, 2 or 3 on one of the pictures; false when none could be shown.
    bool showHint(int level);
    // A find of the patch at `index`, clicked on one of the pictures.
    void foundDifference(DifferenceArea& patch, int index);

    // The shared random source of play: a number in [0, 1).
    static double random();

private:
    // The end of the scene's behaviour: the clock stops, the pictures' patches and item screens end.
    void onDispose() override;
    void clockTick();
    std::shared_ptr<GameInterface> screen() const;

    std::shared_ptr<runtime::display::Shape> background_, separator_;
};

} // namespace engine
