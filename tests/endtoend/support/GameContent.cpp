/*
 * Loads the generated layout, patches and transitions once in the constructor, then turns them
 * into host script text. Scene numbers index the patch and transition lists alike, so both follow
 * the order of the image sets in config.xml. Points come from the patch rectangles in stage
 * pixels, and click() turns them into script lines. The longer scripts are built from the shorter
 * ones: playToWon() strings together findAll() and the waits from sceneChangeMs(). The script text
 * relies on order, since each wait covers the change that the clicks before it set off.
 */
#include "tests/endtoend/support/GameContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace endtoend {
namespace fs = std::filesystem;

namespace {
// The click tolerance of the sample game, and a margin for the rounding of the layout.
constexpr double MISS_DISTANCE = 15 + 5;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

double distanceTo(const GameContent::Patch& p, double x, double y) {
    // Each axis gives 0 within the patch's span, otherwise the gap to the nearer edge. For a patch
    // from x 100 to 140, x = 150 gives max(-50, 0, 10) = 10.
    const double dx = std::max({p.x - x, 0.0, x - (p.x + p.width)}),
                 dy = std::max({p.y - y, 0.0, y - (p.y + p.height)});
    return std::hypot(dx, dy);
}
} // namespace

GameContent::GameContent() {
    const fs::path generated = fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated";
    const auto assets = nlohmann::json::parse(readFile(generated / "assets.json"), nullptr, false);
    pugi::xml_document config;
    // Parsing with exceptions off yields a discarded value for bad or empty text. The early return
    // then leaves scenes() at 0.
    if (assets.is_discarded() || !config.load_string(readFile(generated / "config.xml").c_str())) {
        ADD_FAILURE() << "cannot read the generated content in " << generated;
        return;
    }
    std::vector<std::vector<double>> points;
    for (pugi::xml_node set : config.child("difGame").children("imageSet")) {
        const std::string t = set.attribute("transition").value();
        transitions_.push_back(t.empty() ? "crossFade" : t);
        // One entry per image set, even one without areas, keeps this list in step with
        // transitions_.
        points.emplace_back();
        for (pugi::xml_node area : set.children("difArea"))
            points.back().push_back(area.attribute("points").as_double());
    }
    patches_.resize(transitions_.size());
    const auto& layout = assets["layout"];
    sceneX_ = layout["sceneX"].get<double>();
    sceneY_ = layout["sceneY"].get<double>();
    pictureWidth_ = layout["pictureWidth"].get<double>();
    pictureHeight_ = layout["pictureHeight"].get<double>();
    gap_ = layout["hGap"].get<double>();
    for (const auto& f : assets["files"]) {
        if (f["kind"] != "patch") continue;
        const size_t scene = f["scene"].get<size_t>();
        // A patch of a scene that config.xml does not list is dropped, which also keeps the index
        // into points valid.
        if (scene >= patches_.size()) continue;
        const size_t index = f["patch"].get<size_t>();
        // The file's x and y count from the picture's corner, so the picture's origin is added to
        // get stage pixels. A patch without a matching area scores 0.
        patches_[scene].push_back({sceneX_ + f["x"].get<double>(), sceneY_ + f["y"].get<double>(),
                                   f["width"].get<double>(), f["height"].get<double>(),
                                   f["difficulty"].get<std::string>(),
                                   index < points[scene].size() ? points[scene][index] : 0});
    }
}

std::vector<GameContent::Point> GameContent::centres(size_t scene, const std::string& difficulty) const {
    std::vector<Point> out;
    for (const auto& p : patches_[scene])
        if (difficulty.empty() || p.difficulty == difficulty) out.push_back(p.centre());
    return out;
}

GameContent::Point GameContent::missPoint(size_t scene) const {
    // Tries a 10 pixel grid row by row from the top, 20 pixels inside the edges, and takes the
    // first spot clear of patches of every difficulty.
    for (double y = sceneY_ + 20; y < sceneY_ + pictureHeight_ - 20; y += 10)
        for (double x = sceneX_ + 20; x < sceneX_ + pictureWidth_ - 20; x += 10) {
            bool clear = true;
            for (const auto& p : patches_[scene]) clear = clear && distanceTo(p, x, y) > MISS_DISTANCE;
            if (clear) return {x, y};
        }
    ADD_FAILURE() << "scene " << scene << " has no place without a patch";
    return {sceneX_, sceneY_};
}

int GameContent::sceneChangeMs(size_t scene) const {
    static const std::map<std::string, int> MS = {{"crossFade", 1000},      {"fadeToBlack", 1000}, {"flipPlane", 1000},
                                                  {"slideLeftSplit", 2000}, {"pageTurn", 1700},    {"pageTurnV", 1700},
                                                  {"ripple", 4000}};
    auto it = MS.find(transition(scene));
    // A transition not in the table counts as 1000 ms.
    return it == MS.end() ? 1000 : it->second;
}

std::string GameContent::click(Point p) {
    std::ostringstream s;
    // A stream writes 512.0 as "512", where std::to_string would give "512.000000".
    s << "click " << p.first << " " << p.second << "\n";
    return s.str();
}

std::string GameContent::startEasyGame() { return click(PLAY) + "wait 1000\n" + click(EASY) + "wait 1500\n"; }

std::string GameContent::findAll(size_t scene, const std::string& difficulty) const {
    std::string s;
    for (const auto& c : centres(scene, difficulty)) s += click(c);
    return s + "wait 1000\n";
}

std::string GameContent::playToWon(const std::string& difficulty) const {
    std::string s;
    for (size_t i = 0; i < scenes(); ++i) {
        s += findAll(i, difficulty);
        // The wait is for the transition into the next scene, so the last scene adds none. A next
        // scene shown by "pageTurn" gives "wait 1800".
        if (i + 1 < scenes()) s += "wait " + std::to_string(sceneChangeMs(i + 1) + 100) + "\n";
    }
    return s + "wait 1500\n";
}

} // namespace endtoend
