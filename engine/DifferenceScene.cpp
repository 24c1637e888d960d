/*
 * Runs one puzzle: it draws which patches are in play, deals them start and end states so that the
 * two pictures differ, lays the pictures out, and keeps the time and the count of finds. Scenes
 * come from create, because the constructor alone leaves both pictures null. setBitmaps and
 * prepareDifferences then fill the pictures, and beginShowingScene starts the clock, which
 * publishes its progress through GameState. The draws go through random(), so an external
 * interface can supply them. Hints and finds are passed on to the pictures.
 */
#include "engine/DifferenceScene.h"

#include "engine/DifferenceArea.h"
#include "engine/DifferenceEvent.h"
#include "engine/DifferenceImage.h"
#include "engine/ExternalAPIManager.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/SceneConfig.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"
#include "runtime/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

using runtime::bitmap::BitmapDataPtr;
using runtime::geom::Rect;

namespace {
constexpr double DEFAULT_DISPLAY_COUNT = 5;
constexpr double DEFAULT_GAP = 2;
constexpr uint32_t BLACK = 0x000000;

// Both kinds of empty are refused, so an override without a value leaves the count read from the
// XML in place.
bool holdsValue(const GameValue& v) { return !v.isAbsent() && !v.isNoValue(); }
} // namespace

// Two steps are needed: a weak pointer to the scene can be taken only once make_shared has
// returned, so the pictures cannot be built in the constructor. They hold the scene weakly because
// the scene owns them.
std::shared_ptr<DifferenceScene> DifferenceScene::create(const std::shared_ptr<GameInterface>& gameInterface,
                                                         pugi::xml_node myData) {
    auto scene = std::make_shared<DifferenceScene>(Passkey{}, gameInterface, myData);
    std::weak_ptr<DifferenceScene> weak = scene;
    scene->orgImage = std::make_shared<DifferenceImage>(weak, gameInterface, myData);
    scene->difImage = std::make_shared<DifferenceImage>(weak, gameInterface, myData);
    // The clock is a member of the scene, so a strong capture here would let the scene keep itself
    // alive.
    scene->timer.addEventListener(runtime::events::Event::TIMER, [weak](runtime::events::Event&) {
        if (auto self = weak.lock()) self->clockTick();
    });
    // Child order is drawing order: the separator comes last so that it can cover the inner edges
    // of the pictures.
    scene->addChild(scene->background_);
    scene->addChild(scene->orgImage);
    scene->addChild(scene->difImage);
    scene->addChild(scene->separator_);
    return scene;
}

DifferenceScene::DifferenceScene(Passkey, const std::shared_ptr<GameInterface>& gameInterface, pugi::xml_node data)
    : myData(data), difAreaData(SceneConfig::difAreas(data)), transition(data.attribute("transition").value()),
      timer(1000, false, 0), gameInterface(gameInterface), timeLimit(data.attribute("timelimit").value()),
      sceneType(data.attribute("type").value()), failScene(data.attribute("failscene").value()),
      isFinal(SceneConfig::isTrue(data.attribute("final")) || SceneConfig::isTrue(data.attribute("end"))),
      background_(std::make_shared<runtime::display::Shape>()),
      separator_(std::make_shared<runtime::display::Shape>()) {
    readCounts();
}

// Called at this level because a virtual call made from a base destructor would no longer reach
// this class's onDispose.
DifferenceScene::~DifferenceScene() { dispose(); }

// Null once the game screen is gone, so callers test the result.
std::shared_ptr<GameInterface> DifferenceScene::screen() const { return gameInterface.lock(); }

double DifferenceScene::random() {
    if (ExternalAPIManager::REFERENCE) return ExternalAPIManager::REFERENCE->random();
    return runtime::core::Random::next();
}

// The overrides are read last and taken as they are: the fallback to the default applies to the
// XML count only, so an override of 0 stays 0 and leaves just the forced patches in play.
void DifferenceScene::readCounts() {
    numDifferences = SceneConfig::number(myData.attribute("displaycount"));
    // NaN stays: a display count that is no number puts only the forced patches in play.
    if (numDifferences <= 0) numDifferences = DEFAULT_DISPLAY_COUNT;
    findCount = SceneConfig::number(myData.attribute("findcount"));
    if (GameValue v = GameState::get("overrideDisplayCount"); holdsValue(v)) numDifferences = v.toNumber();
    if (GameValue v = GameState::get("overrideFindCount"); holdsValue(v)) findCount = v.toNumber();
}

void DifferenceScene::setBitmaps(const BitmapDataPtr& picture) {
    orgImage->showBitmap(picture);
    difImage->showBitmap(picture);
    updateLayout();
}

// Forced patches enter whatever their difficulty and use up part of the count: with a count of 5
// and 2 forced, 3 are drawn from the pool. If the forced ones alone reach the count, nothing is
// drawn, but none is dropped either. A mode other than "hard" or "normal" leaves the pool empty.
// The areas are read from difAreaData, which must already hold the list that n was taken from.
std::vector<int> DifferenceScene::generateRandomSelections(double count, size_t n) const {
    const GameValue mode = GameState::get("difficultyMode");
    std::vector<int> chosen, pool;
    for (size_t k = 0; k < n && k < difAreaData.size(); ++k) {
        pugi::xml_node area = difAreaData[k];
        std::string difficulty = area.attribute("difficulty").value();
        if (difficulty.empty()) difficulty = "normal";
        if (SceneConfig::isTrue(area.attribute("alwaysInclude")))
            chosen.push_back(int(k));
        else if ((mode.isText("hard") && difficulty == "hard") || (mode.isText("normal") && difficulty == "normal"))
            pool.push_back(int(k));
    }
    // The count is compared with all n areas, not with the pool, so here the whole pool goes in
    // without a draw and in document order.
    if (count >= double(n)) {
        chosen.insert(chosen.end(), pool.begin(), pool.end());
        return chosen;
    }
    // Drawing without replacement: each picked entry leaves the pool, so no index comes twice.
    // With 3 entries left, a draw of 0.7 gives floor(2.1) = 2, the last one. The loop also ends
    // when the pool runs dry, so fewer patches than asked for may result.
    while (double(chosen.size()) < count && !pool.empty()) {
        // min: a product that rounds up to the size still names the last entry.
        const auto at = std::min(size_t(std::floor(random() * double(pool.size()))), pool.size() - 1);
        chosen.push_back(pool[at]);
        pool.erase(pool.begin() + std::ptrdiff_t(at));
    }
    return chosen;
}

void DifferenceScene::prepareDifferences(const std::vector<pugi::xml_node>& areas,
                                         const std::vector<BitmapDataPtr>& pictures, const std::string& correctSide) {
    // Must come before the selection, which reads the areas from this member.
    difAreaData = areas;
    const size_t n = areas.size();
    const std::vector<int> chosen = generateRandomSelections(numDifferences, n);
    // With p = 1 no draw exceeds p, so a patch in play starts true on picture 1 and false on
    // picture 2 and ends true on both. With p = 0 the starts are the same but both ends are false,
    // unless a draw is exactly 0. Other text leaves the outcome to chance.
    const double p = correctSide == "1" ? 0 : correctSide == "2" ? 1 : 0.5;

    std::vector<bool> active(n, false), start1(n), end1(n), start2(n), end2(n);
    for (size_t k = 0; k < n; ++k) {
        // Both pictures get the same value, so a patch that is not in play makes no difference
        // between them. The hidden attribute acts only here: the loop below overwrites these
        // states for the chosen patches.
        bool shown = random() > 1 - p;
        if (SceneConfig::isTrue(areas[k].attribute("hidden"))) shown = false;
        start1[k] = end1[k] = start2[k] = end2[k] = shown;
    }
    for (int k : chosen) {
        active[k] = true;
        // Both branches give the pictures opposite starts. The common end state !s equals picture
        // 2's start in the first branch and picture 1's in the second, so a find changes just one
        // picture. At p = 0.5, draws of 0.8 and 0.3 give s = true, start1 = false, start2 = true
        // and both ends false: picture 2 changes.
        const bool s = random() > p;
        if (random() > p) {
            start1[k] = s;
            start2[k] = !s;
        } else {
            start1[k] = !s;
            start2[k] = s;
        }
        end1[k] = end2[k] = !s;
    }
    // The patches must exist before their states are handed out by index. SCENE_START goes out
    // after the last layout, so its listeners find patches, states and positions in place.
    receiveDifferenceAreas(areas, pictures);
    receiveStates(active, start1, end1, start2, end2);
    updateLayout();
    DifferenceEvent started(DifferenceEvent::SCENE_START);
    dispatchEvent(started);
}

void DifferenceScene::receiveDifferenceAreas(const std::vector<pugi::xml_node>& areas,
                                             const std::vector<BitmapDataPtr>& pictures) {
    orgImage->receiveDifferenceAreas(areas, pictures);
    difImage->receiveDifferenceAreas(areas, pictures);
    updateLayout();
}

void DifferenceScene::receiveStates(const std::vector<bool>& active, const std::vector<bool>& start1,
                                    const std::vector<bool>& end1, const std::vector<bool>& start2,
                                    const std::vector<bool>& end2) {
    orgImage->receiveStates(active, start1, end1);
    difImage->receiveStates(active, start2, end2);
    updateLayout();
}

// Can be run any number of times, since positions are set afresh and the shapes cleared first.
// Each run with a base picture sends LAYOUT_CHANGED, several times during one prepareDifferences,
// so listeners must bear repeats. Without a base picture the orientation stays as it was and no
// event is sent.
void DifferenceScene::updateLayout() {
    const double w = GameInterface::sceneWidth, h = GameInterface::sceneHeight;
    // Resets y as well; without it the lift below would add up from one layout to the next.
    orgImage->setPosition(0, 0);
    const pugi::xml_node menu = SceneConfig::menuById("interface");
    const double hGap = menu.attribute("hGap") ? SceneConfig::number(menu.attribute("hGap")) : DEFAULT_GAP;
    const double vGap = menu.attribute("vGap") ? SceneConfig::number(menu.attribute("vGap")) : DEFAULT_GAP;

    if (const BitmapDataPtr base = orgImage->basePicture()) {
        auto& bar = separator_->graphics();
        bar.clear();
        bar.beginFill(BLACK);
        // Wide pictures are stacked; square ones go side by side with the tall ones. In a scene
        // 600 high with a gap of 2, the bar covers 299 to 301 and picture 2 starts at 301.
        if (base->width() > base->height()) {
            orientation = "topBottom";
            difImage->setPosition(0, h / 2 + vGap / 2);
            bar.drawRect(0, h / 2 - vGap / 2, w, vGap);
        } else {
            orientation = "leftRight";
            difImage->setPosition(w / 2 + hGap / 2, 0);
            // Pictures taller than the scene area move up, shorter ones down: centred vertically.
            const double lift = (base->height() - h) / 2;
            // A picture 700 high in an area 600 high moves up by 50, one 500 high moves down by
            // 50.
            orgImage->setY(orgImage->y() - lift);
            difImage->setY(difImage->y() - lift);
            // Changes only the bar, not the place of picture 2: a value above hGap makes the bar
            // overlap both pictures.
            const double barWidth =
                menu.attribute("hGapDrawOver") ? SceneConfig::number(menu.attribute("hGapDrawOver")) : hGap;
            bar.drawRect(w / 2 - barWidth / 2, 0, barWidth, h);
        }
        bar.endFill();
        auto& fill = background_->graphics();
        fill.clear();
        fill.beginFill(BLACK);
        fill.drawRect(0, 0, w, h);
        fill.endFill();
        DifferenceEvent changed(DifferenceEvent::LAYOUT_CHANGED);
        dispatchEvent(changed);
    }
    // Cuts off what reaches past the scene area, such as the ends of a picture taller than it.
    setClipRect(Rect{0, 0, w, h});
}

Rect DifferenceScene::getOrgRect() const {
    return {orgImage->x(), orgImage->y(), orgImage->width(), orgImage->height()};
}

Rect DifferenceScene::getDifRect() const {
    return {difImage->x(), difImage->y(), difImage->width(), difImage->height()};
}

// Uses the base picture's size, not the displayed size, which items on the picture could alter. In
// a scene 800 wide with a gap of 2, pictures 500 wide give 0 to 500 and 401 to 800; the cut at 400
// shortens the first to 0 to 400. The cut follows the orientation of the last layout.
PictureRects DifferenceScene::getInputRects() const {
    const BitmapDataPtr base = orgImage->basePicture();
    if (!base) return {};
    const double w = GameInterface::sceneWidth, h = GameInterface::sceneHeight;
    const Rect area{0, 0, w, h};
    const double bw = base->width(), bh = base->height();
    PictureRects r{Rect{orgImage->x(), orgImage->y(), bw, bh}.intersected(area),
                   Rect{difImage->x(), difImage->y(), bw, bh}.intersected(area)};
    if (r.org.intersects(r.dif)) {
        if (orientation == "topBottom") {
            r.org = r.org.intersected({0, 0, w, h / 2});
            r.dif = r.dif.intersected({0, h / 2, w, h - h / 2});
        } else {
            r.org = r.org.intersected({0, 0, w / 2, h});
            r.dif = r.dif.intersected({w / 2, 0, w - w / 2, h});
        }
    }
    return r;
}

// A level other than 0, 1 or 2 leaves timeAllowed and hintsOn untouched.
void DifferenceScene::beginShowingScene() {
    const double level = GameState::get("difficultyLevel").toNumber();
    const double allowed = level == 0 ? 150 : level == 1 ? 120 : level == 2 ? 90 : -1;
    if (allowed > 0) {
        GameState::set("timeAllowed", allowed);
        GameState::set("hintsOn", "true");
    }
    timer.start();
    // Publishes the time left at once instead of a second later.
    clockTick();
}

void DifferenceScene::finishShowingScene() { timer.stop(); }

// With 150 seconds allowed, t = 30 gives timeLeft 0.8 and secondsLeft 120. At t = 150 both are 0
// but time is not up yet; the timeout branch is first reached at t = 151.
void DifferenceScene::clockTick() {
    const double t = std::trunc(timer.time);
    const double allowed = GameState::get("timeAllowed").toNumber();
    if (t <= allowed) {
        // No time allowed leaves no time: 0, not the NaN of 0 / 0.
        const double left = allowed == 0 ? 0 : std::max(1 - t / allowed, 0.0);
        GameState::set("timeLeft", left);
        GameState::set("secondsLeft", allowed - t);
        return;
    }
    const pugi::xml_attribute onTimeout = core::DataXML::getConfig("timeBonus").attribute("onTimeout");
    // Without a timeout action the clock simply runs on.
    if (!onTimeout) return;
    // Copied and the clock stopped before the action runs: stopping afterwards could halt a clock
    // that the action itself had started.
    const std::string action = onTimeout.value();
    finishShowingScene();
    core::ActionManager::doAction(action);
}

BitmapDataPtr DifferenceScene::getBitmapData(const std::string& name) {
    const DifferenceImage* picture = name == "currentOrg"   ? orgImage.get()
                                     : name == "currentDif" ? difImage.get()
                                                            : nullptr;
    if (!picture) return nullptr;
    // The size is cut to whole pixels, and the opaque black fill shows wherever the picture draws
    // nothing.
    auto shot =
        std::make_shared<runtime::bitmap::BitmapData>(int(picture->width()), int(picture->height()), false, 0xFF000000);
    shot->draw(*picture);
    return shot;
}

// The second picture is asked only if the first gave no hint, so one call shows at most one.
bool DifferenceScene::showHint(int level) {
    // Holds the scene for the length of the call, so the references to its pictures stay valid
    // even if the hint leads to its release.
    auto keep = std::static_pointer_cast<DifferenceScene>(shared_from_this());
    const bool orgFirst = random() > 0.5;
    DifferenceImage& first = orgFirst ? *orgImage : *difImage;
    DifferenceImage& second = orgFirst ? *difImage : *orgImage;
    return first.showHint(level) || second.showHint(level);
}

// Both pictures go through the transition, whichever was clicked. The count rises before the game
// screen is told, so the screen sees a number that includes this find.
void DifferenceScene::foundDifference(DifferenceArea& patch, int index) {
    auto keep = std::static_pointer_cast<DifferenceScene>(shared_from_this());
    orgImage->foundDifference(patch, index);
    difImage->foundDifference(patch, index);
    foundNumber += 1;
    if (auto gi = screen()) gi->foundDifference(patch);
}

// The pictures can still be null if create failed before making them.
void DifferenceScene::onDispose() {
    timer.stop();
    if (orgImage) orgImage->dispose();
    if (difImage) difImage->dispose();
}

} // namespace engine
