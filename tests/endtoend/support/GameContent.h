#pragma once
// What a player sees of the sample game, read from the generated content the module embeds
// (the patches and layout of assets.json, each scene's transition in config.xml), and the
// script lines that play it the ways a player does: the menus' buttons, finds on the left
// picture, misses where no patch lies, the waits of each screen change.
#include <string>
#include <utility>
#include <vector>

namespace endtoend {

class GameContent {
public:
    using Point = std::pair<double, double>;
    struct Patch {
        double x, y, width, height; // on the left picture, in stage pixels
        std::string difficulty;     // "normal" or "hard"
        double points = 0;          // what finding it scores
        Point centre() const { return {x + width / 2, y + height / 2}; }
    };

    // Reads the build's generated content (fails the test when it cannot).
    GameContent();

    size_t scenes() const { return transitions_.size(); }
    const std::vector<Patch>& patches(size_t scene) const { return patches_[scene]; }
    // The centres of the scene's patches of one difficulty: the patches in play are among
    // them, the others are misses. An empty difficulty takes every patch.
    std::vector<Point> centres(size_t scene, const std::string& difficulty) const;
    // A point of the left picture farther than the click tolerance from every patch.
    Point missPoint(size_t scene) const;
    // The transition that shows the scene.
    const std::string& transition(size_t scene) const { return transitions_[scene]; }
    // Milliseconds a scene change to `scene` takes (the scene transition player's time is 1 s).
    int sceneChangeMs(size_t scene) const;
    // The centre of the left picture, where a scene puts its first crosshair.
    Point leftPictureCentre() const { return {sceneX_ + pictureWidth_ / 2, sceneY_ + pictureHeight_ / 2}; }
    // The same spot of the left picture on the right one.
    Point onRightPicture(Point onLeft) const { return {onLeft.first + pictureWidth_ + gap_, onLeft.second}; }
    // Whether a stage point lies on the left picture, at least `margin` pixels inside its edges.
    bool onLeftPicture(Point p, double margin) const {
        return p.first >= sceneX_ + margin && p.first < sceneX_ + pictureWidth_ - margin &&
               p.second >= sceneY_ + margin && p.second < sceneY_ + pictureHeight_ - margin;
    }

    // Buttons of the menus, at their centres.
    static constexpr Point PLAY{512, 273}, EASY{196, 348}, HARD_MODE{832, 516}, OPTIONS{824, 569}, HINT_2{510, 546},
        MAIN_MENU_FROM_OPTIONS{512, 280}, MAIN_MENU_FROM_WON{512, 554};
    static std::string click(Point p);

    // From the still main menu: Play, then Easy, waiting through each change to the first
    // scene in play.
    static std::string startEasyGame();
    // Every normal patch of the scene clicked, then the one second until the scene is done.
    std::string findAll(size_t scene, const std::string& difficulty = "normal") const;
    // From the first scene started to the won menu shown: every scene found and changed.
    std::string playToWon(const std::string& difficulty = "normal") const;

private:
    std::vector<std::vector<Patch>> patches_;
    std::vector<std::string> transitions_;
    double sceneX_ = 0, sceneY_ = 0, pictureWidth_ = 0, pictureHeight_ = 0, gap_ = 0;
};

} // namespace endtoend
